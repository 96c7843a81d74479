#pragma once

#include "UI/SmartGrid/SGFilter.h"
#include "UI/SmartGrid/SGProperty.h"

#include <optional>

// One listed row of a smart grid: the property it shows and where it hangs in the tree.
struct wxSGRow
{
    wxSGProperty* property = nullptr;
    // The outermost row whose child source it is listed under. Two rows may list the same source.
    const wxSGProperty* listedThrough = nullptr;
    int depth = 0;
    bool embedded = false; // Its embedded view is shown.
    mutable std::optional<int> embeddedHeight;
    std::optional<size_t> ownerRow; // The nearest row above it in the tree whose value switches it on.
};

// A smart grid without its window: the property tree flattened into rows by expansion and filter, the current row, the
// scroll position (in rows) and the rows' places in the view.
class wxSGRowModel
{
public:
    static constexpr int topMargin = 2;
    static constexpr int indentWidth = 12;

    wxSGProperty root{"ROOT"};

    void setMetrics(int rowHeight, int viewWidth, int viewHeight);
    int rowHeight() const { return m_rowHeight; }

    const std::vector<wxSGRow>& rows() const { return m_rows; }
    size_t firstRow() const { return m_firstRow; }
    size_t currentRow() const { return m_currentRow; }
    wxSGProperty* getCurrentProperty() const;
    bool isExpanded(const wxSGProperty& property) const;

    // Lists the rows anew and goes to the top.
    void resetRows();
    // Lists the rows anew. The current row keeps its property, and if it can its place; when that is gone it is row 0.
    void rebuildRows();
    void setFilter(const wxString& text);
    void toggleExpanded(size_t row);
    void collapseAll();

    // Makes the row current, and scrolls to it.
    void select(size_t row);
    // For a click, under which the rows must not move.
    void setCurrentRow(size_t row) { m_currentRow = row; }
    void moveUp();
    void moveDown();
    void moveHome() { select(0); }
    void moveEnd();
    void pageUp();
    void pageDown();
    void collapseOrParent();
    void expandOrChild();
    // The current row is dragged along so as to stay in view.
    void scrollTo(ptrdiff_t first);

    // Asked only of rows near the view, so a filter that lists every table does not lay them all out.
    int getHeight(size_t index) const;
    static int getLabelLeft(const wxSGRow& row) { return (row.depth + 1) * indentWidth + 2; }
    int getRowTop(size_t row) const;
    std::optional<size_t> getRowAt(int y) const;
    // The last row that is shown whole, and the row after the last that shows at all.
    size_t getLastVisibleRow() const;
    size_t getEndOfView() const;
    // The scroll position at which the row is the last to be shown whole.
    size_t getFirstRowForBottom(size_t row) const;
    size_t getMaxFirstRow() const;

private:
    class eRowLister;

    // Whether the rows from that one on are more than the view shows.
    bool fillsView(size_t first) const;

    std::vector<wxSGRow> m_rows;
    wxSGFilter m_filter;
    unsigned m_filterTurn = 1; // Counts the changes of filter.
    size_t m_firstRow = 0;
    size_t m_currentRow = 0;
    int m_rowHeight = 20;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
};
