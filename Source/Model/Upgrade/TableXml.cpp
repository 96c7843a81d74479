/*
 * Builds table elements and rewrites their number lists in place. A conversion parses the "data"
 * attribute into integers, changes them and writes them back; if the list is empty or faulty it
 * reports false and leaves that list alone. Functions that work on a channel first pick the axes
 * that name it, and a flip also rearranges the cells so that each keeps its bin.
 */
#include "Model/Upgrade/TableXml.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Tables/NumberList.h"
#include "Model/Upgrade/ValueConverters.h"

#include <algorithm>
#include <optional>

namespace
{

using eNumbers = std::vector<int>;

// Nothing when the list is empty or holds anything but integers.
std::optional<eNumbers> readNumberList(const wxXmlNode* node)
{
    eNumberList list = parseNumberList(getXmlAttr(node, "data"));
    return list.faulty || list.values.empty() ? std::nullopt : std::optional{std::move(list.values)};
}

void writeNumberList(wxXmlNode* node, const eNumbers& numbers)
{
    setXmlAttr(node, "data", formatNumberList(numbers));
}

bool convertNumberList(wxXmlNode* node, const eValueConverter& converter)
{
    std::optional<eNumbers> numbers = readNumberList(node);
    if (!numbers)
        return false;
    // The converter changes each number through a reference; a returned value would be lost.
    std::ranges::for_each(*numbers, converter);
    writeNumberList(node, *numbers);
    return true;
}

// When a name occurs more than once, the last element counts.
wxXmlNode* findLastChild(const wxXmlNode* table, const wxString& name)
{
    const std::vector<wxXmlNode*> children = xmlChildren(table, name);
    return children.empty() ? nullptr : children.back();
}

std::vector<wxXmlNode*> axesOnChannel(const wxXmlNode* table, const wxString& channel)
{
    // X comes before Y, and both stay when they share the channel. A missing axis is a null entry
    // here, which the next line removes.
    std::vector<wxXmlNode*> axes = {findLastChild(table, "x"), findLastChild(table, "y")};
    std::erase_if(axes, [&](const wxXmlNode* axis) { return !axis || getXmlAttr(axis, "channel") != channel; });
    return axes;
}

// False when the sizes that the axes claim are not those of these cells.
bool mirrorTableValues(eNumbers& cells, const wxXmlNode* x, const wxXmlNode* y, bool isAlongX)
{
    int width = 0;
    int height = 0;
    // The product is taken in 64 bits, as two large sizes could overflow an int.
    if (!tryParseInt(getXmlAttr(x, "size"), width) || !tryParseInt(getXmlAttr(y, "size"), height) || width <= 0 ||
        height <= 0 || int64_t{width} * height > std::ssize(cells))
        return false;

    // Surplus cells are cut off first, since reversing the whole list would bring them to the
    // front and shift every row. It also makes the row loop land exactly on the end.
    cells.resize(static_cast<size_t>(width) * height);
    // Reversing everything mirrors both axes; reversing each row then mirrors X back.
    if (!isAlongX)
        std::ranges::reverse(cells);
    // With width 3 and height 2, the cells 1 2 3 4 5 6 become 3 2 1 6 5 4 along X. Along Y they
    // are 6 5 4 3 2 1 after the full reversal and 4 5 6 1 2 3 after this loop.
    for (auto row = cells.begin(); row != cells.end(); row += width)
        std::reverse(row, row + width);
    return true;
}

void addAxis(wxXmlNode* table, const wxString& name, const eAxisData& axis)
{
    const wxString size = intToString(static_cast<int>(axis.bins.size()));
    writeNumberList(
        addXmlChild(table, name, {{"size", size}, {"channel", axis.channel}, {"signed", boolToString(axis.isSigned)}}),
        axis.bins);
}

}

// The map sorts by bin and holds each bin once, so the axis rises strictly: {20: 5, 10: 7} gives
// the bins 10 20 and the cells 7 5.
wxXmlNode* addTable1D(wxXmlNode* parent, const wxString& id, const wxString& type, const wxString& channel,
                      bool isSigned, const std::map<int, int>& cellsByBin)
{
    eAxisData x{channel, isSigned, {}};
    eNumbers cells;
    for (const auto& [bin, cell] : cellsByBin)
    {
        x.bins.push_back(bin);
        cells.push_back(cell);
    }
    return addTable2D(parent, id, type, x, {}, cells);
}

wxXmlNode* addTable2D(wxXmlNode* parent, const wxString& id, const wxString& type, const eAxisData& x,
                      const eAxisData& y, const std::vector<int>& cells)
{
    if (!parent)
        return nullptr;
    wxXmlNode* table = addXmlChild(parent, "table", {{"id", id}});
    if (!type.empty())
        table->AddAttribute("type", type);
    addAxis(table, "x", x);
    // Without bins there is no "y" element at all, and that absence is how flipTableAxis
    // recognises a table with one axis.
    if (!y.bins.empty())
        addAxis(table, "y", y);
    // The cells are written as given, so the caller has to pass one for each pair of bins, row
    // after row.
    writeNumberList(addXmlChild(table, "v"), cells);
    return table;
}

// The next sibling is read after the action returns, so an action must not delete or move its
// table. Tables are not searched for further tables.
void forEachTable(const wxXmlNode* element, const eTableAction& action)
{
    for (wxXmlNode* child = element ? element->GetChildren() : nullptr; child; child = child->GetNext())
    {
        if (child->GetName() == L"table")
            action(child);
        else
            forEachTable(child, action);
    }
}

void forEachTableWithAxisChannel(const wxXmlNode* root, const wxString& channel, const eTableAction& action)
{
    forEachTable(root, [&](wxXmlNode* table) {
        if (!axesOnChannel(table, channel).empty())
            action(table);
    });
}

// False when the path leads to no node or to something other than a table. A table without "v"
// counts as converted.
bool convertTableValues(wxXmlNode* root, const wxString& path, const eValueConverter& converter)
{
    const wxXmlNode* table = findProjectNode(path, root);
    return table && table->GetName() == "table" &&
           std::ranges::all_of(xmlChildren(table, "v"), [&](wxXmlNode* v) { return convertNumberList(v, converter); });
}

bool convertTableAxis(wxXmlNode* table, const wxString& channel, const eValueConverter& converter)
{
    const std::vector<wxXmlNode*> axes = axesOnChannel(table, channel);
    return !axes.empty() && findXmlChild(table, "v") &&
           std::ranges::all_of(axes, [&](wxXmlNode* axis) { return convertNumberList(axis, converter); });
}

// With one axis, the bins -10 0 20 become -20 0 10 and the cells 1 2 3 become 3 2 1, so the cell 3
// that stood at 20 now stands at -20. If both axes are on the channel, the cells are mirrored
// along each in turn.
bool flipTableAxis(wxXmlNode* table, const wxString& channel)
{
    const wxXmlNode* x = findLastChild(table, "x");
    const wxXmlNode* y = findLastChild(table, "y");
    wxXmlNode* v = findLastChild(table, "v");
    const std::vector<wxXmlNode*> axes = axesOnChannel(table, channel);
    std::optional<eNumbers> cells = readNumberList(v);
    if (axes.empty() || !cells)
        return false;

    // Nothing is written until everything has been computed.
    std::vector<eNumbers> newBins;
    for (const wxXmlNode* axis : axes)
    {
        std::optional<eNumbers> bins = readNumberList(axis);
        // With two axes the cells must be mirrored within the grid; the comparison with x picks
        // the direction.
        if (!bins || (x && y && !mirrorTableValues(*cells, x, y, axis == x)))
            return false;
        // A single axis makes the cells one row, so a plain reversal is enough and no size is
        // needed.
        if (!x || !y)
            std::ranges::reverse(*cells);
        std::ranges::reverse(*bins);
        std::ranges::for_each(*bins, negate);
        newBins.push_back(std::move(*bins));
    }

    // The new bins were collected in the order of the axes, so the same index fits both.
    for (size_t i = 0; i < axes.size(); ++i)
        writeNumberList(axes[i], newBins[i]);
    writeNumberList(v, *cells);
    return true;
}

// Changes only the channel's name; bins and cells stay, so they must already suit the new channel.
void replaceTableXChannel(wxXmlNode* table, const wxString& oldChannel, const wxString& newChannel)
{
    for (wxXmlNode* axis : xmlChildren(table, "x"))
    {
        if (getXmlAttr(axis, "channel") == oldChannel)
            setXmlAttr(axis, "channel", newChannel);
    }
}
