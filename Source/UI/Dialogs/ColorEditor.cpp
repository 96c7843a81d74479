/*
 * Edits a copy of the graph colours and writes it to the settings only when the dialog is
 * confirmed. Each change goes through changeColour, which alters the copy and has showColours
 * rebuild the whole list from it.
 */
#include "UI/Dialogs/ColorEditor.h"

#include "Common/ClientSettings.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"

#include <wx/colordlg.h>

eColorEditor::eColorEditor(wxWindow* parent, int selected, std::function<void()> onChanged)
    : wxDialog(parent ? parent : defaultDialogParent(), wxID_ANY, "Graph colours", wxDefaultPosition, {360, 320}),
      m_colours(theSettings->getGraphColours()), m_onChanged(std::move(onChanged)),
      m_list(new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL))
{
    applyThemeColours(m_list);
    m_list->AppendColumn({}, wxLIST_FORMAT_LEFT, dpiScaleX(200));
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) { changeColour(event.GetIndex()); });
    showColours(selected);

    auto* change = new wxButton(this, wxID_ANY, "C&hange...");
    // Without a selected row the index is negative, which changeColour ignores.
    change->Bind(wxEVT_BUTTON, [this](wxEvent&) { changeColour(getSelectedListItem(m_list)); });

    auto* content = new wxBoxSizer(wxHORIZONTAL);
    content->Add(m_list, wxSizerFlags(1).Expand());
    content->Add(change, wxSizerFlags().DoubleBorder(wxLEFT));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(content, wxSizerFlags(1).Expand().DoubleBorder());
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().DoubleBorder(wxBOTTOM));
    SetSizer(sizer);
    scaleDialogLayout(this);
}

// wxDialog calls this on OK but not on Cancel, so cancelling drops the copy. The settings are
// written before the callback runs, so it can read the new colours.
bool eColorEditor::TransferDataFromWindow()
{
    theSettings->setGraphColours(m_colours);
    if (m_onChanged)
        m_onChanged();
    return true;
}

void eColorEditor::showColours(int selected)
{
    const wxSize swatchSize{40, 18};
    auto* swatches = new wxImageList(swatchSize.x, swatchSize.y);
    m_list->DeleteAllItems();
    // The list control takes ownership of the images, so they are not deleted here.
    m_list->AssignImageList(swatches, wxIMAGE_LIST_SMALL);
    for (const eRgb colour : m_colours)
    {
        wxImage swatch{swatchSize};
        swatch.SetRGB(wxRect{swatchSize}, colour.red, colour.green, colour.blue);
        // Rows and images both start from nothing, so one index serves for both; row 0 reads
        // "Colour 1".
        const int index = swatches->Add(wxBitmap{swatch});
        m_list->InsertItem(index, wxString::Format(" Colour %d", index + 1), index);
    }
    selectListItem(m_list, selected, true);
}

void eColorEditor::changeColour(int index)
{
    if (index < 0)
        return;
    const wxColour chosen = wxGetColourFromUser(this, m_colours[index]);
    // A cancelled colour picker returns an invalid colour, and the old one stays.
    if (chosen.IsOk())
        m_colours[index] = {chosen.Red(), chosen.Green(), chosen.Blue()};
    showColours(index);
}
