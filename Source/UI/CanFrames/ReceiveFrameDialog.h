// The editor of one CAN frame that the unit receives: its name, bus, identifier, kind and timeout, its channels and,
// for a compound frame, its indexes. It changes the element's working copies only; OK hands them to the element kind,
// which applies them as one undo step. While it is open the unit captures the frame on the bus, and the editor shows
// the frame's latest bytes and rate, and hands each capture on to the channel or index editor open on top.
#pragma once

#include "Model/CanFrames/ReceiveFrameModel.h"
#include "UI/CanFrames/CanCapture.h"
#include "UI/CanFrames/ReceiveFrameDialogBase.h"
#include "UI/Panes/Commands.h"
#include "UI/Properties/CanbusIdInput.h"

#include <wx/timer.h>

#include <span>

struct eElementEdit;
struct eShortcut;

class eCanbusReceiveFrameDialog : public eCanbusReceiveFrameDialogBase
{
public:
    // The clock measures the capture's rate; by default the steady clock.
    eCanbusReceiveFrameDialog(const wxString& title, eUberItems& items, int elementIndex, bool isNew,
                              const wxString& name, eCanCapture::eClock clock = {});
    ~eCanbusReceiveFrameDialog() override;

    eReceiveFrameModel& model() { return m_model; }
    eCanCapture& capture() { return m_capture; }
    wxListCtrl* list() const { return m_list; }

    // Sends the capture request that identifier changes left waiting.
    void flushCapture();

    // The keys of the channel list, for the command table.
    static void addCommands(eCommandTable& commands);

private:
    using eListKey = eFixedKey<void (eCanbusReceiveFrameDialog::*)(wxCommandEvent&)>;
    static std::span<const eListKey> listKeys();

    void OnChoice(wxCommandEvent& event) override;
    void OnIdSpin(wxSpinEvent&) override { applyIdentifier(); }
    void OnIdText(wxCommandEvent&) override { applyIdentifier(); }
    void OnListItemActivated(wxListEvent&) override;
    void OnListKeyDown(wxKeyEvent& event) override;
    void OnAddChannel(wxCommandEvent& event) override;
    void OnAddIndex(wxCommandEvent& event) override;
    void OnDuplicate(wxCommandEvent& event) override;
    void OnDelete(wxCommandEvent& event) override;
    void OnEdit(wxCommandEvent& event) override;
    void OnMoveUp(wxCommandEvent& event) override;
    void OnMoveDown(wxCommandEvent& event) override;
    void OnLiveCapture(wxCommandEvent&) override { restartCapture(); }
    void OnOK(wxCommandEvent& event) override;

    void createColumns();
    void fillList(uint32_t selectValue);
    void updateListButtons();
    std::optional<uint32_t> selectedValue() const;
    void restartCapture();
    void showCapture(const eCaptureBlob& blob);
    void setFieldText(wxTextCtrl* field, const wxString& text);
    void applyIdentifier();

    // The child editors; true on OK. The capture is handed on to them while they are open.
    // `index` is the channel's, -1 for one that the frame does not hold yet.
    bool editChannel(const wxString& title, eReceiveChannel& channel, bool isNew, int index);
    std::optional<uint16_t> editIndex(const wxString& title, uint16_t value);
    bool refuse(const std::optional<wxString>& problem);

    eReceiveFrameModel m_model;
    eCanCapture m_capture;
    eCanbusIdInput m_idInput;
    wxTimer m_captureTimer;
    wxFont m_headerFont;
    bool m_closing = false;
};

// The receive-frame kind's edit dialog.
bool editReceiveFrame(eElementEdit& edit);
