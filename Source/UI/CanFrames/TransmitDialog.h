// The editor of one CAN frame that the unit sends: name, bus, identifier, data length, cyclic or triggered by the edge
// of a channel, byte order, and up to eight channels that fill the data bytes. It checks the frame before it stores it
// in the element's working copy, and can write it as a CANX file for a unit that is to receive it.
#pragma once

#include "Model/CanFrames/TransmitFrame.h"
#include "UI/CanFrames/TransmitDialogBase.h"
#include "UI/Dialogs/SelectChannelController.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/Properties/CanbusIdInput.h"

#include <array>

class eCanbusTransmitAdapter;
class eUberItem;
struct eElementEdit;

class eCanbusTransmitDialog : public eCanbusTransmitDialogBase,
                              public eIElementDialog,
                              private eISelectChannelControllerListener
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
    wxStaticText* slotLabel(int slot) const { return m_slotControls[static_cast<size_t>(slot)].label; }
    wxChoice* formatChoice(int slot) const { return m_slotControls[static_cast<size_t>(slot)].format; }

private:
    static_assert(slotCount == transmitFrameField::slotCount);

    // What the editor keeps of a channel row beside its controls.
    struct eSlotState
    {
        uint8_t code = transmitFormat::u8;
        uint8_t customCode = transmitFormat::u8;
        eSelectChannelController controller;
    };

    void OnChoice(wxCommandEvent& event) override;
    void OnDlcSpin(wxSpinEvent&) override { updateChannelRows(); }
    void OnDlcText(wxCommandEvent&) override { updateChannelRows(); }
    void OnSaveCanxFile(wxCommandEvent&) override { saveCanxFileAs(); }
    void OnOK(wxCommandEvent& event) override;
    void onFormatChoice(size_t slot);
    void onMultiplierChoice(size_t slot);

    void fitToScreen();
    void load();
    void fillFormats(size_t slot);
    void updateChannelRows();
    void updateModeRows();
    void onChannelSelected(uint32_t reference, int cookie) override;
    void focusProblem(const eTransmitProblem& problem);
    eMutableByteSpan record();

    eCanbusTransmitAdapter& m_adapter;
    int m_index;
    eUberItem& m_item;
    eCanbusIdInput m_idInput;
    eValidatedFrame m_checked;
    eToolBarHelper m_toolBar;
    eSelectChannelController m_triggerController;
    std::array<eSlotState, slotCount> m_slots;
    wxColour m_labelColour;
    bool m_closing = false;
};

// The transmit-frame kind's edit dialog.
bool editTransmitFrame(eElementEdit& edit);
