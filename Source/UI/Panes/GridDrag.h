#pragma once

// The geometry of what the mouse does to a desktop: dragging a splitter, and dropping a pane on another.

#include "UI/Panes/GridTile.h"

#include <optional>

// The tile before the splitter that lies under the point, or null.
eGridTile* hitTestSplitter(eGridTile& root, const wxPoint& point);

// The nearest length that leaves every leaf its minimum; none when even the minimums do not fit.
std::optional<int> clampTileLength(const eGridTile& tile, int requested, int leafMinimum);

// Gives the tile that length at the expense, or to the benefit, of the tiles after it. The lengths of
// the whole list become its weights.
void resizeTile(eGridTile& tile, int length, int leafMinimum);

struct eDropTarget
{
    eGridTile* leaf;
    ePlacement placement;
    wxRect rect; // What the drop indicator covers.
};

// The half of a leaf that the point is in. Anywhere else it is the moving leaf itself, with PLACE_NONE.
eDropTarget dropHitTest(eGridTile& root, eGridTile& moving, const wxPoint& point);
