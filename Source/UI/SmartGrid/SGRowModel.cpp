/*
 * Turns the property tree into a flat list of rows and keeps a current row and a scroll position
 * over it. A change of size, filter or expansion leads to rebuildRows(), which walks the tree
 * again and finds the current row by its property. Moves by row or page end in select(), which
 * scrolls only when the row is out of view. Rows hold bare pointers into the tree, so resetRows()
 * has to follow when properties are destroyed.
 */
#include "UI/SmartGrid/SGRowModel.h"

#include <algorithm>

namespace
{
// Visits every property below `parent` once for each place where it can be listed.
template <typename Visit>
void forEachBelow(const wxSGProperty& parent, Visit visit, std::vector<const wxSGProperty*>& sources)
{
    // A source already on the path from the root would list itself without end. Just the path is
    // checked, so a source used in two separate places is visited in both.
    if (parent.childSource && std::ranges::find(sources, parent.childSource) != sources.end())
        return;
    sources.push_back(parent.childSource);
    for (const auto& child : (parent.childSource ? *parent.childSource : parent).children)
    {
        visit(*child);
        forEachBelow(*child, visit, sources);
    }
    sources.pop_back();
}

template <typename Visit>
void forEachBelow(const wxSGProperty& parent, Visit visit)
{
    std::vector<const wxSGProperty*> sources;
    forEachBelow(parent, visit, sources);
}
}

// One walk both filters and flattens: a row is appended on trial, and taken back when nothing in it matches.
class wxSGRowModel::eRowLister
{
public:
    explicit eRowLister(wxSGRowModel& model) : m_model(model) {}

    // `place` is what the children's rows have in common. Returns whether anything below `parent` matches the filter,
    // which is asked even where nothing is being listed.
    bool listChildren(const wxSGProperty& parent, wxSGRow place, bool ancestorMatched, bool listing)
    {
        const wxSGProperty* source = parent.childSource;
        if (source && std::ranges::find(m_sources, source) != m_sources.end())
            return false; // A pin whose settings choose that same pin.
        // Set once on the way down, so it names the outermost such row; rebuildRows() needs it to
        // tell apart two listings of one property.
        if (source && !place.listedThrough)
            place.listedThrough = &parent;

        m_sources.push_back(source);
        bool anyMatched = false;
        for (const auto& child : (source ? *source : parent).children)
        {
            place.property = child.get();
            // The compound assignment calls list() for each child even after one has matched; a
            // short-circuiting || would leave later siblings out.
            anyMatched |= list(place, ancestorMatched, listing && child->countVisible && child->itemVisible);
        }
        m_sources.pop_back();
        return anyMatched;
    }

private:
    bool list(const wxSGRow& row, bool ancestorMatched, bool listing)
    {
        wxSGProperty& property = *row.property;
        const wxSGFilter& filter = m_model.m_filter;
        const size_t pathLength = m_path.size();
        const uint64_t pathWords = m_pathWords;
        bool matched = ancestorMatched;
        // Words found in the labels above count too. For the filter "osc gain", a group
        // "Oscillator" supplies one bit and its child "Gain" the other, so the child matches, and
        // the group stays because something below it does.
        if (!ancestorMatched && filter.hasFewWords())
        {
            m_pathWords |= filter.wordsIn(property.lowerCaseLabel, property.labelCharacters);
            matched = filter.matchesWords(m_pathWords);
        }
        else if (!ancestorMatched)
        {
            m_path.append(1, L' ').append(property.lowerCaseLabel);
            matched = filter.matches(m_path);
        }

        std::vector<wxSGRow>& rows = m_model.m_rows;
        const size_t index = rows.size();
        if (listing)
            rows.push_back(row);
        // A plain group passes the value test because its value starts as 1; for a valued row, 0
        // hides what is below.
        const bool open =
            listing && property.value() != 0 && (!property.isExpandable() || m_model.isExpanded(property));

        wxSGRow below = row;
        ++below.depth;
        if (property.valued)
            below.ownerRow = index;
        // A closed row that does not match by itself is still searched, with listing off, so that
        // it stays when something inside matches. A closed row that matches needs no search.
        const bool matchedBelow = (open || !matched) && listChildren(property, below, matched, open);
        m_path.resize(pathLength);
        m_pathWords = pathWords;

        // Rows below have already been taken back by their own calls, so this drops just the row
        // itself; if it was not listed, the size is already index.
        if (!matched && !matchedBelow)
            rows.resize(index);
        else if (open && property.hasEmbeddedView())
            rows[index].embedded = true;
        return matched || matchedBelow;
    }

    wxSGRowModel& m_model;
    uint64_t m_pathWords = 0; // Those of the filter's words that occur in the labels down to here.
    std::wstring m_path;      // The labels joined, for a filter of many words.
    std::vector<const wxSGProperty*> m_sources;
};

void wxSGRowModel::setMetrics(int rowHeight, int viewWidth, int viewHeight)
{
    m_rowHeight = rowHeight;
    m_viewWidth = viewWidth;
    m_viewHeight = viewHeight;
    rebuildRows();
}

wxSGProperty* wxSGRowModel::getCurrentProperty() const
{
    return m_currentRow < m_rows.size() ? m_rows[m_currentRow].property : nullptr;
}

bool wxSGRowModel::isExpanded(const wxSGProperty& property) const
{
    if (!m_filter.isActive())
        return property.expanded;
    // Properties start at turn 0 and the model at 1, so a group not toggled under this filter
    // counts as open.
    return property.filterTurn != m_filterTurn || property.filterExpanded;
}

void wxSGRowModel::resetRows()
{
    // With no rows there is no current property for rebuildRows() to find again, so it falls back
    // to row 0.
    m_rows.clear();
    rebuildRows();
}

void wxSGRowModel::rebuildRows()
{
    const wxSGRow current = getCurrentProperty() ? m_rows[m_currentRow] : wxSGRow{};
    // How far the current row lies below the top of the view. With first row 8 and current row 12
    // it is 4; if the property turns up again at row 20, the view is to start at 16.
    const size_t rowsAbove = m_currentRow - std::min(m_firstRow, m_currentRow);

    m_rows.clear();
    eRowLister{*this}.listChildren(root, {}, !m_filter.isActive(), true);

    const auto found = std::ranges::find_if(m_rows, [&](const wxSGRow& row) {
        return row.property == current.property && row.listedThrough == current.listedThrough;
    });
    m_currentRow = found == m_rows.end() ? 0 : found - m_rows.begin();
    // Where the rows below fill the view, those at the end need not be laid out to know that it may start here.
    const size_t first = m_currentRow - std::min(rowsAbove, m_currentRow);
    m_firstRow = fillsView(first) ? first : std::min(first, getMaxFirstRow());
    select(m_currentRow);
}

void wxSGRowModel::setFilter(const wxString& text)
{
    m_filter = wxSGFilter{text};
    // Every group is open again under it.
    ++m_filterTurn;
    rebuildRows();
    m_firstRow = getFirstRowForBottom(m_currentRow);
}

void wxSGRowModel::toggleExpanded(size_t row)
{
    wxSGProperty& property = *m_rows[row].property;
    // Both flags take the new state, so a toggle made under a filter remains once the filter is
    // emptied.
    property.expanded = property.filterExpanded = !isExpanded(property);
    property.filterTurn = m_filterTurn;

    size_t end = row + 1;
    // The deeper rows that follow are the row's subtree; a current row inside it would vanish on
    // collapse, so the toggled row takes over.
    while (end < m_rows.size() && m_rows[end].depth > m_rows[row].depth)
        ++end;
    if (m_currentRow > row && m_currentRow < end)
        select(row);

    // The toggled row stays under the pointer, even if that pushes the current row out of view.
    const size_t first = m_firstRow;
    rebuildRows();
    if (m_currentRow != row)
        scrollTo(static_cast<ptrdiff_t>(first));
}

void wxSGRowModel::collapseAll()
{
    forEachBelow(root, [this](wxSGProperty& property) {
        property.expanded = property.filterExpanded = false;
        property.filterTurn = m_filterTurn;
    });
    resetRows();
}

void wxSGRowModel::select(size_t row)
{
    // moveDown() relies on this to stay on the last row.
    if (row >= m_rows.size())
        return;
    m_currentRow = row;
    if (row < m_firstRow)
        m_firstRow = row;
    else if (row > getLastVisibleRow())
        m_firstRow = getFirstRowForBottom(row);
}

void wxSGRowModel::moveUp()
{
    if (m_currentRow > 0)
        select(m_currentRow - 1);
}

void wxSGRowModel::moveDown()
{
    select(m_currentRow + 1);
}

void wxSGRowModel::moveEnd()
{
    if (!m_rows.empty())
        select(m_rows.size() - 1);
}

void wxSGRowModel::pageUp()
{
    // The first call goes to the top row of the view; the next makes the row above it the last
    // whole one. With ten rows showing from 20, the view moves to 10 to 19.
    if (m_currentRow > m_firstRow)
        select(m_firstRow);
    else if (m_currentRow > 0)
        select(getFirstRowForBottom(m_currentRow - 1));
}

void wxSGRowModel::pageDown()
{
    if (m_currentRow >= getLastVisibleRow())
        m_firstRow = std::min(getLastVisibleRow() + 1, getMaxFirstRow());
    select(getLastVisibleRow());
}

void wxSGRowModel::collapseOrParent()
{
    const wxSGProperty* property = getCurrentProperty();
    if (!property)
        return;
    if (property->isExpandable() && isExpanded(*property))
    {
        toggleExpanded(m_currentRow);
        return;
    }
    // The parent is the nearest row above with a smaller depth; from a row of depth 0 the search
    // ends at row 0.
    size_t parent = m_currentRow;
    while (parent > 0 && m_rows[parent].depth >= m_rows[m_currentRow].depth)
        --parent;
    select(parent);
}

void wxSGRowModel::expandOrChild()
{
    const wxSGProperty* property = getCurrentProperty();
    if (!property || !property->isExpandable())
        return;
    if (!isExpanded(*property))
        toggleExpanded(m_currentRow);
    else if (m_currentRow + 1 < m_rows.size() && m_rows[m_currentRow + 1].depth > m_rows[m_currentRow].depth)
        moveDown();
}

void wxSGRowModel::scrollTo(ptrdiff_t first)
{
    m_firstRow = std::clamp<ptrdiff_t>(first, 0, static_cast<ptrdiff_t>(getMaxFirstRow()));
    // This has to come after m_firstRow is set, as getLastVisibleRow() counts from it and never
    // returns less, which std::clamp requires.
    m_currentRow = std::clamp(m_currentRow, m_firstRow, getLastVisibleRow());
}

int wxSGRowModel::getHeight(size_t index) const
{
    const wxSGRow& row = m_rows[index];
    if (row.embedded && !row.embeddedHeight)
        row.embeddedHeight = row.property->layOutEmbedded(m_viewWidth - getLabelLeft(row));
    return m_rowHeight + row.embeddedHeight.value_or(0);
}

int wxSGRowModel::getRowTop(size_t row) const
{
    int top = topMargin;
    for (size_t above = m_firstRow; above < row; ++above)
        top += getHeight(above);
    return top;
}

std::optional<size_t> wxSGRowModel::getRowAt(int y) const
{
    int bottom = topMargin;
    for (size_t row = m_firstRow; row < m_rows.size(); ++row)
    {
        bottom += getHeight(row);
        if (y < bottom)
            return row;
    }
    return std::nullopt;
}

size_t wxSGRowModel::getLastVisibleRow() const
{
    // The row at y = m_viewHeight is the first not shown whole. From row 0, with 20-pixel rows and
    // a view of 102, row 4 ends exactly at 102 and counts as whole; in a view of 101 the last
    // whole row is 3.
    const size_t firstCut = getRowAt(m_viewHeight).value_or(m_rows.size());
    return firstCut > m_firstRow ? firstCut - 1 : m_firstRow;
}

size_t wxSGRowModel::getEndOfView() const
{
    const std::optional<size_t> last = getRowAt(m_viewHeight - 1);
    return last ? *last + 1 : m_rows.size();
}

size_t wxSGRowModel::getFirstRowForBottom(size_t row) const
{
    if (row >= m_rows.size())
        return 0;
    int room = m_viewHeight - topMargin - getHeight(row);
    // In a view of 102 with rows of 20, 80 remain above the row, so row 9 gives 5. A row taller
    // than the view leaves no room and is returned itself.
    while (row > 0 && getHeight(row - 1) <= room)
        room -= getHeight(--row);
    return row;
}

bool wxSGRowModel::fillsView(size_t first) const
{
    int room = m_viewHeight - topMargin;
    for (size_t row = first; row < m_rows.size(); ++row)
        if ((room -= getHeight(row)) < 0)
            return true;
    return false;
}

size_t wxSGRowModel::getMaxFirstRow() const
{
    return m_rows.empty() ? 0 : getFirstRowForBottom(m_rows.size() - 1);
}
