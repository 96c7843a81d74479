// A tree with columns, a header and an optional footer, painted in the theme's colours.
//
// It sends the toolkit's tree events: wxEVT_TREE_SEL_CHANGED, _ITEM_EXPANDED, _ITEM_COLLAPSED, _ITEM_ACTIVATED,
// _KEY_DOWN, _ITEM_MENU (a right click or the menu key, with the row and column already current and GetPoint() the
// place for the menu), _BEGIN_DRAG (Allow() it) and _END_DRAG (the item under the mouse, or none). Skip a key or an
// activation to let the control have it. A handler may rebuild the tree.
#pragma once

#include "UI/wx/DarkModeHeader.h"

#include <optional>
#include <wx/bmpbndl.h>
#include <wx/treectrl.h>

// Beside wxTR_HIDE_ROOT, wxTR_MULTIPLE and wxTR_ROW_LINES.
constexpr long wxTR_FOOTER = 0x8000;

class wxTreeListCtrl2 : public wxWindow
{
public:
    static constexpr int noImage = -1;

    wxTreeListCtrl2(wxWindow* parent, long style);
    ~wxTreeListCtrl2() override;

    // A column is at least as wide as its title.
    void AddColumn(const wxString& title, int width, wxAlignment alignment = wxALIGN_LEFT);
    void SetColumnText(int column, const wxString& title) { m_header->setColumnTitle(column, title); }
    wxString GetColumnText(int column) const { return m_header->columns().at(column).title; }
    void SetFooterColumnText(int column, const wxString& text) { m_footer->setColumnTitle(column, text); }
    void SetColumnWidth(int column, int width) { m_header->setColumnWidth(column, width); }
    int GetColumnWidth(int column) const { return m_header->columns().at(column).width; }
    // The width that the column needs to show the text of every item, expanded or not, in full.
    int GetColumnBestWidth(int column) const;

    // Once a column has been made current, its cell of the current row is outlined, and Left and Right move it.
    void SetCurrentColumn(int column);
    int GetCurrentColumn() const { return std::max(m_currentColumn, 0); }

    void SetImages(std::vector<wxBitmapBundle> images) { m_images = std::move(images); }

    // The control owns the data.
    wxTreeItemId AddRoot(const wxString& text);
    wxTreeItemId AppendItem(wxTreeItemId parent, const wxString& text, int image = noImage,
                            wxTreeItemData* data = nullptr);
    wxTreeItemId InsertItem(wxTreeItemId parent, size_t position, const wxString& text, int image = noImage,
                            wxTreeItemData* data = nullptr);
    void Delete(wxTreeItemId item);
    void DeleteRoot();

    wxTreeItemId GetRootItem() const;
    wxTreeItemId GetItemParent(wxTreeItemId item) const;
    std::vector<wxTreeItemId> GetItemChildren(wxTreeItemId item) const;

    void SetItemText(wxTreeItemId item, int column, const wxString& text);
    wxString GetItemText(wxTreeItemId item, int column = 0) const;
    void SetItemBold(wxTreeItemId item, bool bold = true);
    bool IsBold(wxTreeItemId item) const;
    void SetItemData(wxTreeItemId item, wxTreeItemData* data);
    wxTreeItemData* GetItemData(wxTreeItemId item) const; // Null for no item.

    void Expand(wxTreeItemId item) { setExpanded(node(item), true); }
    void Collapse(wxTreeItemId item) { setExpanded(node(item), false); }
    bool IsExpanded(wxTreeItemId item) const;

    // Makes the item current and scrolls to it.
    void SelectItem(wxTreeItemId item, bool unselectOthers = true);
    wxTreeItemId GetSelection() const;               // The current item.
    std::vector<wxTreeItemId> GetSelections() const; // Depth first.

    // In the control's own coordinates, which include the header. A column of -1 is the whole row.
    wxTreeItemId HitTest(wxPoint point, int* column = nullptr) const;
    wxRect GetBoundingRect(wxTreeItemId item, int column = -1) const;

private:
    struct Node;

    static Node* node(wxTreeItemId item) { return static_cast<Node*>(item.GetID()); }
    const std::vector<Node*>& rows() const;
    int rowOf(const Node* item) const;
    void structureChanged();
    void setExpanded(Node* item, bool expanded);
    void setCurrent(Node* item, bool extend, bool keepOthers);
    bool send(wxTreeEvent&& event);

    // TreeListView.cpp: geometry, painting and input.
    void bindEvents();
    wxRect rowArea() const;
    int rowsPerPage() const;
    wxRect cellRect(int row, int column) const;
    wxRect buttonRect(int row) const;
    void updateScrollbars();
    void scrollTo(int firstRow, int offset);
    void ensureVisible(int row);
    void paintRow(wxDC& dc, int row);
    // Where a row's text is drawn: the first column's begins after the button and the image.
    wxRect textCell(int row, int column) const;
    // The text as it fits its cell: a name that shares its beginning with its siblings keeps what tells it apart.
    wxString shownText(const wxDC& dc, const Node& item, int column, int width) const;
    void showCutTextInToolTip(wxPoint point);
    void activate(Node* item);
    void showMenu(wxPoint point);
    void moveSideways(int direction);
    void endDrag();
    void OnPaint(wxPaintEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnButtonDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);

    long m_style;
    int m_rowHeight;
    eDarkModeHeader* m_header;
    eDarkModeHeader* m_footer;
    std::vector<wxBitmapBundle> m_images;

    std::unique_ptr<Node> m_root;
    mutable std::vector<Node*> m_rows; // The nodes that are not inside a collapsed one; rebuilt when stale.
    mutable bool m_rowsStale = false;
    bool m_scrollbarsStale = false;
    Node* m_current = nullptr;
    Node* m_anchor = nullptr; // Where a range selection starts.
    int m_currentColumn = -1;

    int m_firstRow = 0;
    int m_offset = 0;
    int m_wheelRest = 0;

    std::optional<wxPoint> m_pressedAt; // While the left button is down on a row and no drag has begun.
    bool m_dragging = false;
    int m_dropRow = -1;
};
