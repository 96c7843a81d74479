#include "UI/CanFrames/ReceiveFrameDialogBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wrapsizer.h>

namespace
{
// The size that the dialog is made at.
const wxSize designedSize{895, 770};
constexpr int border = 6;
constexpr int buttonWidth = 90;
constexpr int nameLength = 16;

namespace controlId
{
constexpr int identifier = 1000;
constexpr int addChannel = 1001;
constexpr int addIndex = 1002;
constexpr int duplicate = 1003;
constexpr int remove = 1004;
constexpr int edit = 1005;
constexpr int moveUp = 1006;
constexpr int moveDown = 1007;
constexpr int deleteAll = 1008;
constexpr int liveCapture = 1009;
}

wxChoice* makeChoice(wxWindow* parent, std::initializer_list<const char*> items)
{
    auto* control = new wxChoice{parent, wxID_ANY};
    for (const char* item : items)
        control->Append(item);
    control->SetSelection(0);
    return control;
}
}

eCanbusReceiveFrameDialogBase::eCanbusReceiveFrameDialogBase(wxWindow* parent, const wxString& title)
    : eFormDialog{parent, title, designedSize, wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    buildFrameFields(sizer);
    buildChannelList(sizer);
    buildTestData(sizer);
    finishForm(sizer, border);
    bindControls();
}

// The name, then the bus, the identifier, the type and the time-out.
void eCanbusReceiveFrameDialogBase::buildFrameFields(wxSizer* sizer)
{
    auto* grid = new wxFlexGridSizer{2, border, border};
    grid->Add(formLabel("&Name:", labelWidth, 0), wxSizerFlags().CenterVertical());
    m_name = new wxTextCtrl{this, wxID_ANY, "i_importFrame1"};
    m_name->SetMinSize({150, -1});
    m_name->SetMaxLength(nameLength);
    grid->Add(m_name);
    sizer->Add(grid, wxSizerFlags().Border(wxALL, border));
    addFormLine(sizer, border);

    auto* fields = new wxFlexGridSizer{2, border, border};
    fields->Add(formLabel("CANbus:", labelWidth, 0), wxSizerFlags().CenterVertical());
    m_bus = makeChoice(this, {"CAN1", "CAN2"});
    fields->Add(m_bus);
    fields->Add(formLabel("Frame &ID (hex):", labelWidth, 0), wxSizerFlags().CenterVertical());
    auto* idRow = new wxBoxSizer{wxHORIZONTAL};
    m_id =
        new wxSpinCtrl{this, controlId::identifier, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 2047, 0};
    // Room for an extended identifier's eight digits beside GTK's arrows.
    m_id->SetMinSize({std::max(150, m_id->GetBestSize().x + m_id->GetTextExtent("0x1FFFFFFF").x), -1});
    idRow->Add(m_id, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    m_idType = makeChoice(this, {"Standard", "Extended"});
    idRow->Add(m_idType, wxSizerFlags().CenterVertical());
    fields->Add(idRow);
    fields->Add(formLabel("&Type:", labelWidth, 0), wxSizerFlags().CenterVertical());
    m_type = makeChoice(this, {"Normal", "Compound"});
    fields->Add(m_type);
    fields->Add(formLabel("Timeout [&s]:", labelWidth, 0), wxSizerFlags().CenterVertical());
    m_timeout =
        new wxSpinCtrlDouble{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 30, 1, 0.1};
    m_timeout->SetDigits(1);
    m_timeout->SetMinSize({std::max(120, m_timeout->GetBestSize().x), -1});
    fields->Add(m_timeout);
    sizer->Add(fields, wxSizerFlags().Border(wxALL, border));
}

// The channels, with the buttons that edit them beside the list.
void eCanbusReceiveFrameDialogBase::buildChannelList(wxSizer* sizer)
{
    sizer->Add(new wxStaticText{this, wxID_ANY, "&Channels:"}, wxSizerFlags().Border(wxLEFT | wxRIGHT, border));
    auto* listRow = new wxBoxSizer{wxHORIZONTAL};
    m_list = new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT | wxBORDER_SUNKEN};
    listRow->Add(m_list, wxSizerFlags(1).Expand().Border(wxRIGHT, border));
    // A second column of buttons where the screen is too low for one.
    auto* buttons = new wxWrapSizer{wxVERTICAL};
    const auto button = [&](int controlId, const wxString& text) {
        auto* control = new wxButton{this, controlId, text};
        control->SetMinSize({std::max(buttonWidth, control->GetBestSize().x), -1});
        buttons->Add(control, wxSizerFlags().Expand().Border(wxBOTTOM | wxRIGHT, border));
        return control;
    };
    m_addChannel = button(controlId::addChannel, "&Add channel");
    m_addIndex = button(controlId::addIndex, "Add &index");
    m_duplicate = button(controlId::duplicate, "Duplicate");
    m_delete = button(controlId::remove, "Delete");
    m_edit = button(controlId::edit, "&Edit");
    m_moveUp = button(controlId::moveUp, "Move &up");
    m_moveDown = button(controlId::moveDown, "Move d&own");
    m_deleteAll = button(controlId::deleteAll, "Dele&te all");
    m_deleteAll->Disable();
    m_deleteAll->Hide();
    listRow->Add(buttons, wxSizerFlags().Expand());
    sizer->Add(listRow, wxSizerFlags(1).Expand().Border(wxALL, border));
}

void eCanbusReceiveFrameDialogBase::buildTestData(wxSizer* sizer)
{
    auto* box = new wxStaticBoxSizer{wxVERTICAL, this, "Test data:"};
    wxWindow* boxWindow = box->GetStaticBox();
    // Captions above the values: "Data: (hex)" over the eight bytes.
    auto* values = new wxGridBagSizer{2, border};
    const auto caption = [&](const wxString& text, int column, int span = 1) {
        values->Add(new wxStaticText{boxWindow, wxID_ANY, text}, {0, column}, {1, span}, wxALIGN_BOTTOM);
    };
    caption("Length:", 1);
    caption("Data: (hex)", 2, 4);
    m_liveCapture = new wxCheckBox{boxWindow, controlId::liveCapture, "Live Capture"};
    m_liveCapture->SetValue(true);
    values->Add(m_liveCapture, {0, 6}, {1, 4}, wxALIGN_BOTTOM);
    caption("Freq. [Hz]:", 10);

    m_idLabel = new wxStaticText{boxWindow, wxID_ANY, "0x12345678:"};
    values->Add(m_idLabel, {1, 0}, {1, 1}, wxALIGN_CENTER_VERTICAL);
    int column = 1;
    const auto readOnly = [&](const wxString& text, const wxString& widest) {
        auto* field =
            new wxTextCtrl{boxWindow, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_READONLY | wxTE_CENTRE};
        field->SetMinSize({field->GetTextExtent(widest).x + 24, -1});
        values->Add(field, {1, column++});
        return field;
    };
    m_length = readOnly("AA", "WW");
    for (wxTextCtrl*& field : m_bytes)
        field = readOnly("AA", "WW");
    m_frequency = readOnly("88888", "88888.8");
    box->Add(values, wxSizerFlags().Border(wxALL, border));
    sizer->Add(box, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
}

void eCanbusReceiveFrameDialogBase::bindControls()
{
    using eBase = eCanbusReceiveFrameDialogBase;
    for (wxChoice* each : {m_bus, m_idType, m_type})
        each->Bind(wxEVT_CHOICE, &eBase::OnChoice, this);
    m_id->Bind(wxEVT_SPINCTRL, &eBase::OnIdSpin, this);
    m_id->Bind(wxEVT_TEXT, &eBase::OnIdText, this);
    m_list->Bind(wxEVT_LIST_ITEM_ACTIVATED, &eBase::OnListItemActivated, this);
    // The list's own key events, before it moves its selection: Alt+Up is a command, not a step.
    m_list->Bind(wxEVT_KEY_DOWN, &eBase::OnListKeyDown, this);
    m_addChannel->Bind(wxEVT_BUTTON, &eBase::OnAddChannel, this);
    m_addIndex->Bind(wxEVT_BUTTON, &eBase::OnAddIndex, this);
    m_duplicate->Bind(wxEVT_BUTTON, &eBase::OnDuplicate, this);
    m_delete->Bind(wxEVT_BUTTON, &eBase::OnDelete, this);
    m_edit->Bind(wxEVT_BUTTON, &eBase::OnEdit, this);
    m_moveUp->Bind(wxEVT_BUTTON, &eBase::OnMoveUp, this);
    m_moveDown->Bind(wxEVT_BUTTON, &eBase::OnMoveDown, this);
    m_deleteAll->Bind(wxEVT_BUTTON, &eBase::OnDeleteAll, this);
    m_liveCapture->Bind(wxEVT_CHECKBOX, &eBase::OnLiveCapture, this);
    m_cancel->Bind(wxEVT_BUTTON, &eBase::OnCancel, this);
    m_ok->Bind(wxEVT_BUTTON, &eBase::OnOK, this);
}

eCanbusReceiveFrameDialogBase::~eCanbusReceiveFrameDialogBase()
{
    // Events that the controls raise while they go reach the handlers of this class, which let them pass.
    DestroyChildren();
}

// Every handler lets the event pass on.
void eCanbusReceiveFrameDialogBase::OnChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnIdSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnIdText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnListItemActivated(wxListEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnListKeyDown(wxKeyEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnAddChannel(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnAddIndex(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnDuplicate(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnDelete(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnEdit(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnMoveUp(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnMoveDown(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnDeleteAll(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnLiveCapture(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnCancel(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveFrameDialogBase::OnOK(wxCommandEvent& event)
{
    event.Skip();
}
