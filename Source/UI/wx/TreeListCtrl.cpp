/*
 * Keeps the tree as nodes owned by their parents, and derives from it a flat list of the rows that
 * can be shown. A change of structure only marks that list stale and queues an update of the
 * scroll bars; rows() rebuilds the list when it is next asked for. Selecting and expanding, by the
 * program's calls, run through setCurrent() and setExpanded(), which change the state first and
 * then send the event.
 */
#include "UI/wx/TreeListCtrl.h"

#include "UI/wx/Theme.h"
#include "UI/wx/TreeListNode.h"

wxTreeListCtrl2::wxTreeListCtrl2(wxWindow* parent, long style)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
               wxVSCROLL | wxHSCROLL | wxWANTS_CHARS | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "treelistctrl"),
      m_style(style), m_rowHeight(std::max(GetCharHeight(), 16) + 5), m_header(new eDarkModeHeader(this)),
      m_footer(new eDarkModeHeader(this))
{
    // The background is no longer erased before a paint, so OnPaint has to cover the whole area
    // itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize({40, 3 * m_rowHeight});
    m_footer->Show(style & wxTR_FOOTER);
    // A drag in the footer sets the header's width, because GetColumnWidth() reads widths from the
    // header alone.
    m_footer->onResized = [this](int column, int width) { SetColumnWidth(column, width); };
    m_header->onResized = [this](int column, int width) {
        m_footer->setColumnWidth(column, width);
        structureChanged();
    };
    bindEvents();
}

wxTreeListCtrl2::~wxTreeListCtrl2()
{
    endDrag();
}

void wxTreeListCtrl2::AddColumn(const wxString& title, int width, wxAlignment alignment)
{
    // The brackets add some slack to the measured title, and the padding counts for both sides.
    width = std::max(width, GetTextExtent("[" + title + "]").x + 2 * eDarkModeHeader::cellPadding);
    m_header->addColumn({title, width, alignment});
    m_footer->addColumn({{}, width, alignment});
    structureChanged();
}

void wxTreeListCtrl2::SetCurrentColumn(int column)
{
    // With three columns, 7 becomes 2 and -4 becomes 0. Without columns the result is 0 too, so
    // the initial -1 never comes back through here.
    m_currentColumn = std::max(std::min(column, static_cast<int>(m_header->columns().size()) - 1), 0);
    Refresh();
}

wxTreeItemId wxTreeListCtrl2::AddRoot(const wxString& text)
{
    DeleteRoot();
    m_root = std::make_unique<Node>();
    m_root->texts = {text};
    m_root->expanded = m_style & wxTR_HIDE_ROOT;
    // A hidden root has depth -1, so rows() leaves it out, and is expanded, so its children are
    // still reached; they get depth 0.
    m_root->depth = m_style & wxTR_HIDE_ROOT ? -1 : 0;
    return m_root.get();
}

wxTreeItemId wxTreeListCtrl2::AppendItem(wxTreeItemId parent, const wxString& text, int image, wxTreeItemData* data)
{
    return InsertItem(parent, node(parent)->children.size(), text, image, data);
}

wxTreeItemId wxTreeListCtrl2::InsertItem(wxTreeItemId parent, size_t position, const wxString& text, int image,
                                         wxTreeItemData* data)
{
    auto item = std::make_unique<Node>();
    item->parent = node(parent);
    item->depth = item->parent->depth + 1;
    item->texts = {text};
    item->image = image;
    item->data.reset(data);
    structureChanged();
    auto& siblings = node(parent)->children;
    // A position past the end appends: 9 among three siblings becomes 3. The vector holds
    // pointers, so the ids of the siblings stay valid when they shift.
    return siblings.insert(siblings.begin() + std::min(position, siblings.size()), std::move(item))->get();
}

void wxTreeListCtrl2::Delete(wxTreeItemId item)
{
    const Node* doomed = node(item);
    if (!doomed)
        return;
    // The current item and the anchor are plain pointers and must be dropped before their nodes
    // are destroyed. No selection event is sent for this.
    if (doomed->contains(m_current))
        m_current = nullptr;
    if (doomed->contains(m_anchor))
        m_anchor = nullptr;
    // Erasing the owning pointer destroys the node with everything below it.
    if (doomed->parent)
        std::erase_if(doomed->parent->children, [doomed](const auto& child) { return child.get() == doomed; });
    else
        m_root.reset();
    // Until rows() rebuilds it, m_rows still points to the destroyed nodes, so it must be marked
    // stale before anyone reads it.
    structureChanged();
}

void wxTreeListCtrl2::DeleteRoot()
{
    Delete(GetRootItem());
    // Delete() returns early when there is no root, yet AddRoot() needs the rows marked stale for
    // the root that it is about to make.
    structureChanged();
}

wxTreeItemId wxTreeListCtrl2::GetRootItem() const
{
    return m_root.get();
}

wxTreeItemId wxTreeListCtrl2::GetItemParent(wxTreeItemId item) const
{
    return node(item)->parent;
}

std::vector<wxTreeItemId> wxTreeListCtrl2::GetItemChildren(wxTreeItemId item) const
{
    std::vector<wxTreeItemId> children;
    for (const auto& child : node(item)->children)
        children.emplace_back(child.get());
    return children;
}

void wxTreeListCtrl2::SetItemText(wxTreeItemId item, int column, const wxString& text)
{
    std::vector<wxString>& texts = node(item)->texts;
    // Texts grow on demand: setting column 3 of an item with one text leaves columns 1 and 2
    // empty.
    texts.resize(std::max<size_t>(texts.size(), column + 1));
    if (std::exchange(texts[column], text) != text)
        Refresh();
}

wxString wxTreeListCtrl2::GetItemText(wxTreeItemId item, int column) const
{
    return column < std::ssize(node(item)->texts) ? node(item)->texts[column] : wxString{};
}

void wxTreeListCtrl2::SetItemBold(wxTreeItemId item, bool bold)
{
    if (std::exchange(node(item)->bold, bold) != bold)
        Refresh();
}

bool wxTreeListCtrl2::IsBold(wxTreeItemId item) const
{
    return node(item)->bold;
}

void wxTreeListCtrl2::SetItemData(wxTreeItemId item, wxTreeItemData* data)
{
    node(item)->data.reset(data);
}

wxTreeItemData* wxTreeListCtrl2::GetItemData(wxTreeItemId item) const
{
    return item.IsOk() ? node(item)->data.get() : nullptr;
}

bool wxTreeListCtrl2::IsExpanded(wxTreeItemId item) const
{
    return node(item)->expanded;
}

void wxTreeListCtrl2::SelectItem(wxTreeItemId item, bool unselectOthers)
{
    // A hidden root cannot be selected. Without wxTR_MULTIPLE, the others are unselected whatever
    // the caller asks.
    if (item.IsOk() && node(item)->depth >= 0)
        setCurrent(node(item), false, !unselectOthers);
}

wxTreeItemId wxTreeListCtrl2::GetSelection() const
{
    return m_current;
}

std::vector<wxTreeItemId> wxTreeListCtrl2::GetSelections() const
{
    std::vector<wxTreeItemId> selection;
    if (m_root)
    {
        m_root->walk([&](Node& each) {
            if (each.selected)
                selection.emplace_back(&each);
            // Unlike rows(), this goes into collapsed items too, so a selected item that is out of
            // sight is still found.
            return true;
        });
    }
    return selection;
}

const std::vector<wxTreeListCtrl2::Node*>& wxTreeListCtrl2::rows() const
{
    if (!std::exchange(m_rowsStale, false))
        return m_rows;
    m_rows.clear();
    if (m_root)
    {
        m_root->walk([this](Node& each) {
            if (each.depth >= 0)
                m_rows.push_back(&each);
            // The result tells the walk whether to go on to the children: a collapsed item has a
            // row, its children have none.
            return each.expanded;
        });
    }
    return m_rows;
}

int wxTreeListCtrl2::rowOf(const Node* item) const
{
    const auto found = std::ranges::find(rows(), item);
    // -1 stands for null, a hidden root and an item inside a collapsed one.
    return found == rows().end() ? -1 : static_cast<int>(found - rows().begin());
}

// The scroll bars follow once the caller has finished, so that refilling the tree keeps its scroll position.
void wxTreeListCtrl2::structureChanged()
{
    m_rowsStale = true;
    // Only the first change queues a call; hundreds of items inserted in one go share it.
    if (!std::exchange(m_scrollbarsStale, true))
        CallAfter(&wxTreeListCtrl2::updateScrollbars);
}

void wxTreeListCtrl2::setExpanded(Node* item, bool expanded)
{
    // A hidden root stays expanded, as no row could open it again. An unchanged state sends no
    // event.
    if (!item || item->depth < 0 || item->expanded == expanded)
        return;
    item->expanded = expanded;
    structureChanged();
    // The current item would vanish with the collapsed rows, so the collapsed item takes its
    // place. The selection event thus comes before the collapse event.
    if (!expanded && item != m_current && item->contains(m_current))
        setCurrent(item, false, false);

    wxTreeEvent event{expanded ? wxEVT_TREE_ITEM_EXPANDED : wxEVT_TREE_ITEM_COLLAPSED};
    event.SetItem(item);
    send(std::move(event));
}

void wxTreeListCtrl2::setCurrent(Node* item, bool extend, bool keepOthers)
{
    const bool multiple = m_style & wxTR_MULTIPLE;
    if (!multiple || !keepOthers)
    {
        for (const wxTreeItemId selected : GetSelections())
            node(selected)->selected = false;
    }
    item->selected = true;

    const int row = rowOf(item), anchorRow = rowOf(m_anchor);
    // With the anchor in row 2 and the item in row 5, rows 2 to 5 are selected and the anchor
    // stays, so extending to row 1 next selects from 1 to 2 unless others are kept. If either has
    // no row, the item becomes the new anchor.
    if (multiple && extend && row >= 0 && anchorRow >= 0)
    {
        for (int i = std::min(row, anchorRow); i <= std::max(row, anchorRow); ++i)
            rows()[i]->selected = true;
    }
    else
        m_anchor = item;

    wxTreeEvent event{wxEVT_TREE_SEL_CHANGED};
    event.SetItem(item);
    event.SetOldItem(std::exchange(m_current, item));
    ensureVisible(row);
    Refresh();
    // Sent last, since a handler may rebuild the tree and destroy the item.
    send(std::move(event));
}

bool wxTreeListCtrl2::send(wxTreeEvent&& event)
{
    event.SetId(GetId());
    event.SetEventObject(this);
    // False when no handler took the event, or when it was skipped.
    return ProcessWindowEvent(event);
}
