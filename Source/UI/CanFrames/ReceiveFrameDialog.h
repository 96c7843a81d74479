// The editor of one CAN frame that the unit receives: its name, bus, identifier, kind and timeout, its channels and,
// for a compound frame, its indexes. It changes the element's working copies only; OK hands them to the element kind,
// which applies them as one undo step. While it is open the unit captures the frame on the bus, and the editor shows
// the frame's latest bytes and rate, and hands each capture on to the channel or index editor open on top.
#pragma once

#include "Model/CanFrames/ReceiveFrameModel.h"
#include "UI/CanFrames/CanCapture.h"
#include "UI/CanFrames/CanbusIdInput.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <array>
#include <span>

class eCommandTable;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class wxStaticText;
class wxTextCtrl;
struct eElementEdit;
struct eShortcut;

class eCanbusReceiveFrameDialog : public wxDialog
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
    struct eListKey;
    static std::span<const eListKey> listKeys();

    void buildLayout();
    wxButton* addButton(wxWindow* parent, wxSizer* column, int id, const wxString& label,
                        void (eCanbusReceiveFrameDialog::*handler)());
    void fillList(uint32_t selectValue);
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

    void onAddChannel();
    void onAddIndex();
    void onDuplicate();
    void onDelete();
    void onEdit();
    void onMoveUp();
    void onMoveDown();
    void onChoice(wxCommandEvent& event);
    void onListKeyDown(wxKeyEvent& event);
    void onOk(wxCommandEvent& event);

    eReceiveFrameModel m_model;
    eCanCapture m_capture;
    eCanbusIdInput m_idInput;
    wxTimer m_captureTimer;

    wxTextCtrl* m_name = nullptr;
    wxChoice* m_bus = nullptr;
    wxSpinCtrl* m_id = nullptr;
    wxChoice* m_idType = nullptr;
    wxChoice* m_type = nullptr;
    wxSpinCtrlDouble* m_timeout = nullptr;
    wxListCtrl* m_list = nullptr;
    wxButton* m_addIndex = nullptr;
    wxCheckBox* m_liveCapture = nullptr;
    wxStaticText* m_idLabel = nullptr;
    wxTextCtrl* m_length = nullptr;
    std::array<wxTextCtrl*, 8> m_bytes{};
    wxTextCtrl* m_frequency = nullptr;
    wxFont m_headerFont;
    bool m_closing = false;
};

// The receive-frame kind's edit dialog.
bool editReceiveFrame(eElementEdit& edit);
