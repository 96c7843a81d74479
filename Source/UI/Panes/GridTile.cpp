/*
 * Divides an area among a tree of tiles and edits that tree. A list owns its children and runs
 * either across or down; a child's `p` is its weight among its siblings, `w` the length it was
 * last given along the list. layoutTile works from the top down, but first asks the subtrees, from
 * their leaves upwards, how much width they need. insertTile and removeTile keep the tree tight: a
 * list left with one child gives its place to that child, and an empty one goes. The root has no
 * parent and stays even when it is empty.
 */
#include "UI/Panes/GridTile.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace
{
bool isHorizontal(ePlacement placement)
{
    return placement == PLACE_LEFT || placement == PLACE_RIGHT;
}

// Children run from left to right and from top to bottom, so these two placements lie towards the
// front of a list.
bool isBackwards(ePlacement placement)
{
    return placement == PLACE_LEFT || placement == PLACE_ABOVE;
}

// A negative weight counts as none. The sum is 64 bits wide, so that large weights do not overflow
// it.
int64_t sumOfWeights(const eGridTile& list)
{
    int64_t sum = 0;
    for (const auto& child : list.children)
        sum += std::max(child->p, 0);
    return sum;
}

// Puts the successor in the tile's place, with its share of the list, and hands the tile over.
std::unique_ptr<eGridTile> replaceTile(eGridTile& tile, std::unique_ptr<eGridTile> successor)
{
    successor->parent = tile.parent;
    successor->p = tile.p;
    successor->w = tile.w;
    // The index is found by the tile's address, so it has to be taken while the tile still sits in
    // its slot. The caller then owns the tile, whose parent pointer still names the old list.
    return std::exchange(tile.parent->children[tile.indexInParent()], std::move(successor));
}

void replaceByOnlyChild(eGridTile& list)
{
    // The list is destroyed here, as the pointer handed back is dropped, so callers must not touch
    // it afterwards. The child takes over its place and share. If it is a list that runs the same
    // way as its new parent, the two are not merged.
    replaceTile(list, std::move(list.children.front()));
}

// The leaf that is met first when the tile is entered while moving in that direction.
eGridTile* descendToPane(eGridTile& tile, ePlacement direction)
{
    if (tile.isLeaf())
        return &tile;
    if (tile.children.empty())
        return nullptr;
    // Going left into a row meets its last tile first. Going left into a column meets no tile
    // before the others, and the top one is taken.
    const bool fromTheEnd = isBackwards(direction) && tile.horizontal == isHorizontal(direction);
    return descendToPane(fromTheEnd ? *tile.children.back() : *tile.children.front(), direction);
}
} // namespace

std::unique_ptr<eGridTile> eGridTile::makeLeaf(const ePaneId& paneId, eContainerPane* pane)
{
    auto leaf = std::make_unique<eGridTile>();
    leaf->paneId = paneId;
    leaf->pane = pane;
    return leaf;
}

// Needs a parent. The search compares addresses, so equal tiles are not confused.
size_t eGridTile::indexInParent() const
{
    const auto& siblings = parent->children;
    return std::ranges::find(siblings, this, &std::unique_ptr<eGridTile>::get) - siblings.begin();
}

// Returns the leaves in the order of the children, as a list of its own that stays usable while
// tiles are detached. An empty list tile adds nothing.
std::vector<eGridTile*> eGridTile::leaves()
{
    if (isLeaf())
        return {this};
    std::vector<eGridTile*> found;
    for (const auto& child : children)
        std::ranges::copy(child->leaves(), std::back_inserter(found));
    return found;
}

std::vector<eContainerPane*> eGridTile::collectPanes()
{
    std::vector<eContainerPane*> panes;
    for (const eGridTile* leaf : leaves())
    {
        if (leaf->pane)
            panes.push_back(leaf->pane);
    }
    return panes;
}

// Null is not a way to ask for nothing: it would find the first leaf that has no pane yet.
eGridTile* eGridTile::findTileOfPane(const eContainerPane* wanted)
{
    const auto all = leaves();
    const auto found = std::ranges::find(all, wanted, &eGridTile::pane);
    return found == all.end() ? nullptr : *found;
}

eGridTile& eGridTile::append(std::unique_ptr<eGridTile> child)
{
    child->parent = this;
    return *children.emplace_back(std::move(child));
}

// The child must belong to this very list. Ownership goes to the caller, and dropping the result
// destroys the subtree. The list is not collapsed here, so it may be left with one child or none.
std::unique_ptr<eGridTile> eGridTile::detachTile(const eGridTile& child)
{
    const auto place = children.begin() + child.indexInParent();
    std::unique_ptr<eGridTile> detached = std::move(*place);
    children.erase(place);
    detached->parent = nullptr;
    return detached;
}

// Adds to the children that are there already, so the target should be empty. Panes are shared and
// not duplicated, since the copied leaves hold the same pointers.
void eGridTile::copyChildrenFrom(const eGridTile& source)
{
    horizontal = source.horizontal;
    for (const auto& child : source.children)
    {
        eGridTile& copy = append(makeLeaf(child->paneId, child->pane));
        copy.p = child->p;
        copy.w = child->w;
        copy.sizedByHand = child->sizedByHand;
        copy.copyChildrenFrom(*child);
    }
}

void eGridTile::collapseSingleChildLists()
{
    for (const auto& child : children)
    {
        // The subtree comes first, so a chain of nested lists shrinks in one pass: a list in a
        // list around one leaf becomes the leaf, and then the outer list has a single child as
        // well. Empty lists inside are gone before the children are counted.
        child->collapseSingleChildLists();
        // The slot gets a new tile but the vector keeps its size, so the loop over it stays valid.
        if (child->children.size() == 1)
            replaceByOnlyChild(*child);
    }
    std::erase_if(children, [](const auto& child) { return !child->isLeaf() && child->children.empty(); });
}

namespace
{
// Scales the lengths so that they add up to `total`, carrying the remainders.
void scaleLengths(std::vector<int64_t>& lengths, const std::vector<bool>& which, int64_t total)
{
    int64_t sum = 0;
    for (size_t i = 0; i < lengths.size(); ++i)
        sum += which[i] ? lengths[i] : 0;
    if (sum <= 0)
        return;
    int64_t carry = 0;
    for (size_t i = 0; i < lengths.size(); ++i)
    {
        if (!which[i])
            continue;
        // Three lengths of 1 scaled to 10 give 10 / 3 = 3 with 1 carried, 11 / 3 = 3 with 2
        // carried, and 12 / 3 = 4: together 10.
        carry += lengths[i] * total;
        lengths[i] = carry / sum;
        carry %= sum;
    }
}

// Parts of `amount` in proportion to the weights, adding up to it exactly; none above its weight while the weights add
// up to the amount or more.
std::vector<int64_t> proportionalParts(int64_t amount, std::vector<int64_t> weights)
{
    // Weights that are all zero come back unchanged, whatever the amount. shareByContent is not
    // hurt by that, as its amounts never exceed the sum of their weights.
    scaleLengths(weights, std::vector<bool>(weights.size(), true), amount);
    return weights;
}

// Side by side: raises the tiles narrower than their content whole towards it, with what the tiles wider than their
// content have beyond it, and then with up to half of what each tile that fills any width has.
void shareByContent(std::vector<int64_t>& lengths, const std::vector<int64_t>& least,
                    const std::vector<int64_t>& wholes, const std::vector<bool>& fills)
{
    // Lengths 100, 200 and 300 with wholes 180, 150 and 0, the last one filling any width, and
    // least widths of 20: the first wants 80, the second spares 50 and the third could spare 150.
    // The 50 are used up first and the third adds 30, which makes 180, 150 and 270.
    const size_t count = lengths.size();
    std::vector<int64_t> wants(count, 0);
    std::vector<int64_t> spare(count, 0);
    std::vector<int64_t> fillersSpare(count, 0);
    for (size_t i = 0; i < count; ++i)
    {
        wants[i] = wholes[i] > 0 ? std::max<int64_t>(wholes[i] - lengths[i], 0) : 0;
        // What a tile keeps is never below its least width, so the sharing cannot undo what
        // layoutTile has held.
        const int64_t keeps = std::max(wholes[i], least[i]);
        // Half is rounded up: of 301 pixels a filler keeps 151 and can give 150.
        if (fills[i])
            fillersSpare[i] = std::max<int64_t>(lengths[i] - std::max(keeps, (lengths[i] + 1) / 2), 0);
        else
            spare[i] = std::max<int64_t>(lengths[i] - keeps, 0);
    }
    const int64_t wanted = std::accumulate(wants.begin(), wants.end(), int64_t{0});
    const int64_t fromSpare = std::min(wanted, std::accumulate(spare.begin(), spare.end(), int64_t{0}));
    const int64_t fromFillers =
        std::min(wanted - fromSpare, std::accumulate(fillersSpare.begin(), fillersSpare.end(), int64_t{0}));
    if (fromSpare + fromFillers <= 0)
        return;
    const std::vector<int64_t> given = proportionalParts(fromSpare, spare);
    const std::vector<int64_t> filled = proportionalParts(fromFillers, fillersSpare);
    const std::vector<int64_t> taken = proportionalParts(fromSpare + fromFillers, wants);
    // What is taken equals what is given and filled together, so the sum of the lengths does not
    // change. No tile both gives and takes, as wanting means being shorter than the whole content
    // and sparing means being longer.
    for (size_t i = 0; i < count; ++i)
        lengths[i] += taken[i] - given[i] - filled[i];
}
}

// Works for leaves too: they take the area as their rect, and with no children the rest has no
// effect.
void eGridTile::layoutTile(const wxRect& area, const eWidthNeeds& needs)
{
    rect = area;
    const int64_t count = std::ssize(children);
    // There is one splitter fewer than there are children. An area too narrow for the splitters
    // leaves nothing to share instead of a negative length.
    const int64_t available =
        std::max<int64_t>((horizontal ? area.width : area.height) - splitterThickness * (count - 1), 0);
    // Without any weight in the list, each child counts as 1 and they share equally.
    const bool weighted = sumOfWeights(*this) > 0;
    const auto weightOf = [weighted](const eGridTile& child) -> int64_t { return weighted ? std::max(child.p, 0) : 1; };

    // Side by side, a tile below its least width is held at it and the others share the rest by their weights, as
    // long as every tile's least width fits.
    std::vector<int64_t> least(children.size(), 0);
    std::vector<bool> firm(children.size(), true);
    if (needs && horizontal)
    {
        for (size_t i = 0; i < children.size(); ++i)
        {
            least[i] = children[i]->leastLength(true, needs);
            firm[i] = !children[i]->givesWay(needs);
        }
    }
    const int64_t leastOfAll = std::accumulate(least.begin(), least.end(), int64_t{0});
    const bool holdLeast = leastOfAll > 0;
    // With least widths of 100 for a tile that gives way and 300 and 200 for two firm ones, and
    // 400 available, the first keeps 100 and the others are scaled to the remaining 300: 180 and
    // 120. The least widths then add up to exactly what is available.
    if (leastOfAll > available)
    {
        // Those that give way keep their least widths while the others can still have something; then all shrink
        // alike.
        int64_t ceded = 0;
        for (size_t i = 0; i < children.size(); ++i)
            ceded += firm[i] ? 0 : least[i];
        if (ceded < available && ceded < leastOfAll)
            scaleLengths(least, firm, available - ceded);
        else
            scaleLengths(least, std::vector<bool>(children.size(), true), available);
    }
    std::vector<bool> held(children.size(), false);
    std::vector<int64_t> lengths(children.size(), 0);
    // Holding one tile leaves less for the others, which may push another below its least width,
    // so the shares are worked out again. With 600 to share, weights 1, 2, 3 and least widths 190,
    // 180, 0, the first pass gives 100, 200, 300 and holds the first tile. The second gives the
    // others 164 and 246 and holds the second tile, and the third ends at 190, 180, 230. Each
    // further pass holds at least one tile more, so the loop ends.
    for (bool again = true; again;)
    {
        again = false;
        int64_t shared = available;
        int64_t weights = 0;
        for (size_t i = 0; i < children.size(); ++i)
        {
            if (held[i])
                shared -= least[i];
            else
                weights += weightOf(*children[i]);
        }
        const int64_t unheld = std::ranges::count(held, false);
        // Carrying the remainders makes the lengths add up exactly. Where none of those left has a weight, each
        // takes an equal share.
        int64_t carry = 0;
        for (size_t i = 0; i < children.size(); ++i)
        {
            if (held[i])
            {
                lengths[i] = least[i];
                continue;
            }
            carry += shared * (weights > 0 ? weightOf(*children[i]) : 1);
            const int64_t divisor = weights > 0 ? weights : unheld;
            lengths[i] = carry / divisor;
            carry %= divisor;
        }
        // The unheld tiles cannot all fall short, because the least widths fit into what is
        // available by now. One tile at least stays free to take up the rest, and the lengths
        // still add up.
        for (size_t i = 0; holdLeast && i < children.size(); ++i)
            if (!held[i] && lengths[i] < least[i])
                held[i] = again = true;
    }

    // One child sized by hand turns this off for the whole list, since sharing by content would
    // shift the lengths its weights have just given.
    if (needs && horizontal && std::ranges::none_of(children, [](const auto& child) { return child->sizedByHand; }))
    {
        std::vector<int64_t> wholes;
        std::vector<bool> fills;
        for (const auto& child : children)
        {
            wholes.push_back(child->wholeWidth(needs));
            fills.push_back(child->fillsWidth(needs));
        }
        shareByContent(lengths, least, wholes, fills);
    }

    int position = horizontal ? area.x : area.y;
    for (size_t i = 0; i < children.size(); ++i)
    {
        eGridTile& child = *children[i];
        child.w = static_cast<int>(lengths[i]);
        child.layoutTile(horizontal ? wxRect{position, area.y, child.w, area.height}
                                    : wxRect{area.x, position, area.width, child.w},
                         needs);
        // The lengths and splitters add up to the area, so the last tile ends at its far edge,
        // provided that the splitters themselves fit.
        position += child.w + splitterThickness;
    }
}

// Along the list the children's needs and the splitters add up; across it the neediest child
// decides. Leaves that need 100 and 150 make a row need 250 and one splitter, but a column only
// 150. Heights have no least length, so leaves report 0 for them.
int eGridTile::leastLength(bool alongX, const eWidthNeeds& needs) const
{
    if (isLeaf())
        return alongX && needs ? std::max(needs(*this).least, 0) : 0;
    int along = 0;
    int across = 0;
    for (const auto& child : children)
    {
        const int length = child->leastLength(alongX, needs);
        along += length + (&child == &children.front() ? 0 : splitterThickness);
        across = std::max(across, length);
    }
    return horizontal == alongX ? along : across;
}

int eGridTile::wholeWidth(const eWidthNeeds& needs) const
{
    if (isLeaf())
        return needs ? std::max(needs(*this).whole, 0) : 0;
    int along = 0;
    int across = 0;
    for (const auto& child : children)
    {
        const int whole = child->wholeWidth(needs);
        // Zero stands for content without a width of its own. One such child makes a whole row
        // open-ended, while a column still reports its widest known content: 300 and 0 give 300,
        // though fillsWidth is true for it as well.
        if (child->fillsWidth(needs) && horizontal)
            return 0;
        along += whole + (&child == &children.front() ? 0 : splitterThickness);
        across = std::max(across, whole);
    }
    return horizontal ? along : across;
}

bool eGridTile::fillsWidth(const eWidthNeeds& needs) const
{
    if (isLeaf())
        return wholeWidth(needs) == 0;
    return std::ranges::any_of(children, [&](const auto& child) { return child->fillsWidth(needs); });
}

bool eGridTile::givesWay(const eWidthNeeds& needs) const
{
    if (isLeaf())
        return needs && needs(*this).givesWay;
    // The check for children is needed because all_of holds for an empty list, which would then
    // count as giving way.
    return !children.empty() &&
           std::ranges::all_of(children, [&](const auto& child) { return child->givesWay(needs); });
}

wxSize eGridTile::minimumSize(int leafMinimum) const
{
    if (isLeaf())
        return {leafMinimum, leafMinimum};
    if (children.empty())
        return {0, 0};

    // Starts one splitter short, because the loop adds one with each child: three leaves of 20
    // come to 60 and two splitters. An empty list has returned before this, or its length would be
    // negative.
    int along = -splitterThickness;
    int across = 0;
    for (const auto& child : children)
    {
        const wxSize size = child->minimumSize(leafMinimum);
        along += (horizontal ? size.x : size.y) + splitterThickness;
        across = std::max(across, horizontal ? size.y : size.x);
    }
    return horizontal ? wxSize{along, across} : wxSize{across, along};
}

void insertTile(eGridTile& target, ePlacement placement, std::unique_ptr<eGridTile> tile)
{
    // A list runs one way only, so a placement across it needs a new list in the target's place,
    // with the target as its first child. The new list inherits the target's share, and the
    // siblings keep theirs.
    if (target.parent->horizontal != isHorizontal(placement))
    {
        auto newList = std::make_unique<eGridTile>();
        eGridTile& list = *newList;
        list.horizontal = isHorizontal(placement);
        list.append(replaceTile(target, std::move(newList))).p = 1;
    }

    // The newcomer gets the average share.
    eGridTile& list = *target.parent;
    const int64_t count = std::ssize(list.children);
    // Rounded up, so that a list with weights does not give the newcomer none: 100 and 201 make
    // (301 + 1) / 2 = 151. After a new list was made, the target's 1 yields 1, which is half each.
    // Where no weight is set the newcomer gets 0 too, and the list goes on sharing equally.
    tile->p = static_cast<int>((sumOfWeights(list) + count - 1) / count);
    tile->parent = &list;
    const size_t index = target.indexInParent() + (isBackwards(placement) ? 0 : 1);
    list.children.insert(list.children.begin() + index, std::move(tile));
}

std::unique_ptr<eGridTile> removeTile(eGridTile& tile)
{
    eGridTile& list = *tile.parent;
    std::unique_ptr<eGridTile> removed = list.detachTile(tile);
    // An emptied list is removed in its turn, which may collapse the list above it as well. Either
    // branch destroys `list`, so nothing may use it afterwards.
    if (list.parent && list.children.empty())
        removeTile(list);
    else if (list.parent && list.children.size() == 1)
        replaceByOnlyChild(list);
    return removed;
}

// Climbs until a list that runs in the wanted direction has a sibling on that side. In a row of A
// and a column of B over C, going left from C passes over the column and finds A in the row. At
// the edge of the grid the result is null, with no wrapping round.
eGridTile* findNeighbourLeaf(const eGridTile& from, ePlacement direction)
{
    for (const eGridTile* tile = &from; tile->parent; tile = tile->parent)
    {
        const eGridTile& list = *tile->parent;
        if (list.horizontal != isHorizontal(direction))
            continue;
        // Signed, because the step back from the first child has to give -1 and not a huge index.
        const ptrdiff_t index = static_cast<ptrdiff_t>(tile->indexInParent()) + (isBackwards(direction) ? -1 : 1);
        if (index >= 0 && index < std::ssize(list.children))
            return descendToPane(*list.children[index], direction);
    }
    return nullptr;
}
