#include "UI/CanFiles/ImportTreeView.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Platform/Clock.h"
#include "Platform/NativeCheckBox.h"
#include "Platform/NativeList.h"
#include "UI/wx/IconLibrary.h"

#include <wx/clipbrd.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/timer.h>

#include <map>
#include <tuple>

// The check box, icon and text of the first column, as the toolkit's renderer draws them. The check box is a picture
// of the desktop's, made once for each state and scale: the toolkit's renderer loads the theme's icon again for every
// box, some 3 ms each, so that a page of ticked rows took 60 to 90 ms to repaint.
class eCheckTextRenderer : public wxDataViewCheckIconTextRenderer
{
public:
    bool SetValue(const wxVariant& value) override
    {
        m_value << value;
        return wxDataViewCheckIconTextRenderer::SetValue(value);
    }

    bool Render(wxRect cell, wxDC* dc, int state) override
    {
        const wxBitmap& box = checkBox(m_value.GetCheckedState(), (state & wxDATAVIEW_CELL_PRELIT) != 0, *dc);
        const wxSize boxSize = box.GetLogicalSize();
        dc->DrawBitmap(box, cell.x, cell.y + (cell.height - boxSize.y) / 2, true);
        int x = boxSize.x + checkToIcon;
        if (const wxBitmapBundle& icon = m_value.GetBitmapBundle(); icon.IsOk())
        {
            const wxBitmap picture = icon.GetBitmapFor(GetView());
            const wxSize iconSize = picture.GetLogicalSize();
            dc->DrawBitmap(picture, cell.x + x, cell.y + (cell.height - iconSize.y) / 2, true);
            x += iconSize.x + iconToText;
        }
        RenderText(m_value.GetText(), x, cell, dc, state);
        return true;
    }

    // After the theme changed: the boxes are drawn anew.
    void forgetPictures() { m_boxes.clear(); }

private:
    // The toolkit's margins between the check box, the icon and the text, in pixels.
    static constexpr int checkToIcon = 3;
    static constexpr int iconToText = 4;

    const wxBitmap& checkBox(wxCheckBoxState checked, bool current, const wxDC& target)
    {
        const double scale = target.GetContentScaleFactor();
        const auto key = std::tuple{static_cast<int>(checked), current, scale};
        if (const auto known = m_boxes.find(key); known != m_boxes.end())
            return known->second;
        const eNativeCheck native = checked == wxCHK_CHECKED        ? eNativeCheck::checked
                                    : checked == wxCHK_UNDETERMINED ? eNativeCheck::undetermined
                                                                    : eNativeCheck::unchecked;
        wxBitmap box =
            nativeCheckBoxPicture(wxRendererNative::Get().GetCheckBoxSize(GetView()), scale, native, current);
        return m_boxes.emplace(key, std::move(box)).first->second;
    }

    wxDataViewCheckIconText m_value;
    std::map<std::tuple<int, bool, double>, wxBitmap> m_boxes; // By state, whether under the mouse, and scale.
};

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

// The tree's nodes as the rows of a list, each frame followed by its rows, which the blank icon before them indents.
// A list, because the native view finds an item of a tree by walking its parent's children: with thousands of frames
// a refill would take seconds. Row r is the item of id r + 1.
class eImportTreeModel : public wxDataViewVirtualListModel
{
public:
    eImportTreeModel(eImportTree& tree, eImportTreeView& view) : m_tree{tree}, m_view{view}
    {
        m_warning = theIconLibrary->getBundle("warning");
        wxImage blank{eIconLibrary::iconSize, eIconLibrary::iconSize};
        blank.InitAlpha();
        std::fill_n(blank.GetAlpha(), eIconLibrary::iconSize * eIconLibrary::iconSize, 0);
        m_indent = wxBitmapBundle::FromBitmap(wxBitmap{blank});
        m_filling.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { addRows(); });
    }

    // After the tree was rebuilt. The native view takes the first rows at once and the others a slice an event, so
    // that a list of thousands of rows keeps the window answering while it fills: it takes some 0.25 us a row.
    void rebuild()
    {
        m_nodes.clear();
        m_rows.assign(m_tree.nodes().size(), -1);
        for (const int top : m_tree.topNodes())
        {
            m_nodes.push_back(top);
            for (const int child : m_tree.childrenOf(top))
                m_nodes.push_back(child);
        }
        for (size_t row = 0; row < m_nodes.size(); ++row)
            m_rows[static_cast<size_t>(m_nodes[row])] = static_cast<int>(row);
        Reset(static_cast<unsigned>(std::min(m_nodes.size(), rowsAtOnce)));
        if (GetCount() < m_nodes.size())
            m_filling.StartOnce(1);
    }

    int node(const wxDataViewItem& item) const
    {
        const unsigned row = GetRow(item);
        return item.IsOk() && row < m_nodes.size() ? m_nodes[row] : -1;
    }
    wxDataViewItem item(int node) const
    {
        return node >= 0 && static_cast<size_t>(node) < m_rows.size() && m_rows[static_cast<size_t>(node)] >= 0
                   ? GetItem(static_cast<unsigned>(m_rows[static_cast<size_t>(node)]))
                   : wxDataViewItem{};
    }

    unsigned int GetColumnCount() const override { return importTreeColumns; }
    wxString GetColumnType(unsigned int column) const override
    {
        return column == 0 ? "wxDataViewCheckIconText" : "wxDataViewIconText";
    }

    void GetValueByRow(wxVariant& value, unsigned row, unsigned int column) const override
    {
        const int n = m_nodes.at(row);
        const eImportTreeNode& treeNode = m_tree.nodes().at(static_cast<size_t>(n));
        if (treeNode.isGroup)
        {
            if (column == 0)
                value << wxDataViewCheckIconText{m_tree.labelOf(n), {}, checkBoxState(n)};
            else
                value << wxDataViewIconText{};
            return;
        }
        const size_t input = m_tree.shownInputIndex(n);
        if (column == 0)
            value << wxDataViewCheckIconText{m_tree.text(input, 0), treeNode.parent >= 0 ? m_indent : wxBitmapBundle{},
                                             checkBoxState(n)};
        else
            value << wxDataViewIconText{m_tree.text(input, column),
                                        m_tree.inputs()[input].warnings.at(column) ? m_warning : wxBitmapBundle{}};
    }

    bool SetValueByRow(const wxVariant& value, unsigned row, unsigned int column) override
    {
        if (column != 0 || row >= m_nodes.size())
            return false;
        wxDataViewCheckIconText checked;
        checked << value;
        m_tree.setChecked(m_nodes[row], checked.GetCheckedState() == wxCHK_CHECKED);
        m_view.CallAfter([view = &m_view] {
            view->refreshChecks();
            if (view->onChecked)
                view->onChecked();
        });
        return true;
    }

    bool GetAttrByRow(unsigned row, unsigned int, wxDataViewItemAttr& attr) const override
    {
        if (!m_tree.nodes().at(static_cast<size_t>(m_nodes.at(row))).isGroup)
            return false;
        attr.SetBold(true);
        return true;
    }

private:
    static constexpr size_t rowsAtOnce = 20000;
    static constexpr int rowsASlice = 256;
    static constexpr double sliceSeconds = 0.01;

    void addRows()
    {
        const uint64_t start = getPerfCounter();
        while (GetCount() < m_nodes.size() && getElapsedSeconds(start) < sliceSeconds)
            for (int row = 0; row < rowsASlice && GetCount() < m_nodes.size(); ++row)
                RowAppended();
        // A timer rather than an event: the desktop's messages, which wait while events are handled, come between.
        if (GetCount() < m_nodes.size())
            m_filling.StartOnce(1);
    }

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
    wxBitmapBundle m_indent;
    std::vector<int> m_nodes; // Of each row, also of those that the native view has not taken yet.
    std::vector<int> m_rows;  // Of each node; -1 for none.
    wxTimer m_filling;        // Gives the native view its next slice of rows.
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
            auto* renderer = new eCheckTextRenderer{};
            renderer->Allow3rdStateForUser(false);
            Bind(wxEVT_SYS_COLOUR_CHANGED, [renderer](wxSysColourChangedEvent& event) {
                renderer->forgetPictures();
                event.Skip();
            });
            AppendColumn(new wxDataViewColumn{columns[c].heading, renderer, 0, width, wxALIGN_LEFT, flags});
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
    // At once, rather than told of each row that goes.
    forgetRows(*this);
    AssociateModel(nullptr);
}

void eImportTreeView::refill()
{
    UnselectAll();
    m_model->rebuild();
}

void eImportTreeView::refreshChecks()
{
    // The native view asks for the values of the rows that it paints, each time it paints them.
    repaintRows(*this);
}

int eImportTreeView::fitColumnsToTexts(int widestColumn)
{
    // Beside the text: the check box and the indent of a frame's rows in the first column, a warning's
    // icon in the others, and the cell's padding.
    const int firstColumnRoom = FromDIP(80);
    const int otherColumnRoom = eIconLibrary::iconSize + FromDIP(16);
    const wxFont bold = GetFont().Bold();
    int total = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) + FromDIP(4);
    for (unsigned column = 0; column < GetColumnCount(); ++column)
    {
        int widest = GetTextExtent(GetColumn(column)->GetTitle()).x;
        for (const size_t input : m_tree.longestInputs(static_cast<int>(column)))
            widest = std::max(widest, GetTextExtent(m_tree.text(input, column)).x);
        if (column == 0)
            for (const size_t input : m_tree.longestInputs(-1))
            {
                int group = 0;
                GetTextExtent(m_tree.inputs()[input].groupLabel, &group, nullptr, nullptr, nullptr, &bold);
                widest = std::max(widest, group);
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
    return m_model->node(item);
}

wxDataViewItem eImportTreeView::itemOf(int node) const
{
    return m_model->item(node);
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
