#include "UI/Keypads/KeypadEmulatorDialogBase.h"

#include "UI/Keypads/KeyCells.h"

#include "Model/Keypads/KeypadLayout.h"
#include "Model/Keypads/KeypadProtocol.h"
#include "UI/wx/ScrolledBody.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
// The size that the dialog is made at.
const wxSize designedSize{784, 663};
constexpr int border = 5;
constexpr int sizeChoiceWidth = 220;
constexpr int keyAreaScrollStep = 10;
constexpr int keyRowGap = 6;
constexpr int keyBorder = 3;
} // namespace

eKeypadEmulatorDialogBase::eKeypadEmulatorDialogBase(wxWindow* parent)
    : eFormDialog{parent, "Keypad Emulator", designedSize, wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL}
{
    auto* main = new wxBoxSizer{wxVERTICAL};
    main->AddSpacer(FromDIP(20));

    auto* sizeRow = new wxBoxSizer{wxHORIZONTAL};
    m_sizeLabel = formLabel("Size:", FromDIP(labelWidth));
    sizeRow->Add(m_sizeLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
    // Wider than the 150 pixels of a short keypad name: the names of the other makers' keypads are long.
    m_sizeChoice = new wxChoice{this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize{sizeChoiceWidth, -1})};
    sizeRow->Add(m_sizeChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, border);
    sizeRow->AddSpacer(FromDIP(50));
    sizeRow->Add(new wxStaticText{this, wxID_ANY, "Brightness:"}, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT,
                 border);
    m_brightnessValue = new wxStaticText{this, wxID_ANY, "100%"};
    sizeRow->Add(m_brightnessValue, 0, wxALIGN_CENTER_VERTICAL);
    main->Add(sizeRow, 0, wxEXPAND | wxBOTTOM, border);

    auto* idRow = new wxBoxSizer{wxHORIZONTAL};
    m_canIdLabel = formLabel("CAN ID:", FromDIP(labelWidth));
    idRow->Add(m_canIdLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    // GTK draws a spin control's buttons inside it: it keeps its best width, or it has no room for the digits.
    m_canIdSpin = new wxSpinCtrl{this,
                                 wxID_ANY,
                                 wxEmptyString,
                                 wxDefaultPosition,
                                 wxDefaultSize,
                                 wxSP_ARROW_KEYS | wxTE_PROCESS_ENTER,
                                 keypad::firstEmulatorCanId,
                                 keypad::lastEmulatorCanId,
                                 keypad::thirdPartyDefaultCanId};
    m_canIdSpin->SetBase(16);
    idRow->Add(m_canIdSpin, 0, wxALIGN_CENTER_VERTICAL);
    const wxString protocolVersions[] = {"0x741 (v2.1)", "0x751 (v2.2)"};
    m_canIdChoice = new wxChoice{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 2, protocolVersions};
    m_canIdChoice->SetSelection(0);
    idRow->Add(m_canIdChoice, 0, wxALIGN_CENTER_VERTICAL);
    main->Add(idRow, 0, wxEXPAND | wxBOTTOM, border);
    main->Add(new wxStaticLine{this}, 0, wxEXPAND | wxALL, border);

    const eKeyArea keyArea = makeKeyArea(this, FromDIP(keyAreaScrollStep), FromDIP(keyRowGap));
    m_keyArea = keyArea.body;
    m_keyGrid = keyArea.grid;
    for (int k = 0; k < cellCount; ++k)
        makeKeyCell(m_keyArea->content(), m_cells[k], firstKeyId + k, FromDIP(keypad::cellMinimumWidth / 2), keyBorder);
    main->Add(m_keyArea, 1, wxEXPAND);
    main->AddSpacer(3);
    main->Add(new wxStaticLine{this}, 0, wxEXPAND | wxLEFT | wxRIGHT, border);
    main->AddSpacer(10);
    auto* bottom = new wxBoxSizer{wxHORIZONTAL};
    bottom->AddStretchSpacer();
    auto* buttons = new wxStdDialogButtonSizer;
    m_okButton = new wxButton{this, wxID_OK};
    buttons->AddButton(m_okButton);
    buttons->Realize();
    bottom->Add(buttons, 0, wxALL, border);
    bottom->AddSpacer(10);
    main->Add(bottom, 0, wxEXPAND);
    main->AddSpacer(10);
    SetSizer(main);
    Layout();
    Centre(wxBOTH);

    using eBase = eKeypadEmulatorDialogBase;
    Bind(wxEVT_CHOICE, &eBase::OnChoice, this);
    Bind(wxEVT_SPINCTRL, &eBase::OnCanIdSpin, this);
    Bind(wxEVT_TEXT, &eBase::OnCanIdText, this);
    Bind(wxEVT_TEXT_ENTER, &eBase::OnCanIdEnter, this);
    Bind(wxEVT_BUTTON, &eBase::OnKeyButton, this, firstKeyId, firstKeyId + cellCount - 1);
    Bind(wxEVT_BUTTON, &eBase::OnOK, this, wxID_OK);
}

eKeypadEmulatorDialogBase::~eKeypadEmulatorDialogBase()
{
    releaseKeyCells(*m_keyGrid, m_cells);
    // Events that the controls raise while they go reach the handlers of this class, which let them pass.
    DestroyChildren();
}

// Every handler lets the event pass on.
void eKeypadEmulatorDialogBase::OnChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eKeypadEmulatorDialogBase::OnCanIdSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eKeypadEmulatorDialogBase::OnCanIdText(wxCommandEvent& event)
{
    event.Skip();
}

void eKeypadEmulatorDialogBase::OnCanIdEnter(wxCommandEvent& event)
{
    event.Skip();
}

void eKeypadEmulatorDialogBase::OnKeyButton(wxCommandEvent& event)
{
    event.Skip();
}

void eKeypadEmulatorDialogBase::OnOK(wxCommandEvent& event)
{
    event.Skip();
}
