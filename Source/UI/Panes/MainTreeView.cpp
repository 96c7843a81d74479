/*
 * Shows the pane catalogue as folders and leaves under a hidden root. The catalogue and its icons
 * are set up once with the control, and each call of showNodes() then replaces all tree items.
 * From that call on, m_items runs parallel to the catalogue's nodes and translates between node
 * index and tree item in both directions, so the two must keep the same size and order.
 */
#include "UI/Panes/MainTreeView.h"

#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/wupdlock.h>

#include <algorithm>

namespace
{
constexpr long treeStyle = wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_LINES_AT_ROOT | wxTR_TWIST_BUTTONS | wxTR_HIDE_ROOT |
                           wxTR_FULL_ROW_HIGHLIGHT | wxBORDER_NONE;
constexpr int fallbackRowHeight = 16;
} // namespace

eMainTreeView::eMainTreeView(wxWindow* parent)
    : wxTreeCtrl{parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, treeStyle}
{
    applyThemeColours(this);
    buildImageList();
}

void eMainTreeView::buildImageList()
{
    Images images;
    for (const eMainTreeNode& node : m_catalogue.nodes())
    {
        // Only the first node with an icon inserts it, at the index that its image is about to
        // get, so nodes with the same icon share one image.
        if (m_iconIndexes.emplace(node.icon, static_cast<int>(images.size())).second)
            images.push_back(theIconLibrary->getBundle(node.icon));
    }
    SetImages(images);
}

void eMainTreeView::showNodes(const eFilteredCatalogue& nodes)
{
    {
        const wxWindowUpdateLocker repaintOnce{this};
        DeleteAllItems();
        // The old ids died with their items. Nodes that the filter leaves out keep an invalid id.
        m_items.assign(m_catalogue.nodes().size(), {});
        const wxTreeItemId root = AddRoot("Configuration");
        for (const int index : nodes.shown)
        {
            const eMainTreeNode& node = m_catalogue.nodes()[index];
            // Relies on each folder coming before its leaves in the shown list, so that the
            // parent's item already exists.
            m_items[index] =
                AppendItem(node.isFolder() ? root : m_items[node.parent], node.label, m_iconIndexes.at(node.icon));
            SetItemBold(m_items[index], node.isFolder());
        }
        ExpandAll();
    }
    if (nodes.selected >= 0)
    {
        SelectItem(m_items[nodes.selected]);
        EnsureVisible(m_items[nodes.selected]);
    }
}

const eMainTreeNode* eMainTreeView::nodeOf(const wxTreeItemId& item) const
{
    const auto found = std::find(m_items.begin(), m_items.end(), item);
    // The IsOk() test is needed because an invalid item would compare equal to the entry of a
    // filtered-out node.
    return item.IsOk() && found != m_items.end() ? &m_catalogue.nodes()[found - m_items.begin()] : nullptr;
}

void eMainTreeView::moveSelection(int rows)
{
    std::vector<wxTreeItemId> visible;
    for (size_t index = 0; index < m_items.size(); ++index)
    {
        const eMainTreeNode& node = m_catalogue.nodes()[index];
        // The tree has two levels, so the state of the direct parent decides whether a leaf is
        // folded away.
        if (m_items[index].IsOk() && (node.isFolder() || IsExpanded(m_items[node.parent])))
            visible.push_back(m_items[index]);
    }

    const auto selected = std::find(visible.begin(), visible.end(), GetSelection());
    if (selected == visible.end())
        return;
    // With 10 visible rows and the selection at index 8, moving by 5 stops at 9 and moving by -20
    // stops at 0.
    const wxTreeItemId item = visible[std::clamp(selected - visible.begin() + rows, {}, std::ssize(visible) - 1)];
    SelectItem(item);
    EnsureVisible(item);
}

int eMainTreeView::rowsPerPage() const
{
    wxRect row;
    // A row can be measured only through a selected item that is on display; otherwise the
    // fallback height counts, which gives 20 rows for a height of 320.
    const bool measured = GetSelection().IsOk() && GetBoundingRect(GetSelection(), row) && row.height > 0;
    return GetSize().y / (measured ? row.height : fallbackRowHeight);
}
