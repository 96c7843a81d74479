#include "UI/Dialogs/ChooseChannelDialog.h"

#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

class eChooseChannelDialog::List : public wxListView
{
public:
    List(wxWindow* parent, bool multiple)
        : wxListView(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | (multiple ? 0 : wxLC_SINGLE_SEL))
    {
        applyThemeColours(this);
        AppendColumn("Channel", wxLIST_FORMAT_LEFT, dpiScaleX(340));
        AppendColumn("Unit", wxLIST_FORMAT_LEFT, dpiScaleX(60));
        AppendColumn("Name", wxLIST_FORMAT_LEFT, dpiScaleX(290));
    }

    wxString OnGetItemText(long row, long column) const override
    {
        return column == 0 ? choices[row].label : column == 1 ? choices[row].unit : choices[row].name;
    }

    std::vector<eChannelChoice> choices;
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
        dialog.CallAfter([&dialog, row = found - choices.begin()] { selectListItem(dialog.m_list, row, true); });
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
               wxDefaultPosition, {730, 600}, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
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
    scaleDialogLayout(this);

    m_text->Bind(wxEVT_TEXT, [this](wxEvent&) { applyFilter(); });
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxEvent&) { accept(); });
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
    m_list->SetItemCount(std::ssize(m_list->choices));
    m_list->Refresh();

    // A name typed in full is the one meant, wherever it sorts.
    const auto exact = std::ranges::find_if(
        m_list->choices, [typed = m_text->GetValue()](const auto& each) { return each.name.IsSameAs(typed, false); });
    selectListItem(m_list, exact == m_list->choices.end() ? 0 : exact - m_list->choices.begin(), true);
    FindWindow(wxID_OK)->Enable(!m_list->choices.empty());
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
    }
}
