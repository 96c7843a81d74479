/*
 * Builds the window of the keypad editor from wxWidgets controls and sizers and connects its
 * events, but holds no keypad data. The constructor passes one vertical sizer through four
 * builders, then binds the events. The controls that the editor fills and reads stay in protected
 * members. The handlers are virtual, so a bound event reaches the override of the derived class
 * where there is one. The destructor takes the key cells and the child windows down while the
 * members and handlers here still exist.
 */
#include "UI/Keypads/KeyboardDialogBase.h"

#include "UI/Keypads/KeyCells.h"
#include "UI/wx/ScrolledBody.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// The size that the dialog is made at.
const wxSize designedSize{784, 678};
constexpr int border = 5;
constexpr int cellWidth = 185;
constexpr int keyAreaScrollStep = 10;
constexpr int keyRowGap = 6;
constexpr int nameWidth = 106;
constexpr int maxNameLength = 30;
const wxSize speedInfoSize{25, 23};

// Puts `control` at the end of `row`, centred on it.
template <class Control>
Control* place(wxSizer* row, Control* control)
{
    // Only a right border: the gap between two controls in a row comes from the one on the left.
    // Returning the control lets callers create, add and store it in one expression with its own
    // type.
    row->Add(control, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    return control;
}

// The items go in before the width is measured, so that the best size covers the longest of them.
// `width` is only a floor, and -1 leaves the height to the control. The size choice is made with
// an empty list, so items added to it later do not count here.
wxChoice* addChoice(wxWindow* parent, wxSizer* row, std::initializer_list<const char*> items, int width)
{
    auto* control = new wxChoice{parent, wxID_ANY};
    for (const char* item : items)
        control->Append(item);
    control->SetMinSize({std::max(width, control->GetBestSize().x), -1});
    return place(row, control);
}

// Starts at `minimum`. Without wxTE_PROCESS_ENTER the control would not send the wxEVT_TEXT_ENTER
// that bindControls() listens for.
wxSpinCtrl* addSpin(wxWindow* parent, wxSizer* row, int minimum, int maximum, int width)
{
    auto* control = new wxSpinCtrl{
        parent,  wxID_ANY, {},     wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER,
        minimum, maximum,  minimum};
    // GTK draws a spin control's buttons inside it: narrower than its best size, it has no room for digits.
    control->SetMinSize({std::max(width, control->GetBestSize().x), -1});
    return place(row, control);
}

// No bottom border: the space below a row is the top border of whatever is added next.
wxSizer* addRow(wxSizer* top)
{
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    top->Add(row, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, border));
    return row;
}

void addSeparator(wxWindow* parent, wxSizer* top)
{
    top->Add(new wxStaticLine{parent}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
}
} // namespace

// The style has no wxRESIZE_BORDER, so the user cannot drag the dialog to another size. The order
// of the builders is both the order on the screen and the Tab order, which follows the creation of
// the controls. Binding comes last, as it needs the controls that the builders store.
eCanbusKeyboardDialogBase::eCanbusKeyboardDialogBase(wxWindow* parent, const wxString& title)
    : eFormDialog{parent, title, designedSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    auto* top = new wxBoxSizer{wxVERTICAL};
    buildDeviceRows(top);
    buildKeyArea(top);
    buildExportBox(top);
    buildButtons(top);
    SetSizer(top);
    bindControls();
}

void eCanbusKeyboardDialogBase::buildDeviceRows(wxSizer* top)
{
    wxSizer* row = addRow(top);
    place(row, formLabel("Name:"));
    m_nameText = new wxTextCtrl{this, wxID_ANY};
    m_nameText->SetMaxLength(maxNameLength);
    m_nameText->SetMinSize({150, -1});
    row->Add(m_nameText, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    addSeparator(this, top);

    row = addRow(top);
    place(row, formLabel("Size:"));
    m_sizeChoice = addChoice(this, row, {}, 150);
    row->AddSpacer(border);
    m_moreSettingsButton = new wxButton{this, moreSettingsId, "More settings..."};
    row->Add(m_moreSettingsButton, wxSizerFlags().CenterVertical());

    row = addRow(top);
    // The "i" stands in a column of its own, so that the row does not move when it is hidden.
    auto* infoColumn = new wxBoxSizer{wxVERTICAL};
    m_speedInfoButton = new wxButton{this, speedInfoId, "i", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT};
    // Red text in both themes: the "i" shows only where the chosen bus speed has a warning, and must catch the eye.
    m_speedInfoButton->SetForegroundColour(*wxRED);
    // Set before the lines below read it back with GetMinSize(). A best width of 18 gives 25, one
    // of 31 stays 31, so a large font does not cut the letter off.
    m_speedInfoButton->SetMinSize({std::max(speedInfoSize.x, m_speedInfoButton->GetBestSize().x),
                                   std::max(speedInfoSize.y, m_speedInfoButton->GetBestSize().y)});
    infoColumn->Add(m_speedInfoButton);
    // A spacer of the button's width and no height: a hidden button takes no room in a sizer, but
    // this keeps the column as wide as before.
    infoColumn->Add(m_speedInfoButton->GetMinSize().x, 0);
    row->Add(infoColumn, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    // The label gives up what the column and its border take, so that together they are labelWidth
    // wide. With a button 25 wide, 25 + 5 + (labelWidth - 30) = labelWidth.
    place(row, formLabel("CANbus:", labelWidth - m_speedInfoButton->GetMinSize().x - border));
    m_busChoice = addChoice(this, row, {"CAN1", "CAN2"}, 60);
    row->AddSpacer(20);
    m_nodeIdLabel = place(row, formLabel("CANopen node ID:", 0));
    // 1 to 127 are the node ids that CANopen allows; 0 is not a valid one.
    m_nodeIdSpin = addSpin(this, row, 1, 127, 90);
    m_canIdLabel = place(row, formLabel("  ID (hex):", 0));
    m_canIdText = new wxStaticText{this, wxID_ANY, "0x000"};
    row->Add(m_canIdText, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    // Shares the row with the identifier text; both are created here whichever of them the editor
    // shows.
    m_canIdChoice = addChoice(this, row, {"0x741 (v2.1)", "0x751 (v2.2)"}, 100);
    addSeparator(this, top);
}

void eCanbusKeyboardDialogBase::buildKeyArea(wxSizer* top)
{
    const eKeyArea keyArea = makeKeyArea(this, keyAreaScrollStep, keyRowGap);
    m_keyArea = keyArea.body;
    m_keyGrid = keyArea.grid;
    wxWindow* keys = m_keyArea->content();
    for (size_t k = 0; k < m_cells.size(); ++k)
    {
        eCellControls& cell = m_cells[k];
        // Cell k gets id 1002 + k: cell 5 gets 1007 and cell 19, the last, 1021, just below
        // exportCheckId. A larger cellCount needs the ids after it moved.
        makeKeyCell(keys, cell, firstKeyId + static_cast<int>(k), cellWidth, 0);
        cell.spacer = makeCellText(keys);
        cell.name = makeCellText(keys);
        cell.name->SetFont(cell.name->GetFont().Bold());
        // Measured after the bold font is set, as GetCharHeight() goes by the current font. The
        // fixed minimum keeps a line free for an empty name and stops a long one from widening the
        // cell.
        cell.name->SetMinSize({nameWidth, cell.name->GetCharHeight()});
        cell.type = makeCellText(keys);
        cell.state = makeCellText(keys);
        cell.keyLabel = makeCellText(keys);
        for (wxStaticText* text : {cell.spacer, cell.name, cell.type, cell.state, cell.keyLabel})
            cell.sizer->Add(text, wxSizerFlags().Expand());
    }
    // The only item here with a proportion, so spare height goes to the keys and the other
    // sections keep theirs.
    top->Add(m_keyArea, wxSizerFlags(1).Expand());
    addSeparator(this, top);
}

void eCanbusKeyboardDialogBase::buildExportBox(wxSizer* top)
{
    // The controls inside are children of the static box, not of the dialog, as wxWidgets advises
    // for a wxStaticBoxSizer.
    auto* exportBox = new wxStaticBoxSizer{wxVERTICAL, this};
    wxWindow* box = exportBox->GetStaticBox();
    m_exportCheck = new wxCheckBox{box, exportCheckId, "Export keyboard state and buttons to CAN"};
    // SetValue() on a check box raises no event, so OnExportEnable() is not called for this; the
    // controls it concerns are created enabled, which matches.
    m_exportCheck->SetValue(true);
    exportBox->Add(m_exportCheck, wxSizerFlags().Border(wxALL, border));
    auto* exportRow = new wxBoxSizer{wxHORIZONTAL};
    const auto boxLabel = [&](const wxString& text) {
        exportRow->Add(new wxStaticText{box, wxID_ANY, text},
                       wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT, border));
    };
    boxLabel("CANbus:");
    m_exportBusChoice = addChoice(box, exportRow, {"CAN1", "CAN2"}, 60);
    boxLabel("ID (hex):");
    // 2047 is 0x7FF, the highest identifier of 11 bits.
    m_exportIdSpin = addSpin(box, exportRow, 0, 2047, 70);
    boxLabel("Frequency [Hz]:");
    m_exportFrequencySpin = addSpin(box, exportRow, 1, 100, 60);
    exportRow->AddSpacer(10);
    m_saveCanxButton = new wxButton{box, saveCanxId, "Save .CANX File"};
    // Clear of the box's right edge when the dialog is no wider than its content.
    exportRow->Add(m_saveCanxButton, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    exportBox->Add(exportRow, wxSizerFlags().Border(wxBOTTOM, border));
    top->Add(exportBox, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    addSeparator(this, top);
}

void eCanbusKeyboardDialogBase::buildButtons(wxSizer* top)
{
    auto* buttons = new wxBoxSizer{wxHORIZONTAL};
    m_orderButtonsButton = new wxButton{this, orderButtonsId, "Order Buttons"};
    buttons->Add(m_orderButtonsButton, wxSizerFlags().CenterVertical());
    // Pushes OK and Cancel to the right edge, which works because the row itself is added with
    // Expand() below.
    buttons->AddStretchSpacer();
    // The standard ids bring the stock labels, and wxID_CANCEL also lets Escape press Cancel.
    m_okButton = new wxButton{this, wxID_OK};
    m_cancelButton = new wxButton{this, wxID_CANCEL};
    buttons->Add(m_okButton, wxSizerFlags().Border(wxRIGHT, border));
    buttons->Add(m_cancelButton);
    top->Add(buttons, wxSizerFlags().Expand().Border(wxALL, border));
}

void eCanbusKeyboardDialogBase::bindControls()
{
    using eBase = eCanbusKeyboardDialogBase;
    for (wxChoice* each : {m_sizeChoice, m_busChoice, m_canIdChoice, m_exportBusChoice})
        each->Bind(wxEVT_CHOICE, &eBase::OnChoice, this);
    m_moreSettingsButton->Bind(wxEVT_BUTTON, &eBase::OnMoreSettings, this);
    m_speedInfoButton->Bind(wxEVT_BUTTON, &eBase::OnSpeedInfo, this);
    // The export spin controls share the handlers of the node id, and the name field below shares
    // the text one. An override therefore runs for edits in any of them and cannot take the event
    // as a change of the node id.
    for (wxSpinCtrl* each : {m_nodeIdSpin, m_exportIdSpin, m_exportFrequencySpin})
    {
        each->Bind(wxEVT_SPINCTRL, &eBase::OnNodeIdSpin, this);
        each->Bind(wxEVT_TEXT, &eBase::OnNodeIdText, this);
        each->Bind(wxEVT_TEXT_ENTER, &eBase::OnNodeIdEnter, this);
    }
    // SetValue() on a text control raises wxEVT_TEXT just as typing does, so filling the name from
    // code reaches the handler too; ChangeValue() does not.
    m_nameText->Bind(wxEVT_TEXT, &eBase::OnNodeIdText, this);
    for (const eCellControls& cell : m_cells)
        cell.key->Bind(wxEVT_BUTTON, &eBase::OnKeyButton, this);
    m_exportCheck->Bind(wxEVT_CHECKBOX, &eBase::OnExportEnable, this);
    m_saveCanxButton->Bind(wxEVT_BUTTON, &eBase::OnSaveCanx, this);
    m_orderButtonsButton->Bind(wxEVT_BUTTON, &eBase::OnOrderButtons, this);
    // On the dialog, so that Ctrl+Enter, which presses OK from anywhere in it, is checked as the button is.
    Bind(wxEVT_BUTTON, &eBase::OnOK, this, wxID_OK);
}

eCanbusKeyboardDialogBase::~eCanbusKeyboardDialogBase()
{
    // Must come before DestroyChildren(), since the cells point to controls that are deleted
    // there.
    releaseKeyCells(*m_keyGrid, m_cells);
    // Events that the controls raise while they go reach the handlers of this class, which let them pass.
    DestroyChildren();
}

// Every handler lets the event pass on.
void eCanbusKeyboardDialogBase::OnChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnMoreSettings(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnSpeedInfo(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnNodeIdSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnNodeIdText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnNodeIdEnter(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnKeyButton(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnExportEnable(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnSaveCanx(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnOrderButtons(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusKeyboardDialogBase::OnOK(wxCommandEvent& event)
{
    // Skipping lets the default handling of wxID_OK go on and close the dialog. An override that
    // returns without skipping keeps it open, for example after a failed check.
    event.Skip();
}
