#include "UI/CanFiles/ImportTreeView.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Platform/NativeList.h"
#include "UI/wx/IconLibrary.h"

#include <wx/clipbrd.h>
#include <wx/settings.h>

namespace
{
void* idOf(int node)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(node) + 1);
}
}

// A text with the warning icon before it when the row has a warning in this column. The toolkit's icon-text renderer
// shows no icon on GTK for a column after the first.
class eWarningTextRenderer : public wxDataViewCustomRenderer
{
public:
    eWarningTextRenderer() : wxDataViewCustomRenderer{"wxDataViewIconText"} {}

    bool SetValue(const wxVariant& value) override
    {
        m_value << value;
        return true;
    }
    bool GetValue(wxVariant& value) const override
    {
        value << m_value;
        return true;
    }
    wxSize GetSize() const override
    {
        const wxSize text = GetTextExtent(m_value.GetText());
        return {text.x + iconRoom(), std::max(text.y, eIconLibrary::iconSize)};
    }
    bool Render(wxRect cell, wxDC* dc, int state) override
    {
        int x = 0;
        if (m_value.GetBitmapBundle().IsOk())
        {
            const wxBitmap icon = m_value.GetBitmapBundle().GetBitmapFor(GetView());
            dc->DrawBitmap(icon, cell.x, cell.y + (cell.height - icon.GetLogicalHeight()) / 2, true);
            x = iconRoom();
        }
        RenderText(m_value.GetText(), x, cell, dc, state);
        return true;
    }

private:
    static int iconRoom() { return eIconLibrary::iconSize + 4; }

    wxDataViewIconText m_value;
};

// The tree's nodes as items: the id of node n is n + 1, and the invisible root is the null item.
class eImportTreeModel : public wxDataViewModel
{
public:
    eImportTreeModel(eImportTree& tree, eImportTreeView& view) : m_tree{tree}, m_view{view}
    {
        m_warning = theIconLibrary->getBundle("warning");
    }

    static int node(const wxDataViewItem& item)
    {
        return static_cast<int>(reinterpret_cast<intptr_t>(item.GetID())) - 1;
    }

    unsigned int GetColumnCount() const override { return importTreeColumns; }
    wxString GetColumnType(unsigned int column) const override
    {
        return column == 0 ? "wxDataViewCheckIconText" : "wxDataViewIconText";
    }

    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }

    bool IsContainer(const wxDataViewItem& item) const override
    {
        return !item.IsOk() || m_tree.nodes().at(static_cast<size_t>(node(item))).isGroup;
    }

    wxDataViewItem GetParent(const wxDataViewItem& item) const override
    {
        if (!item.IsOk())
            return {};
        const int parent = m_tree.nodes().at(static_cast<size_t>(node(item))).parent;
        return parent < 0 ? wxDataViewItem{} : wxDataViewItem{idOf(parent)};
    }

    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override
    {
        const std::vector<int>& nodes =
            item.IsOk() ? m_tree.nodes().at(static_cast<size_t>(node(item))).children : m_tree.topNodes();
        children.reserve(nodes.size());
        for (const int n : nodes)
            children.push_back(wxDataViewItem{idOf(n)});
        return static_cast<unsigned int>(nodes.size());
    }

    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int column) const override
    {
        const int n = node(item);
        const eImportTreeNode& treeNode = m_tree.nodes().at(static_cast<size_t>(n));
        if (treeNode.isGroup)
        {
            if (column == 0)
                value << wxDataViewCheckIconText{treeNode.label, {}, checkBoxState(n)};
            else
                value << wxDataViewIconText{};
            return;
        }
        const eImportTreeInput& input = m_tree.shownInput(n);
        const wxBitmapBundle icon = input.warnings[column] ? m_warning : wxBitmapBundle{};
        if (column == 0)
            value << wxDataViewCheckIconText{input.texts[0], icon, checkBoxState(n)};
        else
            value << wxDataViewIconText{input.texts[column], icon};
    }

    bool SetValue(const wxVariant& value, const wxDataViewItem& item, unsigned int column) override
    {
        if (column != 0)
            return false;
        wxDataViewCheckIconText checked;
        checked << value;
        m_tree.setChecked(node(item), checked.GetCheckedState() == wxCHK_CHECKED);
        m_view.CallAfter([view = &m_view] {
            view->refreshChecks();
            if (view->onChecked)
                view->onChecked();
        });
        return true;
    }

    bool GetAttr(const wxDataViewItem& item, unsigned int, wxDataViewItemAttr& attr) const override
    {
        if (!m_tree.nodes().at(static_cast<size_t>(node(item))).isGroup)
            return false;
        attr.SetBold(true);
        return true;
    }

private:
    wxCheckBoxState checkBoxState(int n) const
    {
        switch (m_tree.state(n))
        {
        case eCheckState::checked: return wxCHK_CHECKED;
        case eCheckState::unchecked: return wxCHK_UNCHECKED;
        case eCheckState::undetermined: break;
        }
        return wxCHK_UNDETERMINED;
    }

    eImportTree& m_tree;
    eImportTreeView& m_view;
    wxBitmapBundle m_warning;
};

eImportTreeView::eImportTreeView(wxWindow* parent, eImportTree& tree, const std::vector<eColumn>& columns,
                                 bool showHeader)
    : wxDataViewCtrl{parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxDV_MULTIPLE | wxDV_ROW_LINES | (showHeader ? 0 : wxDV_NO_HEADER)},
      m_tree{tree}
{
    SetName("importTree");
    m_model = new eImportTreeModel{tree, *this};
    AssociateModel(m_model.get());
    for (size_t c = 0; c < columns.size() && c < importTreeColumns; ++c)
    {
        const int width = columns[c].width < 0 ? wxCOL_WIDTH_AUTOSIZE : columns[c].width; // GTK scales by itself.
        const int flags = wxDATAVIEW_COL_RESIZABLE | (columns.size() > 1 ? wxDATAVIEW_COL_REORDERABLE : 0);
        if (c == 0)
        {
            auto* renderer = new wxDataViewCheckIconTextRenderer{};
            renderer->Allow3rdStateForUser(false);
            AppendColumn(new wxDataViewColumn{columns[c].heading, renderer, 0, width, wxALIGN_LEFT, flags});
            SetExpanderColumn(GetColumn(0));
        }
        else
            AppendColumn(new wxDataViewColumn{columns[c].heading, new eWarningTextRenderer{}, static_cast<unsigned>(c),
                                              width, wxALIGN_LEFT, flags});
    }
    // A DBC file lists thousands of signals: with fixed widths, each refill measures one row.
    useUniformRowHeights(*this);
    // On GTK the keys and the focus reach the inner tree window.
    wxWindow* inner = GetMainWindow() ? GetMainWindow() : this;
    inner->Bind(wxEVT_KEY_DOWN, &eImportTreeView::onKeyDown, this);
    inner->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        if (GetSelectedItemsCount() == 0 && !m_tree.topNodes().empty())
            Select(itemOf(m_tree.topNodes().front()));
        event.Skip();
    });
}

eImportTreeView::~eImportTreeView()
{
    AssociateModel(nullptr);
}

void eImportTreeView::refill()
{
    UnselectAll();
    m_model->Cleared();
    for (const int node : m_tree.topNodes())
        if (m_tree.nodes()[static_cast<size_t>(node)].isGroup)
            Expand(itemOf(node));
}

void eImportTreeView::refreshChecks()
{
    // The native view repaints a row only when it is told that the row changed.
    wxDataViewItemArray items;
    items.reserve(m_tree.nodes().size());
    for (size_t node = 0; node < m_tree.nodes().size(); ++node)
        items.push_back(itemOf(static_cast<int>(node)));
    m_model->ItemsChanged(items);
}

int eImportTreeView::fitColumnsToTexts(int widestColumn)
{
    // Beside the text: the expander, the indent of a frame's rows and the check box in the first column, a warning's
    // icon in the others, and the cell's padding.
    const int firstColumnRoom = FromDIP(80);
    const int otherColumnRoom = eIconLibrary::iconSize + FromDIP(16);
    const wxFont bold = GetFont().Bold();
    int total = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + FromDIP(4);
    for (unsigned column = 0; column < GetColumnCount(); ++column)
    {
        int widest = GetTextExtent(GetColumn(column)->GetTitle()).x;
        for (const eImportTreeInput& input : m_tree.inputs())
        {
            widest = std::max(widest, GetTextExtent(input.texts.at(column)).x);
            if (column == 0)
            {
                int group = 0;
                GetTextExtent(input.groupLabel, &group, nullptr, nullptr, nullptr, &bold);
                widest = std::max(widest, group);
            }
        }
        wxDataViewColumn* shown = GetColumn(column);
        const int width =
            std::min(std::max(shown->GetWidth(), widest + (column == 0 ? firstColumnRoom : otherColumnRoom)),
                     std::max(widestColumn, shown->GetWidth()));
        if (width != shown->GetWidth())
            shown->SetWidth(width);
        total += width;
    }
    return total;
}

int eImportTreeView::nodeOf(const wxDataViewItem& item) const
{
    return item.IsOk() ? eImportTreeModel::node(item) : -1;
}

wxDataViewItem eImportTreeView::itemOf(int node) const
{
    return wxDataViewItem{idOf(node)};
}

std::vector<int> eImportTreeView::selectedNodes() const
{
    wxDataViewItemArray items;
    GetSelections(items);
    std::vector<int> nodes;
    for (const wxDataViewItem& item : items)
        nodes.push_back(nodeOf(item));
    std::ranges::sort(nodes);
    return nodes;
}

void eImportTreeView::onKeyDown(wxKeyEvent& event)
{
    debugTrace("event.GetKeyCode()=%i, ctrl=%i\n", event.GetKeyCode(), event.ControlDown() ? 1 : 0);
    if (event.GetKeyCode() == WXK_SPACE && !event.HasAnyModifiers())
    {
        const std::vector<int> nodes = selectedNodes();
        if (!nodes.empty())
        {
            m_tree.toggle(nodes);
            refreshChecks();
            if (onChecked)
                onChecked();
        }
        return;
    }
    if (event.GetKeyCode() == 'C' && event.ControlDown())
    {
        copyToClipboard();
        return;
    }
    event.Skip();
}

void eImportTreeView::copyToClipboard()
{
    debugTrace("Collect\n");
    const wxString text = copyText ? copyText() : m_tree.shownNamesText(naturalLessNoCase);
    if (!wxTheClipboard->Open())
    {
        showMessageBox("Failed to copy text to Clipboard.", wxOK | wxICON_WARNING);
        return;
    }
    wxTheClipboard->SetData(new wxTextDataObject{text});
    wxTheClipboard->Close();
}
