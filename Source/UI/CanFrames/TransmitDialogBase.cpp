/*
 * Builds the controls of a transmitted frame editor in code and routes their events to virtual
 * handlers. The constructor passes one eRows helper through three section builders, which add rows
 * to a scrolled body and keep pointers to the controls; the body and the button row are then
 * stacked in an outer sizer. The events are bound last, when every control exists. The default
 * handlers only pass events on, so the behaviour comes from a derived class that overrides them.
 */
#include "UI/CanFrames/TransmitDialogBase.h"

#include "UI/wx/ScrolledBody.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <vector>

namespace
{
// The size that the dialog is made at.
const wxSize designedSize{585, 512};
constexpr int border = 5;
// Also the mark of a first-column label: eRows::label collects the labels made with exactly this
// width.
constexpr int labelWidth = 100;

namespace controlId
{
constexpr int dlc = 1000;
constexpr int triggerChooser = 1001;
// Row k takes 1002 + k, so eight rows fill 1002 to 1009. A ninth would collide with saveCanx.
constexpr int firstSlotChooser = 1002;
constexpr int saveCanx = 1010;
}
}

// Rows of the scrolled body, each a label and its controls; the labels of the first column are kept to be made as wide
// as the widest of them.
struct eCanbusTransmitDialogBase::eRows
{
    // Parent of every control that the rows make, so that they scroll together.
    wxWindow* body;
    wxSizer* sizer;
    // Pointers only; the labels belong to the body window.
    std::vector<wxStaticText*> firstColumn = {};

    wxSizer* newRow()
    {
        auto* row = new wxBoxSizer{wxHORIZONTAL};
        sizer->Add(row, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, border));
        return row;
    }

    void separator()
    {
        sizer->Add(new wxStaticLine{body}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    }

    // A width of -1 gives the label just the room its text needs and keeps it out of the first
    // column, for labels in the middle of a row.
    wxStaticText* label(wxSizer* row, const wxString& text, int width = labelWidth)
    {
        auto* control = new wxStaticText{body, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT};
        control->SetMinSize({std::max(width, control->GetBestSize().x), -1});
        row->Add(control, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
        if (width == labelWidth)
            firstColumn.push_back(control);
        return control;
    }

    wxChoice* choice(wxSizer* row, std::initializer_list<const char*> items, int width) const
    {
        auto* control = new wxChoice{body, wxID_ANY};
        for (const char* item : items)
            control->Append(item);
        // A new choice has nothing selected. Selecting in code raises no event.
        control->SetSelection(0);
        control->SetMinSize({std::max(width, control->GetBestSize().x), -1});
        row->Add(control, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
        return control;
    }

    wxSpinCtrl* spin(wxSizer* row, int controlId, int minimum, int maximum, int initial, int width) const
    {
        auto* control = new wxSpinCtrl{body,    controlId, {},     wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                       minimum, maximum,   initial};
        // GTK draws a spin control's buttons inside it: narrower than its best size, it has no room for digits.
        control->SetMinSize({std::max(width, control->GetBestSize().x), -1});
        row->Add(control, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
        return control;
    }

    wxButton* chooser(wxSizer* row, int controlId) const
    {
        auto* button = new wxButton{body, controlId, "...", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT};
        row->Add(button, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
        return button;
    }

    wxTextCtrl* text(wxSizer* row) const
    {
        auto* control = new wxTextCtrl{body, wxID_ANY};
        control->SetMinSize({150, -1});
        row->Add(control, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
        return control;
    }
};

eCanbusTransmitDialogBase::eCanbusTransmitDialogBase(wxWindow* parent, const wxString& title)
    : eFormDialog{parent, title, designedSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    m_body = new eScrolledBody{this};
    // A horizontal step of 0 turns sideways scrolling off; the body scrolls only vertically, in
    // steps of 10 pixels.
    m_body->SetScrollRate(0, 10);
    wxWindow* const body = m_body->content();
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    m_bodySizer = sizer;
    // Needed only while building: it holds pointers, and the windows and sizers it makes outlive
    // it.
    eRows rows{body, sizer};
    buildFrameRows(rows);
    buildModeRow(rows);
    buildChannelRows(rows);
    wxSizer* row = rows.newRow();
    m_saveCanx = new wxButton{body, controlId::saveCanx, "Save .CANX File"};
    row->Add(m_saveCanx);
    body->SetSizer(sizer);
    auto* top = new wxBoxSizer{wxVERTICAL};
    // The body alone has a proportion, so it takes up any change in height while the buttons keep
    // theirs.
    top->Add(m_body, wxSizerFlags(1).Expand());
    addFormLine(top, border);
    makeButtons();
    top->Add(m_buttons, wxSizerFlags().Expand().Border(wxALL, border));
    finishLayout(top);
    bindControls();
}

// The name, then the bus, the identifier and the data length.
void eCanbusTransmitDialogBase::buildFrameRows(eRows& rows)
{
    wxSizer* row = rows.newRow();
    rows.label(row, "Name:");
    m_name = rows.text(row);
    rows.separator();
    row = rows.newRow();
    rows.label(row, "CANbus:");
    m_bus = rows.choice(row, {"CAN1", "CAN2"}, 60);
    rows.label(row, "ID (hex):", -1);
    // 2047 is 0x7FF, the largest 11-bit standard identifier; the initial 781 is 0x30D.
    m_id = rows.spin(row, wxID_ANY, 0, 2047, 781, 120);
    // Room for an extended identifier's eight digits.
    m_id->SetMinSize({m_id->GetBestSize().x + m_id->GetTextExtent("0x1FFFFFFF").x, -1});
    m_idType = rows.choice(row, {"Standard", "Extended"}, 75);
    rows.label(row, " DLC:", -1);
    // A classic CAN frame carries 0 to 8 data bytes.
    m_dlc = rows.spin(row, controlId::dlc, 0, 8, 8, 70);
    rows.separator();
}

// Cyclic at a frequency, or triggered by a channel's edge.
void eCanbusTransmitDialogBase::buildModeRow(eRows& rows)
{
    wxSizer* row = rows.newRow();
    rows.label(row, "Transmit mode:");
    m_mode = rows.choice(row, {"Cycle", "Triggered"}, 90);
    m_frequencyLabel = rows.label(row, "Frequency [Hz]:", -1);
    m_frequency = rows.spin(row, wxID_ANY, 1, 100, 10, 90);
    // A sizer gives hidden controls no room, so the edge and channel controls move up beside the
    // mode choice.
    m_frequencyLabel->Hide();
    m_frequency->Hide();
    m_edgeLabel = rows.label(row, "Edge:", -1);
    m_edge = rows.choice(row, {"Rising", "Falling"}, 80);
    m_triggerLabel = rows.label(row, "Channel:", -1);
    m_trigger = rows.text(row);
    m_triggerChooser = rows.chooser(row, controlId::triggerChooser);
    rows.separator();
}

// The byte order, and a row for each channel that the frame carries.
void eCanbusTransmitDialogBase::buildChannelRows(eRows& rows)
{
    wxSizer* row = rows.newRow();
    rows.label(row, "Endian:");
    m_endian = rows.choice(row, {"little", "BIG"}, 70);
    for (size_t k = 0; k < m_slotControls.size(); ++k)
    {
        eSlotControls& slot = m_slotControls[k];
        row = rows.newRow();
        slot.label = rows.label(row, wxString::Format("Channel #%zu:", k));
        slot.format = rows.choice(row, {"8bit", "16bit little endian", "16bit big endian"}, 130);
        slot.channel = rows.text(row);
        // The identifier carries the row: for k = 3 it is 1002 + 3 = 1005.
        slot.chooser = rows.chooser(row, controlId::firstSlotChooser + static_cast<int>(k));
        slot.multiplier = rows.choice(row, {"*1", "*10", "*100", "*1000", "*custom", "raw"}, 80);
        // From 1 to the largest 16-bit value; zero cannot be chosen.
        slot.customMultiplier = rows.spin(row, wxID_ANY, 1, 65535, 1, 90);
    }
    // The first column as wide as its widest label.
    int columnWidth = 0;
    // Two passes, because the widest label is known only once all exist. With minimum widths of
    // 100 and 112, both become 112. The labels of the earlier sections are in the list too, so
    // this section has to be built last; a first-column label added afterwards would not be
    // aligned.
    for (const wxStaticText* each : rows.firstColumn)
        columnWidth = std::max(columnWidth, each->GetMinSize().x);
    for (wxStaticText* each : rows.firstColumn)
        each->SetMinSize({columnWidth, -1});
}

// The handlers are virtual, so binding the base members still calls a derived class's overrides.
void eCanbusTransmitDialogBase::bindControls()
{
    using eBase = eCanbusTransmitDialogBase;
    // One handler serves these choices and those of the channel rows; an override has to tell them
    // apart by the event's source.
    for (wxChoice* each : {m_bus, m_idType, m_mode, m_edge, m_endian})
        each->Bind(wxEVT_CHOICE, &eBase::OnChoice, this);
    m_dlc->Bind(wxEVT_SPINCTRL, &eBase::OnDlcSpin, this);
    // Typed digits arrive as text events. One change can raise both a spin and a text event, so an
    // override must bear repeated calls.
    m_dlc->Bind(wxEVT_TEXT, &eBase::OnDlcText, this);
    m_dlc->Bind(wxEVT_TEXT_ENTER, &eBase::OnDlcText, this);
    m_triggerChooser->Bind(wxEVT_BUTTON, &eBase::OnChannelButton, this);
    for (const eSlotControls& slot : m_slotControls)
    {
        slot.format->Bind(wxEVT_CHOICE, &eBase::OnChoice, this);
        slot.chooser->Bind(wxEVT_BUTTON, &eBase::OnChannelButton, this);
        slot.multiplier->Bind(wxEVT_CHOICE, &eBase::OnChoice, this);
    }
    m_saveCanx->Bind(wxEVT_BUTTON, &eBase::OnSaveCanxFile, this);
    m_ok->Bind(wxEVT_BUTTON, &eBase::OnOK, this);
}

// The derived part is already gone here, so virtual calls end in this class. Left to the window's
// own destructor, the children would outlive this class while still bound to its handlers.
eCanbusTransmitDialogBase::~eCanbusTransmitDialogBase()
{
    // Events that the controls raise while they go reach the handlers of this class, which let them pass.
    DestroyChildren();
}

// Every handler lets the event pass on.
void eCanbusTransmitDialogBase::OnChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusTransmitDialogBase::OnDlcSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusTransmitDialogBase::OnDlcText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusTransmitDialogBase::OnChannelButton(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusTransmitDialogBase::OnSaveCanxFile(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusTransmitDialogBase::OnOK(wxCommandEvent& event)
{
    // An override that does not skip ends the click at the button, and the dialog's own handling
    // of it does not run.
    event.Skip();
}
