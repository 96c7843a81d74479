// The editor of one CAN frame that the unit sends: name, bus, identifier, data length, cyclic or triggered by the edge
// of a channel, byte order, and up to eight channels that fill the data bytes. It checks the frame before it stores it
// in the element's working copy, and can write it as a CANX file for a unit that is to receive it.
#pragma once

#include "Model/CanFrames/TransmitFrame.h"
#include "UI/CanFrames/CanbusIdInput.h"
#include "UI/Dialogs/SelectChannelController.h"
#include "UI/Elements/ToolBarHelper.h"

#include <wx/dialog.h>

#include <array>

class eCanbusTransmitAdapter;
class eUberItem;
class wxButton;
class wxChoice;
class wxScrolledWindow;
class wxSizer;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
struct eElementEdit;

class eCanbusTransmitDialog : public wxDialog, public eIElementDialog, private eISelectChannelControllerListener
{
public:
    eCanbusTransmitDialog(wxWindow* parent, const wxString& title, eCanbusTransmitAdapter& adapter, int index,
                          eUberItem& item, bool isNew, const wxString& name);
    ~eCanbusTransmitDialog() override;

    bool validate() override;
    void storeToElement() override;
    void loadFromElement() override {}

    // Asks for a file and writes the frame there as a frame to receive. Nothing happens when a check fails.
    void saveCanxFileAs();
    bool saveCANXFile(const wxString& path);

    // The settings as the controls hold them, typed text included.
    eTransmitFrameSettings settings() const;
    wxStaticText* slotLabel(int slot) const { return m_slots[static_cast<size_t>(slot)].label; }
    wxChoice* formatChoice(int slot) const { return m_slots[static_cast<size_t>(slot)].format; }

private:
    struct eSlotRow
    {
        wxStaticText* label = nullptr;
        wxChoice* format = nullptr;
        wxTextCtrl* channel = nullptr;
        wxButton* chooser = nullptr;
        wxChoice* multiplier = nullptr;
        wxSpinCtrl* customMultiplier = nullptr;
        uint8_t code = transmitFormat::u8;
        uint8_t customCode = transmitFormat::u8;
        eSelectChannelController controller;
    };

    void buildLayout();
    void fitToScreen();
    void load();
    void fillFormats(eSlotRow& slot);
    void updateChannelRows();
    void updateModeRows();
    void onChoice(wxCommandEvent& event);
    void onFormatChosen(eSlotRow& slot);
    void onOk(wxCommandEvent& event);
    void onChannelSelected(uint32_t reference, int cookie) override;
    void focusProblem(const eTransmitProblem& problem);
    eMutableByteSpan record();

    eCanbusTransmitAdapter& m_adapter;
    int m_index;
    eUberItem& m_item;
    eCanbusIdInput m_idInput;
    eValidatedFrame m_checked;
    eToolBarHelper m_toolBar;

    wxScrolledWindow* m_body = nullptr;
    wxSizer* m_bodySizer = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_bus = nullptr;
    wxSpinCtrl* m_id = nullptr;
    wxChoice* m_idType = nullptr;
    wxSpinCtrl* m_dlc = nullptr;
    wxChoice* m_mode = nullptr;
    wxStaticText* m_frequencyLabel = nullptr;
    wxSpinCtrl* m_frequency = nullptr;
    wxStaticText* m_edgeLabel = nullptr;
    wxChoice* m_edge = nullptr;
    wxStaticText* m_triggerLabel = nullptr;
    wxTextCtrl* m_trigger = nullptr;
    wxButton* m_triggerChooser = nullptr;
    eSelectChannelController m_triggerController;
    wxChoice* m_endian = nullptr;
    std::array<eSlotRow, transmitFrameField::slotCount> m_slots;
    wxColour m_labelColour;
    bool m_closing = false;
};

// The transmit-frame kind's edit dialog.
bool editTransmitFrame(eElementEdit& edit);
