/*
 * Converts between the layout file's desktop elements and trees of tiles. Loading recurses through
 * nested x-list, y-list and window elements, appends a tile for each to its parent, and simplifies
 * the tree once a desktop has been read; its leaves have an identity and settings but a null pane.
 * Writing walks the same tree and uses the same element and attribute names, so the two directions
 * must be changed together.
 */
#include "UI/Panes/LayoutFile.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"

#include <algorithm>

namespace
{
// Far more than fits on a screen; lists below it are ignored.
constexpr int maximumNesting = 64;

constexpr int defaultDesktopWidth = 800;
constexpr int defaultDesktopHeight = 600;
constexpr int defaultWindowLength = 800;

int intAttribute(const wxXmlNode& node, const wxString& name, int fallback)
{
    return parseInt(node.GetAttribute(name), fallback);
}

void addIntAttribute(wxXmlNode& node, const wxString& name, int value)
{
    node.AddAttribute(name, wxString::Format("%i", value));
}

// Applied on loading only. Writing takes the type from the leaf, so a layout that is saved again
// carries the translated name.
wxString currentNameOfType(const wxString& storedType)
{
    if (storedType == "Scope")
        return paneType::loggedChannels;
    if (storedType == "Variables")
        return paneType::smartGrid;
    return storedType;
}

void loadLengthAndWeight(const wxXmlNode& node, eGridTile& tile, int defaultLength)
{
    // The clamps keep negative numbers out of the layout: w="-5" gives a length of 0, not the
    // default.
    tile.w = std::max(intAttribute(node, "w", defaultLength), 0);
    tile.p = std::max(intAttribute(node, "p", 1), 0);
    tile.sizedByHand = parseBool(node.GetAttribute("dragged"), false);
}

void loadWindowNode(const wxXmlNode& node, eGridTile& parent)
{
    const ePaneId id{currentNameOfType(node.GetAttribute("type")), node.GetAttribute("path")};
    eGridTile& leaf = parent.append(eGridTile::makeLeaf(id, nullptr));
    loadLengthAndWeight(node, leaf, defaultWindowLength);
    leaf.settings.readXmlAttributes(node);
}

// The desktop's own children are read at depth 0, so a list is accepted down to depth 63, which
// allows 64 nested lists. Windows in the innermost list are still read, and elements with other
// names are skipped.
void loadTileChildren(const wxXmlNode& node, eGridTile& parent, int depth)
{
    for (const wxXmlNode* child : xmlChildren(&node))
    {
        const wxString& name = child->GetName();
        if (name == "window")
        {
            loadWindowNode(*child, parent);
        }
        else if ((name == "x-list" || name == "y-list") && depth < maximumNesting)
        {
            eGridTile& list = parent.append(std::make_unique<eGridTile>());
            list.horizontal = name == "x-list";
            loadLengthAndWeight(*child, list, eGridTile::defaultLength);
            loadTileChildren(*child, list, depth + 1);
        }
    }
}

void writeTileChildren(wxXmlNode& node, const eGridTile& parent)
{
    for (const auto& tile : parent.children)
    {
        wxXmlNode& element = *addXmlChild(&node, tile->isLeaf() ? "window" : tile->horizontal ? "x-list" : "y-list");
        // A list has no type to write: an empty type is what makes isLeaf() false.
        if (tile->isLeaf())
            element.AddAttribute("type", tile->paneId.type);
        if (!tile->paneId.path.empty())
            element.AddAttribute("path", tile->paneId.path);
        addIntAttribute(element, "w", tile->w);
        addIntAttribute(element, "p", tile->p);
        if (tile->sizedByHand)
            element.AddAttribute("dragged", "1");
        tile->settings.writeXmlAttributes(element);
        writeTileChildren(element, *tile);
    }
}

eDesktop& appendDesktop(eDesktops& desktops, const wxString& name)
{
    // The desktop lives on the heap, so the returned reference stays valid when the vector grows.
    eDesktop& desktop = *desktops.emplace_back(std::make_unique<eDesktop>());
    desktop.name = name;
    desktop.storedSize = {defaultDesktopWidth, defaultDesktopHeight};
    return desktop;
}
} // namespace

eDesktopList loadDesktopList(const wxXmlNode& desktopsElement)
{
    eDesktopList list;
    for (const wxXmlNode* node : xmlChildren(&desktopsElement, "desktop"))
    {
        // Taken before the desktop is appended, so the size is the index that it is about to get:
        // 1 for the second desktop. If several are marked active, the last one wins.
        if (parseBool(node->GetAttribute("active"), false))
            list.activeIndex = static_cast<int>(list.desktops.size());

        eDesktop& desktop = appendDesktop(list.desktops, node->GetAttribute("name", "Unnamed"));
        desktop.storedSize = {intAttribute(*node, "w", defaultDesktopWidth),
                              intAttribute(*node, "h", defaultDesktopHeight)};
        loadTileChildren(*node, desktop.root, 0);
        // Must wait until the children are read, as only then is it known which lists ended up
        // empty or with one child.
        desktop.root.collapseSingleChildLists();
    }
    // Guarantees at least one desktop, so that the initial activeIndex of 0 refers to something.
    if (list.desktops.empty())
        appendDesktop(list.desktops, "Desktop 1");
    return list;
}

void writeDesktopList(wxXmlNode& desktopsElement, const eDesktops& desktops, const eDesktop* active)
{
    for (const auto& desktop : desktops)
    {
        wxXmlNode& element = *addXmlChild(&desktopsElement, "desktop");
        element.AddAttribute("name", desktop->name);
        addIntAttribute(element, "w", desktop->storedSize.x);
        addIntAttribute(element, "h", desktop->storedSize.y);
        // Compared by address. If no desktop is the active one, no mark is written, and loading
        // then falls back to index 0.
        if (desktop.get() == active)
            element.AddAttribute("active", "1");
        writeTileChildren(element, desktop->root);
    }
}
