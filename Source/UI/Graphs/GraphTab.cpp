/*
 * Edits the rows of a tab and the selection that the commands work on. The selection is just two
 * positions, anchor and focus, so commands that shift rows or entries set the focus anew
 * afterwards. Inserting and deleting rows end in normalizeRowHeights, as layoutRows fills the
 * height exactly only if the fractions add up to 1. Grouping and ungrouping work on a copy of the
 * tab, which replaces the original only if the new rows found room.
 */
#include "UI/Graphs/GraphTab.h"

#include "Common/Numbers.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogFrequencyChange.h"

namespace
{
constexpr int leastRowHeight = 50;
constexpr int separatorReach = 2;
}

std::vector<eChannelSelection> eGraphTab::items() const
{
    std::vector<eChannelSelection> all;
    for (const eGraphRow& row : rows)
        std::ranges::move(row.items(), std::back_inserter(all));
    return all;
}

bool eGraphTab::containsChannel(uint32_t reference) const
{
    return std::ranges::any_of(rows, [=](const eGraphRow& row) { return row.containsChannel(reference); });
}

void eGraphTab::addRow(eGraphRow row)
{
    if (rowCount() < maxRows)
        rows.push_back(std::move(row));
}

std::optional<int> eGraphTab::insertRow(eGraphRow row, int index, bool before)
{
    if (rowCount() >= maxRows)
        return std::nullopt;

    // The clamp also lets a tab without rows take the new one at 0, whichever side was asked for.
    index = std::clamp(before ? index : index + 1, 0, rowCount());
    normalizeRowHeights();
    // With 3 rows the new one gets 1/3, which makes the sum 4/3, and normalizing turns its share
    // into 1/4. The fractions must add up to 1 beforehand, or this would not be an average share.
    row.heightFraction = 1.0 / std::max(rowCount(), 1);
    rows.insert(rows.begin() + index, std::move(row));
    normalizeRowHeights();
    return index;
}

void eGraphTab::appendChannelRow(uint32_t reference)
{
    eGraphRow row;
    row.addChannel(reference);
    insertRow(std::move(row), rowCount(), true);
}

void eGraphTab::normalizeRowHeights()
{
    double sum = 0;
    for (const eGraphRow& row : rows)
        sum += row.heightFraction;
    for (eGraphRow& row : rows)
        row.heightFraction /= sum;
}

void eGraphTab::layoutRows(int height)
{
    double sum = 0;
    for (eGraphRow& row : rows)
    {
        // The running sum is rounded, not each height, so rounding errors do not pile up: three
        // equal rows in 100 pixels end at 33, 67 and 100.
        sum += row.heightFraction;
        row.bottomY = roundTo(height * sum);
    }
}

void eGraphTab::resizeRow(int row, int y, int height)
{
    if (!hasRow(row) || !hasRow(row + 1))
        return;

    // The boundaries may stem from another height or from before an edit.
    layoutRows(height);
    const int top = row > 0 ? rows[row - 1].bottomY : 0;
    const int boundary = rows[row].bottomY;
    // A row that is already too small must not jump when its boundary is touched: with top 0 and
    // boundary 30, the lower limit is 30 and not 50. This also keeps the lower limit at or below
    // the upper one, as std::clamp requires.
    y = std::clamp(y, std::min(top + leastRowHeight, boundary),
                   std::max(rows[row + 1].bottomY - leastRowHeight, boundary));
    // With a height of 0 all boundaries coincide, and this returns before the division.
    if (y == boundary)
        return;

    const double fraction = static_cast<double>(y - top) / height;
    // The neighbour gets what the row gives up, so the sum stays the same.
    rows[row + 1].heightFraction += rows[row].heightFraction - fraction;
    rows[row].heightFraction = fraction;
    layoutRows(height);
}

std::optional<int> eGraphTab::hitTestRowSeparator(int y) const
{
    // The bottom of the last row is no separator, as there is no row below it to resize.
    for (int row = 0; row + 1 < rowCount(); ++row)
    {
        if (std::abs(y - rows[row].bottomY) <= separatorReach)
            return row;
    }
    return std::nullopt;
}

void eGraphTab::setFocus(eGraphPosition position)
{
    moveFocus(position, false);
}

void eGraphTab::moveFocus(eGraphPosition position, bool extend)
{
    // The position is stored unchecked, so it may name a row that does not exist, as in an empty
    // tab.
    m_focus = position;
    if (!extend)
        m_anchor = position;
    if (hasRow(position.row))
        rows[position.row].selectAxisOfItem(position.item);
}

bool eGraphTab::isPositionSelected(eGraphPosition position) const
{
    const auto [first, last] = selectionRange();
    // Positions compare by row, then by item: a selection from {0, 2} to {2, 0} includes all of
    // row 1.
    return first <= position && position <= last;
}

eGraphPosition eGraphTab::nextPosition(eGraphPosition position) const
{
    if (!hasRow(position.row))
        return {};
    if (position.item + 1 < rows[position.row].itemCount())
        return {position.row, position.item + 1};
    return hasRow(position.row + 1) ? eGraphPosition{position.row + 1, 0} : position;
}

eGraphPosition eGraphTab::previousPosition(eGraphPosition position) const
{
    if (!hasRow(position.row))
        return {};
    if (position.item > 0)
        return {position.row, position.item - 1};
    return position.row > 0 ? eGraphPosition{position.row - 1, rows[position.row - 1].itemCount() - 1} : position;
}

const eChannelSelection* eGraphTab::focusedItem() const
{
    return hasRow(m_focus.row) ? rows[m_focus.row].itemAt(m_focus.item) : nullptr;
}

eGraphAxis* eGraphTab::focusedAxis()
{
    if (!focusedItem() || !focusedItem()->isBound())
        return nullptr;
    eGraphRow& row = rows[m_focus.row];
    // Points into the row, so it must not be kept across a change of the rows or their axes.
    return &row.axes[row.axisIndexOfItem(m_focus.item)];
}

std::vector<eChannelSelection> eGraphTab::selectedItems() const
{
    std::vector<eChannelSelection> selected;
    for (int row = 0; row < rowCount(); ++row)
    {
        for (int item = 0; const eChannelSelection& selection : rows[row].items())
        {
            if (isPositionSelected({row, item++}))
                selected.push_back(selection);
        }
    }
    return selected;
}

void eGraphTab::removeSelectedItems()
{
    // Items go from last to first, as a removal shifts those behind it. Empty rows are erased only
    // at the end, so that the row numbers match the anchor and the focus until then.
    for (int row = 0; row < rowCount(); ++row)
    {
        for (int item = rows[row].itemCount() - 1; item >= 0; --item)
        {
            if (isPositionSelected({row, item}))
                rows[row].removeItem(item);
        }
    }
    std::erase_if(rows, [](const eGraphRow& row) { return row.itemCount() == 0; });
    normalizeRowHeights();
}

std::vector<uint16_t> eGraphTab::selectedChannelIds() const
{
    std::vector<uint16_t> ids;
    for (const eChannelSelection& selection : selectedItems())
    {
        const uint16_t id = channelRef::id(selection.id());
        // A channel that is selected in two rows is listed twice.
        if (selection.isBound() && !theLogMap->getChannelDef(id).clientFlag)
            ids.push_back(id);
    }
    return ids;
}

void eGraphTab::moveFocusedRow(int direction)
{
    const int target = m_focus.row + direction;
    if (!hasRow(m_focus.row) || !hasRow(target))
        return;
    std::swap(rows[m_focus.row], rows[target]);
    // The focus goes along with the row, and a longer selection shrinks to the focused entry.
    setFocus({target, m_focus.item});
}

void eGraphTab::insertChannelsAsRow(std::span<const uint32_t> references, bool before)
{
    if (references.empty())
        return;
    eGraphRow row;
    for (const uint32_t reference : references)
        row.addChannel(reference);
    if (const std::optional<int> index = insertRow(std::move(row), m_focus.row, before))
    {
        setFocus({*index, 0});
        // Counts the entries of the stored row, not the references.
        m_anchor.item = rows[*index].itemCount() - 1;
    }
}

void eGraphTab::insertChannels(std::span<const uint32_t> references)
{
    if (!hasRow(m_focus.row))
        return insertChannelsAsRow(references, false);
    for (const uint32_t reference : references)
        rows[m_focus.row].addChannel(reference);
    setFocus(m_focus);
}

void eGraphTab::changeChannel(uint32_t reference)
{
    if (!focusedItem())
        return;
    // The row may be without entries for a moment, but it is not erased, so its number and height
    // stay.
    rows[m_focus.row].removeItem(m_focus.item);
    rows[m_focus.row].addChannel(reference);
    moveFocus(m_focus, true);
}

void eGraphTab::deleteSelectedRows()
{
    const auto [first, last] = selectionRange();
    if (!hasRow(last.row))
        return;
    rows.erase(rows.begin() + first.row, rows.begin() + last.row + 1);
    normalizeRowHeights();
    // After the last of 3 rows is deleted, row 1 gets the focus. After all are deleted, it is {0,
    // 0}.
    setFocus({std::max(std::min(first.row, rowCount() - 1), 0), 0});
}

void eGraphTab::deleteSelectedChannels()
{
    const eGraphPosition first = selectionRange().first;
    // The entry before the selection survives the removal, so the one that follows it then is the
    // entry that moved up. If {0, 1} of three entries is deleted, the focus goes from {0, 0} on to
    // {0, 1}, formerly the third. A selection that starts at {0, 0} has nothing before it, and the
    // focus stays there.
    const eGraphPosition before = previousPosition(first);
    removeSelectedItems();
    setFocus(before == first ? before : nextPosition(before));
}

void eGraphTab::groupSelection()
{
    const auto [first, last] = selectionRange();
    const std::vector<eChannelSelection> selected = selectedItems();
    // A selection that is exactly one whole row is a group already.
    if (selected.empty() || selected.size() > eGraphRow::maxItems ||
        (first.row == last.row && std::ssize(selected) == rows[first.row].itemCount()))
        return;

    eGraphRow row;
    for (const eChannelSelection& selection : selected)
        row.addChannel(selection);

    eGraphTab edited = *this;
    edited.removeSelectedItems();
    // In a full tab there is room only if the removal emptied a row.
    if (!edited.insertRow(std::move(row), first.row, true))
        return;
    *this = std::move(edited);
    setFocus({first.row, 0});
}

void eGraphTab::ungroupSelection()
{
    const auto [first, last] = selectionRange();
    const auto holdsOne = [](const eGraphRow& row) { return row.itemCount() == 1; };
    if (!hasRow(last.row) || std::all_of(rows.begin() + first.row, rows.begin() + last.row + 1, holdsOne))
        return;

    eGraphTab edited = *this;
    edited.removeSelectedItems();
    // This tab still holds the entries and the selection that the copy has lost. Counting the
    // index up keeps their order, above whatever remains of the first row.
    for (int index = first.row; const eChannelSelection& selection : selectedItems())
    {
        eGraphRow row;
        row.addChannel(selection);
        if (!edited.insertRow(std::move(row), index++, true))
            return;
    }
    *this = std::move(edited);
    setFocus({first.row, 0});
}

void eGraphTab::toggleAutoscale()
{
    if (eGraphAxis* axis = focusedAxis())
        axis->autoscale = !axis->autoscale;
}

void eGraphTab::setLogFrequency(eLogFrequency frequency)
{
    if (const std::vector<uint16_t> ids = selectedChannelIds(); !ids.empty())
        setChannelsLogFrequency(ids, frequency, "Set log frequency");
}
