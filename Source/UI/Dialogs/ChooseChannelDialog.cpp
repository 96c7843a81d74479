#include "UI/Dialogs/ChooseChannelDialog.h"

#include "Common/Text.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/settings.h>

namespace
{
// The toolkit's name for the window of the headings.
constexpr const char* headingsWindowName = "wxlistctrlcolumntitles";

wxString tipOf(const eChannelChoice& choice)
{
    return choice.name.empty() ? choice.label : choice.label + "\n" + choice.name;
}
}

class eChooseChannelDialog::List : public wxListView
{
public:
    List(wxWindow* parent, bool multiple)
        : wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | (multiple ? 0 : wxLC_SINGLE_SEL))
    {
        applyThemeColours(this);
        AppendColumn("Channel", wxLIST_FORMAT_LEFT, dpiScaleX(leastLabelWidth));
        AppendColumn("Unit", wxLIST_FORMAT_LEFT, dpiScaleX(unitWidth));
        AppendColumn("Name", wxLIST_FORMAT_LEFT, dpiScaleX(leastNameWidth));
        // The rows are a child window of their own, beside that of the headings.
        for (wxWindow* child : GetChildren())
            child->Bind(wxEVT_MOTION, &List::OnMotion, this);
    }

    // Wide enough for the longest label and name of all that may be listed, as far as the screen allows. Returns the
    // width that the list needs.
    int fitColumns(const std::vector<eChannelChoice>& all, int mostWidth)
    {
        int label = dpiScaleX(leastLabelWidth), name = dpiScaleX(leastNameWidth);
        for (const eChannelChoice& choice : all)
        {
            label = std::max(label, GetTextExtent(choice.label).x);
            name = std::max(name, GetTextExtent(choice.name).x);
        }
        const int padding = dpiScaleX(columnPadding);
        const int room = mostWidth - dpiScaleX(unitWidth) - 4 * padding;
        label += padding;
        name += padding;
        // A label tells channels apart better than a name: the name gives way first.
        name = std::clamp(room - label, dpiScaleX(leastNameWidth), name);
        label = std::clamp(room - name, dpiScaleX(leastLabelWidth), label);
        SetColumnWidth(0, label);
        SetColumnWidth(2, name);
        return label + dpiScaleX(unitWidth) + name + 2 * padding;
    }

    wxString OnGetItemText(long row, long column) const override
    {
        return column == 0 ? choices[row].label : column == 1 ? choices[row].unit : choices[row].name;
    }

    std::vector<eChannelChoice> choices;

private:
    static constexpr int leastLabelWidth = 340;
    static constexpr int unitWidth = 60;
    static constexpr int leastNameWidth = 290;
    static constexpr int columnPadding = 16;

    // A label or name that its column cuts short is read in full from the tool tip.
    void OnMotion(wxMouseEvent& event)
    {
        event.Skip();
        auto* window = static_cast<wxWindow*>(event.GetEventObject());
        if (window->GetName() == headingsWindowName)
            return;
        int flags = 0;
        const long row = HitTest(event.GetPosition(), flags);
        const wxString tip = row >= 0 && row < std::ssize(choices) ? tipOf(choices[row]) : wxString{};
        if (window->GetToolTipText() != tip)
            window->SetToolTip(tip);
    }
};

uint32_t eChooseChannelDialog::chooseChannel(wxWindow* parent, uint32_t current, const wxString& currentText,
                                             unsigned firstId, unsigned lastId, bool offerConstants)
{
    eChooseChannelDialog dialog(parent, {firstId, lastId, offerConstants}, false);
    const std::vector<eChannelChoice>& choices = dialog.m_list->choices;
    const auto found = std::ranges::find(choices, current, &eChannelChoice::reference);
    if (current == channelRef::undefined || current == channelRef::deleted || current == channelRef::none)
        dialog.m_text->SetValue(currentText);
    else if (channelRef::isConstant(current) && offerConstants)
        dialog.m_text->SetValue(channelRefToName(current));
    else if (found != choices.end())
    {
        // The list can scroll only once it has its size.
        dialog.CallAfter([&dialog, row = found - choices.begin()] {
            selectListItem(dialog.m_list, row, true);
            dialog.updateOkButton();
        });
    }
    dialog.m_text->SelectAll();
    return showModalPaused(dialog) == wxID_OK ? dialog.selection().front() : channelRef::none;
}

bool eChooseChannelDialog::chooseChannels(wxWindow* parent, std::vector<uint32_t>& chosen, unsigned firstId,
                                          unsigned lastId)
{
    eChooseChannelDialog dialog(parent, {firstId, lastId, false}, true);
    if (showModalPaused(dialog) != wxID_OK)
        return false;
    chosen = dialog.selection();
    return true;
}

eChooseChannelDialog::eChooseChannelDialog(wxWindow* parent, eChannelFilter filter, bool multiple)
    : wxDialog(parent ? parent : defaultDialogParent(), wxID_ANY, multiple ? "Select channels" : "Select channel",
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_filter(std::move(filter)), m_text(new wxTextCtrl(this, wxID_ANY)), m_list(new List(this, multiple))
{
    auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
    filterRow->Add(new wxStaticText(this, wxID_ANY, "Filter:"), wxSizerFlags().CentreVertical().Border(wxRIGHT));
    filterRow->Add(m_text, wxSizerFlags(1));
    m_text->SetToolTip("Shows the channels that hold all the words. A comma separates alternatives.");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(filterRow, wxSizerFlags().Expand().DoubleBorder());
    sizer->Add(m_list, wxSizerFlags(1).Expand().DoubleBorder(wxLEFT | wxRIGHT));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().DoubleBorder(wxTOP | wxBOTTOM));
    SetSizer(sizer);

    // Several channels share long beginnings, so the columns take the longest label that can be listed.
    const int margins = 2 * wxSizerFlags::GetDefaultBorder() * 2 + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
    const int listWidth = m_list->fitColumns(m_filter.apply({}), getWorkAreaLimit().x - margins);
    SetClientSize(dpiUnscaleX(listWidth + margins), designedHeight);
    scaleDialogLayout(this);

    m_text->Bind(wxEVT_TEXT, [this](wxEvent&) { applyFilter(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxEvent&) { accept(); });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxEvent&) { updateOkButton(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxEvent&) { updateOkButton(); });
    Bind(
        wxEVT_BUTTON, [this](wxEvent&) { accept(); }, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, &eChooseChannelDialog::OnCharHook, this);
    applyFilter();
    m_text->SetFocus();
}

void eChooseChannelDialog::applyFilter()
{
    selectListItem(m_list, -1, false);
    m_list->choices = m_filter.apply(m_text->GetValue());
    // Clearing a channel is for a field that holds one; a list of channels gains nothing by an empty entry.
    if (!m_list->HasFlag(wxLC_SINGLE_SEL))
        std::erase_if(m_list->choices, [](const auto& each) { return each.reference == channelRef::undefined; });
    m_list->SetItemCount(std::ssize(m_list->choices));
    m_list->Refresh();

    // Nothing is chosen before something is typed. Then a name typed in full is the one meant, wherever it sorts;
    // otherwise the first that matches.
    const wxString typed = trimmed(m_text->GetValue());
    if (!typed.empty())
    {
        const auto exact = std::ranges::find_if(
            m_list->choices, [&typed](const auto& each) { return each.name.IsSameAs(typed, false); });
        selectListItem(m_list, exact == m_list->choices.end() ? 0 : exact - m_list->choices.begin(), true);
    }
    updateOkButton();
}

void eChooseChannelDialog::updateOkButton()
{
    FindWindow(wxID_OK)->Enable(m_list->GetSelectedItemCount() > 0);
}

std::vector<uint32_t> eChooseChannelDialog::selection() const
{
    std::vector<uint32_t> references;
    for (long row = m_list->GetFirstSelected(); row >= 0; row = m_list->GetNextSelected(row))
        references.push_back(m_list->choices[row].reference);
    return references;
}

void eChooseChannelDialog::accept()
{
    if (!selection().empty())
        EndModal(wxID_OK);
}

// The list is steered from the filter field, so that the hands can stay where they are.
void eChooseChannelDialog::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    const int page = m_list->GetCountPerPage();
    const int step = key == WXK_DOWN       ? 1
                     : key == WXK_UP       ? -1
                     : key == WXK_PAGEDOWN ? page
                     : key == WXK_PAGEUP   ? -page
                                           : 0;
    if (!m_text->HasFocus())
        event.Skip();
    else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        accept();
    else if (step == 0 || m_list->choices.empty())
        event.Skip();
    else
    {
        const long row = std::clamp<long>(m_list->GetFocusedItem() + step, 0, m_list->GetItemCount() - 1);
        if (!event.ShiftDown() || m_list->HasFlag(wxLC_SINGLE_SEL))
            selectListItem(m_list, -1, false);
        m_list->Select(row);
        m_list->Focus(row);
        updateOkButton();
    }
}
