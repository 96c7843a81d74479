#pragma once

#include "UI/Panes/PaneSettings.h"
#include "UI/Panes/PaneTypes.h"

#include <wx/gdicmn.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class eContainerPane;

// Pixels between two tiles.
constexpr int splitterThickness = 4;

// Where a tile goes, relative to a leaf.
enum ePlacement
{
    PLACE_LEFT = wxLEFT,
    PLACE_RIGHT = wxRIGHT,
    PLACE_ABOVE = wxUP,
    PLACE_BELOW = wxDOWN,
    PLACE_NONE = wxALL,
};

// A node of a desktop's tree: a leaf that shows one pane, or a list of tiles side by side or stacked,
// with splitters between them. The tree is geometry only, and never touches the panes it points to.
struct eGridTile
{
    static constexpr int defaultLength = 200;

    std::vector<std::unique_ptr<eGridTile>> children;
    eGridTile* parent = nullptr;
    bool horizontal = true;

    ePaneId paneId;                 // Empty in a list.
    eContainerPane* pane = nullptr; // Null until a loaded leaf has been given its pane.
    ePaneSettings settings;

    int p = 1;             // The weight within the parent list.
    int w = defaultLength; // The length along the parent's axis.
    // The weight was set by dragging a splitter: the layout shares no width by content in the parent list.
    bool sizedByHand = false;
    wxRect rect; // From the last layout.

    static std::unique_ptr<eGridTile> makeLeaf(const ePaneId& paneId, eContainerPane* pane);

    bool isLeaf() const { return !paneId.type.empty(); }
    size_t indexInParent() const;
    // Depth first, which is the order in which Tab visits the panes.
    std::vector<eGridTile*> leaves();
    std::vector<eContainerPane*> collectPanes();
    eGridTile* findTileOfPane(const eContainerPane* wanted);

    eGridTile& append(std::unique_ptr<eGridTile> child);
    std::unique_ptr<eGridTile> detachTile(const eGridTile& child);
    // Gives this tile copies of the source's children, which share its panes and have no settings yet.
    void copyChildrenFrom(const eGridTile& source);
    // Below this tile, drops the empty lists and replaces each list of one by its child.
    void collapseSingleChildLists();

    // What a leaf's pane needs across: the least width that it still reads at (0 for none), and whether it is the one
    // to give up width first where the desktop is too narrow for every pane's least width.
    struct eWidthNeed
    {
        int least = 0;
        bool givesWay = false;
        // The width at which nothing in the pane is cut short; 0 for a pane that fills whatever it is given.
        int whole = 0;
    };
    using eWidthNeeds = std::function<eWidthNeed(const eGridTile& leaf)>;

    // Shares the area among the tiles by their weights, holding side-by-side tiles at their least widths where all
    // of them fit. Where they do not, the tiles that give way keep no more than their least widths and the others
    // share the rest in proportion to theirs. Unless their widths were set by hand, side-by-side tiles narrower than
    // their content then take what they lack from those wider than theirs, and next from those that fill any width,
    // which keep at least half of their shares.
    void layoutTile(const wxRect& area, const eWidthNeeds& needs = {});
    // Along x or y: what the leaves' least widths add up to in this tile.
    int leastLength(bool alongX, const eWidthNeeds& needs) const;
    // Along x: the width at which nothing in the tile is cut short; 0 where it has no such width.
    int wholeWidth(const eWidthNeeds& needs) const;
    // Some pane in the tile fills any width.
    bool fillsWidth(const eWidthNeeds& needs) const;
    // A leaf whose pane gives way, or a list of such tiles only.
    bool givesWay(const eWidthNeeds& needs) const;
    wxSize minimumSize(int leafMinimum) const;
};

// A named tree of tiles. The stored size only passes through the layout file. A loaded desktop's leaves get their
// panes when it is first shown, or when something asks for a pane that only it holds; until then its leaves keep
// what was loaded, so that it is written back as it was read.
struct eDesktop
{
    wxString name;
    wxSize storedSize;
    eGridTile root;
    bool panesBuilt = false;
};

using eDesktops = std::vector<std::unique_ptr<eDesktop>>;

// Both leave every other leaf where it is in memory, and no list of one below the root.
void insertTile(eGridTile& target, ePlacement placement, std::unique_ptr<eGridTile> tile);
std::unique_ptr<eGridTile> removeTile(eGridTile& tile);

// The leaf that lies in that direction, or null at the edge of the desktop.
eGridTile* findNeighbourLeaf(const eGridTile& from, ePlacement direction);
