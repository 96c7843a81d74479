/*
 * The rows, the preview and the button record are kept in agreement here, with the record as the
 * one source of truth. The base class fills the grid, and the constructor adds the preview under
 * it. After a change, applyColours reads the raw fields, lets keypad::buttonRowsOf decide what
 * fits the button type, and writes the corrected state numbers back to record and grid. A picked
 * image takes its own path: record first, then preview, then row. Nothing is undone in this class,
 * so whoever opens the dialog must hold a copy of the record for a cancel.
 */
#include "UI/Keypads/KeyboardButtonDialog.h"

#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/KeyboardAdapter.h"
#include "Model/Image/MapItem.h"
#include "Model/Keypads/ButtonRows.h"
#include "UI/Keypads/KeyImageDialog.h"
#include "UI/Keypads/KeyPalette.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace
{
constexpr int previewBorder = 5;
const wxSize designedClientSize{360, 500};

// The choices of an enumeration row beyond the first `count`.
void trimChoices(wxPGProperty* row, std::optional<size_t> count)
{
    // No count means no limit. Deleting at index `count` removes the first surplus choice and
    // moves the next one into its place: with 7 choices and a count of 4, index 4 goes three
    // times. Removed choices do not come back while the dialog lives.
    if (!row || !count)
        return;
    while (row->GetChoices().GetCount() > *count)
        row->DeleteChoice(static_cast<int>(*count));
}
} // namespace

eCanbusKeyboardButtonDialog::eCanbusKeyboardButtonDialog(wxWindow* parent, eCanbusKeyboardAdapter& adapter,
                                                         const eStructDef& buttonStruct, int keyboardIndex,
                                                         int buttonIndex, eItemAddress location, const wxString& title,
                                                         eCanbusKeyboardPalette& palette, uint8_t keyboardType)
    : eVariablesDialog{parent, buttonStruct, location, title}, m_adapter{adapter}, m_buttonIndex{buttonIndex},
      m_keyboardIndex{keyboardIndex}, m_keyboardType{keyboardType}, m_location{location}, m_palette{palette}
{
    // The rows must exist before applyColours looks them up, since a row that is not found is
    // passed over.
    fillProperties();
    applyColours();

    auto* preview = new wxStaticBoxSizer{wxVERTICAL, this};
    m_previewButton = new wxBitmapButton{preview->GetStaticBox(), previewId,     wxBitmap{},
                                         wxDefaultPosition,       wxDefaultSize, wxBU_AUTODRAW};
    m_previewLabel =
        new wxStaticText{preview->GetStaticBox(), wxID_ANY,      {},
                         wxDefaultPosition,       wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE};
    // The label does not resize with its text, so room for twelve wide letters is set aside here.
    m_previewLabel->SetMinSize({m_previewLabel->GetTextExtent("WWWWWWWWWWWW").x, -1});
    preview->Add(m_previewButton, wxSizerFlags().CenterHorizontal().Border(wxALL, previewBorder));
    preview->Add(m_previewLabel, wxSizerFlags().CenterHorizontal().Border(wxLEFT | wxRIGHT, previewBorder));
    // Below the rows, above the line over OK and Cancel.
    size_t gridItem = 0;
    // Finds the grid's place among the sizer items. With the grid at item 0, the preview becomes
    // item 1 and what followed moves down.
    while (gridItem < GetSizer()->GetItemCount() && GetSizer()->GetItem(gridItem)->GetWindow() != grid())
        ++gridItem;
    GetSizer()->Insert(gridItem + 1, preview, wxSizerFlags().CenterHorizontal());
    refreshPreview();

    m_previewButton->Bind(wxEVT_CHAR_HOOK, &eCanbusKeyboardButtonDialog::onPreviewCharHook, this);
    m_previewButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onChooseImage(); });
    // The preview was created after the base's controls and would come last in the tab order; this
    // puts it straight after the grid.
    preview->GetStaticBox()->MoveAfterInTabOrder(grid());

    // The rows as high as the base made them, and the image under them, within the screen.
    const int rowsHeight = GetClientSize().y;
    // The greater of the designed and the needed height wins. At scale 1, rows of 600 and a
    // preview of 110 need 600 + 110 + 2 * 5 = 720, which beats the designed 500.
    setClampedSizeCentred(this, std::max(dpiScaleX(designedClientSize.x), GetSizer()->GetMinSize().x),
                          std::max(static_cast<int>(designedClientSize.y * uiScale),
                                   rowsHeight + preview->GetMinSize().y + 2 * previewBorder));
}

uint8_t* eCanbusKeyboardButtonDialog::record() const
{
    return getValuePointer(m_location);
}

// A field that the structure does not have reads as 0.
int32_t eCanbusKeyboardButtonDialog::raw(const eMapItem* field) const
{
    return field ? field->getRawValue(record()) : 0;
}

wxPGProperty* eCanbusKeyboardButtonDialog::rowOf(const eMapItem* field) const
{
    return field ? findRow(*field) : nullptr;
}

// The record is written even when the field has no row. Setting a property's value from code sends
// no change event, so applyColours can call this without starting itself again.
void eCanbusKeyboardButtonDialog::write(const eMapItem* field, wxPGProperty* row, int32_t value)
{
    if (!field)
        return;
    field->setRawValue(record(), value);
    if (row)
        row->SetValue(wxVariant{long{value}});
}

void eCanbusKeyboardButtonDialog::applyColours()
{
    const eCanbusKeyboardAdapter::eButtonFields& f = m_adapter.buttonFields();
    const auto show = [this](wxPGProperty* row, bool shown) {
        if (row)
            grid()->HideProperty(row, !shown);
    };
    // All inputs are read before anything is written, so the rows are worked out from one
    // consistent state of the record.
    const auto t = static_cast<uint8_t>(raw(f.buttonType));
    const keypad::eButtonRows rows =
        keypad::buttonRowsOf(t, static_cast<uint8_t>(raw(f.firstState)), static_cast<uint8_t>(raw(f.lastState)),
                             static_cast<uint8_t>(raw(f.defaultState)), raw(f.setValueOperation), m_keyboardType);

    for (const eMapItem* colour : f.color)
        trimChoices(rowOf(colour), rows.colourChoices);
    trimChoices(rowOf(f.buttonType), rows.buttonTypeChoices);

    wxPGProperty* first = rowOf(f.firstState);
    wxPGProperty* last = rowOf(f.lastState);
    wxPGProperty* byDefault = rowOf(f.defaultState);
    show(first, rows.showFirstState);
    show(last, rows.showLastState);
    show(byDefault, rows.showDefaultState);

    // The state numbers are written whether or not their rows are shown, so a hidden row still
    // leaves a fitting value in the record.
    write(f.firstState, first, rows.firstState);
    if (first)
        grid()->SetPropertyReadOnly(first, rows.firstStateReadOnly);
    write(f.lastState, last, rows.lastState);
    if (last)
    {
        // The limits depend on the button type and the other states, so they are set again on each
        // pass.
        last->SetAttribute(wxPG_ATTR_MIN, rows.lastStateMin);
        last->SetAttribute(wxPG_ATTR_MAX, rows.lastStateMax);
    }
    write(f.defaultState, byDefault, rows.defaultState);
    if (byDefault)
    {
        byDefault->SetAttribute(wxPG_ATTR_MIN, rows.defaultStateMin);
        byDefault->SetAttribute(wxPG_ATTR_MAX, rows.defaultStateMax);
    }

    for (size_t i = 0; i < keypad::stateRowCount; ++i)
    {
        wxPGProperty* colour = rowOf(f.color[i]);
        wxPGProperty* channel = rowOf(f.setChannel[i]);
        show(colour, rows.showColour[i]);
        show(channel, rows.showSetChannel[i]);
        if (colour)
            grid()->SetPropertyLabel(colour, rows.colourLabels[i]);
        if (channel)
            grid()->SetPropertyLabel(channel, rows.setChannelLabels[i]);
    }
    show(rowOf(f.setValueOperation), rows.showValueOperation);
    for (size_t i = 0; i < keypad::valueChannelRowCount; ++i)
    {
        wxPGProperty* channel = rowOf(f.setValueChannel[i]);
        show(channel, rows.showValueChannel[i]);
        // Without a set of labels the rows keep the ones they have.
        if (channel && rows.valueChannelLabels)
            grid()->SetPropertyLabel(channel, (*rows.valueChannelLabels)[i]);
    }
    grid()->Refresh();
}

bool eCanbusKeyboardButtonDialog::onOk()
{
    // A value still being typed in a cell is not in the record yet. It is committed first, so that
    // the name check below sees it; a refused value keeps the dialog open.
    if (!grid()->CommitChangesFromEditor())
        return false;
    const eMapItem* name = m_adapter.buttonFields().name;
    const wxString text = name ? name->getStringValue(record()) : wxString{};
    // Buttons are numbered through over the keyboards: button 3 of keyboard 1 is
    // buttonsPerKeyboard + 3.
    const int subIndex = m_keyboardIndex * eCanbusKeyboardAdapter::buttonsPerKeyboard + m_buttonIndex;
    if (!theAdapterRegistry->checkChannelName(&m_adapter, m_keyboardIndex, text, subIndex, true))
        return false;
    return eVariablesDialog::onOk();
}

void eCanbusKeyboardButtonDialog::onChooseImage()
{
    const eMapItem* image = m_adapter.buttonFields().image;
    eCanbusKeyboardButtonImageDialog chooser{this, m_palette, static_cast<uint16_t>(raw(image))};
    if (showModalPaused(chooser) != wxID_OK || !image)
        return;
    // The record goes first, because both the preview and the row read the code back from it.
    image->setRawValue(record(), chooser.getSelectedCode());
    refreshPreview();
    if (wxPGProperty* row = rowOf(image))
        row->SetValue(wxVariant{long{raw(image)}});
}

void eCanbusKeyboardButtonDialog::refreshPreview()
{
    setButtonPreview(m_palette, m_previewButton, m_previewLabel,
                     static_cast<uint16_t>(raw(m_adapter.buttonFields().image)));
    Layout();
}

void eCanbusKeyboardButtonDialog::onPreviewCharHook(wxKeyEvent& event)
{
    // Ctrl+Enter on the image button acts as OK. A plain Enter is skipped on to the normal
    // handling, as is any other key.
    if ((event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) && event.ControlDown())
    {
        wxCommandEvent ok{wxEVT_BUTTON, wxID_OK};
        ok.SetEventObject(this);
        ProcessWindowEvent(ok);
        return;
    }
    event.Skip();
}
