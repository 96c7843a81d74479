// The layout of the transmitted frame editor: name; bus, identifier and data length; transmit mode with its frequency
// or trigger edge and channel; byte order; eight channel rows of format, channel and multiplier; "Save .CANX File";
// OK and Cancel. The rows scroll where the screen is too low for them; OK and Cancel stay in sight. Its handlers let
// every event pass on.
#pragma once

#include "UI/wx/FormDialog.h"

#include <array>

class wxButton;
class wxChoice;
class eScrolledBody;
class wxSizer;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class eCanbusTransmitDialogBase : public eFormDialog
{
protected:
    static constexpr int slotCount = 8;

    eCanbusTransmitDialogBase(wxWindow* parent, const wxString& title);
    ~eCanbusTransmitDialogBase() override;

    virtual void OnChoice(wxCommandEvent& event);
    virtual void OnDlcSpin(wxSpinEvent& event);
    virtual void OnDlcText(wxCommandEvent& event);
    virtual void OnChannelButton(wxCommandEvent& event);
    virtual void OnSaveCanxFile(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    // One channel row: "Channel #k:", format, channel, chooser, multiplier and the custom multiplier.
    struct eSlotControls
    {
        wxStaticText* label = nullptr;
        wxChoice* format = nullptr;
        wxTextCtrl* channel = nullptr;
        wxButton* chooser = nullptr;
        wxChoice* multiplier = nullptr;
        wxSpinCtrl* customMultiplier = nullptr;
    };

    eScrolledBody* m_body;
    wxSizer* m_bodySizer;
    wxTextCtrl* m_name;
    wxChoice* m_bus;
    wxSpinCtrl* m_id;
    wxChoice* m_idType;
    wxSpinCtrl* m_dlc;
    wxChoice* m_mode;
    wxStaticText* m_frequencyLabel;
    wxSpinCtrl* m_frequency;
    wxStaticText* m_edgeLabel;
    wxChoice* m_edge;
    wxStaticText* m_triggerLabel;
    wxTextCtrl* m_trigger;
    wxButton* m_triggerChooser;
    wxChoice* m_endian;
    std::array<eSlotControls, slotCount> m_slotControls;
    wxButton* m_saveCanx;

private:
    struct eRows;
    // The sections of the scrolled body, top to bottom.
    void buildFrameRows(eRows& rows);
    void buildModeRow(eRows& rows);
    void buildChannelRows(eRows& rows);
    void bindControls();
};
