#include "UI/Keypads/KeypadEmulatorDialogBase.h"

#include "UI/Keypads/KeyCells.h"

#include "Model/Keypads/KeypadLayout.h"
#include "Model/Keypads/KeypadProtocol.h"
#include "UI/wx/ScrolledBody.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
constexpr int border = 5;
constexpr int labelWidth = 100;
constexpr int sizeChoiceWidth = 220;
constexpr int keyAreaScrollStep = 10;
} // namespace

eKeypadEmulatorDialogBase::eKeypadEmulatorDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                     const wxPoint& position, const wxSize& size, long style)
    : wxDialog{parent, id, title, position, size, style}
{
    auto* main = new wxBoxSizer{wxVERTICAL};
    main->AddSpacer(FromDIP(20));

    auto* sizeRow = new wxBoxSizer{wxHORIZONTAL};
    m_sizeLabel =
        new wxStaticText{this, wxID_ANY, "Size:", wxDefaultPosition, FromDIP(wxSize{labelWidth, -1}), wxALIGN_RIGHT};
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
    m_canIdLabel =
        new wxStaticText{this, wxID_ANY, "CAN ID:", wxDefaultPosition, FromDIP(wxSize{labelWidth, -1}), wxALIGN_RIGHT};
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

    m_keyArea = new eScrolledBody{this};
    m_keyArea->SetScrollRate(0, FromDIP(keyAreaScrollStep));
    wxWindow* keys = m_keyArea->content();
    m_keyGrid = new wxGridSizer{5, 4, FromDIP(6), 0};
    for (int k = 0; k < cellCount; ++k)
    {
        eCellControls& cell = m_cells[k];
        cell.sizer = new wxBoxSizer{wxVERTICAL};
        cell.indicator = new wxStaticText{
            keys, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL};
        // A line of the font's height: 13 pixels cut the squares off on GTK.
        cell.indicator->SetMinSize({-1, cell.indicator->GetCharHeight()});
        cell.sizer->Add(cell.indicator, 0, wxEXPAND);
        cell.key =
            new wxBitmapButton{keys, firstKeyId + k, wxBitmap{}, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW};
        cell.sizer->Add(cell.key, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 3);
        cell.sizer->SetMinSize(FromDIP(wxSize{keypad::cellMinimumWidth / 2, -1}));
    }
    auto* area = new wxBoxSizer{wxVERTICAL};
    area->Add(m_keyGrid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    keys->SetSizer(area);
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
