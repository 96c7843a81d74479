/*
 * Works out splitter drags and pane drops on the tile tree, from the rectangles and lengths that
 * the last layout left in it. For a splitter, the hit test gives the tile before it, the clamp
 * limits the wished length and the resize spreads the difference over the tiles that follow. Tiles
 * before the dragged one keep their lengths. The helpers read the tile's parent for the direction,
 * so they must not be given the root.
 */
#include "UI/Panes/GridDrag.h"

#include <algorithm>
#include <cstdlib>
#include <span>

namespace
{
int minimumLength(const eGridTile& tile, int leafMinimum)
{
    const wxSize size = tile.minimumSize(leafMinimum);
    return tile.parent->horizontal ? size.x : size.y;
}

std::span<const std::unique_ptr<eGridTile>> tilesAfter(const eGridTile& tile)
{
    return std::span{tile.parent->children}.subspan(tile.indexInParent() + 1);
}

wxRect splitterAfter(const eGridTile& tile)
{
    const wxRect& rect = tile.rect;
    return tile.parent->horizontal ? wxRect{rect.x + rect.width, rect.y, splitterThickness, rect.height}
                                   : wxRect{rect.x, rect.y + rect.height, rect.width, splitterThickness};
}

eDropTarget halfAt(eGridTile& leaf, const wxPoint& point)
{
    const wxRect& rect = leaf.rect;
    const wxSize half = rect.GetSize() / 2;
    const wxPoint fromCentre = point - (rect.GetPosition() + half);

    // The larger distance from the centre decides, in pixels. In a leaf of 200 by 100 at the
    // origin, (150, 60) is 50 right and 10 down, so the right half is chosen; (120, 90) is 20
    // right and 40 down, so the lower half. A tie goes to above or below.
    if (std::abs(fromCentre.y) < std::abs(fromCentre.x))
    {
        if (fromCentre.x < 0)
            return {&leaf, PLACE_LEFT, {rect.x, rect.y, half.x, rect.height}};
        return {&leaf, PLACE_RIGHT, {rect.x + half.x, rect.y, half.x, rect.height}};
    }
    if (fromCentre.y > 0)
        return {&leaf, PLACE_BELOW, {rect.x, rect.y + half.y, rect.width, half.y}};
    return {&leaf, PLACE_ABOVE, {rect.x, rect.y, rect.width, half.y}};
}
} // namespace

eGridTile* hitTestSplitter(eGridTile& root, const wxPoint& point)
{
    for (const auto& child : root.children)
    {
        // A point inside a child can only be on a splitter deeper in that child. A leaf has no
        // children, so the search ends there with null.
        if (child->rect.Contains(point))
            return hitTestSplitter(*child, point);
        if (child != root.children.back() && splitterAfter(*child).Contains(point))
            return child.get();
    }
    return nullptr;
}

std::optional<int> clampTileLength(const eGridTile& tile, int requested, int leafMinimum)
{
    const eGridTile& list = *tile.parent;
    int maximum = list.horizontal ? list.rect.width : list.rect.height;
    // Tiles before keep their present length, those after can shrink to their minimum. With
    // splitters of 4, a list of 600, 200 before and a minimum of 50 after, the maximum is 600 -
    // 204 - 54 = 342.
    for (const auto& before : std::span{list.children}.first(tile.indexInParent()))
        maximum -= before->w + splitterThickness;
    for (const auto& after : tilesAfter(tile))
        maximum -= minimumLength(*after, leafMinimum) + splitterThickness;

    const int minimum = minimumLength(tile, leafMinimum);
    // std::clamp requires that the minimum is not above the maximum.
    if (maximum < minimum)
        return std::nullopt;
    return std::clamp(requested, minimum, maximum);
}

void resizeTile(eGridTile& tile, int length, int leafMinimum)
{
    // Followers give in proportion to what they have above their minimum, and gain in proportion to
    // their length.
    const bool grows = length > tile.w;
    const auto fixedPart = [&](const eGridTile& follower) { return grows ? minimumLength(follower, leafMinimum) : 0; };
    const auto share = [&](const eGridTile& follower) { return std::max(follower.w - fixedPart(follower), 0); };

    int64_t shares = 0;
    int64_t room = tile.w - length;
    for (const auto& follower : tilesAfter(tile))
    {
        shares += share(*follower);
        room += follower->w - fixedPart(*follower);
    }

    // With no shares to go by, the followers split the room evenly.
    const int64_t divisor = shares > 0 ? shares : std::ssize(tilesAfter(tile));
    // Starting at half the divisor rounds to nearest, and carrying the remainder on makes the
    // parts add up to the room exactly. Growing a tile by 60 before followers of 100 and 200, with
    // minimums of 50, gives shares of 50 and 150 and a room of 140. They get 35 and 105 above
    // their minimums, so 85 and 155, which is 60 less than before.
    int64_t carry = divisor / 2;
    for (const auto& follower : tilesAfter(tile))
    {
        carry += (shares > 0 ? share(*follower) : 1) * std::max<int64_t>(room, 0);
        follower->w = static_cast<int>(carry / divisor) + fixedPart(*follower);
        carry %= divisor;
    }

    tile.w = length;
    for (const auto& sibling : tile.parent->children)
    {
        sibling->p = sibling->w;
        sibling->sizedByHand = true;
    }
}

eDropTarget dropHitTest(eGridTile& root, eGridTile& moving, const wxPoint& point)
{
    for (eGridTile* leaf : root.leaves())
    {
        // The moving leaf is skipped, so a point over it, over a splitter or outside the desktop
        // ends in PLACE_NONE.
        if (leaf != &moving && leaf->rect.Contains(point))
            return halfAt(*leaf, point);
    }
    return {&moving, PLACE_NONE, moving.rect};
}
