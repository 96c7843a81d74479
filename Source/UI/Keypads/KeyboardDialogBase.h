// The layout of the CAN keyboard editor: name; keypad size with "More settings..."; the speed warning, bus, node id
// and the identifier it gives, or the identifier choice of one keypad; up to 20 key cells, each a key image with its
// LED row, button name, type, states and key text; the export of the keyboard state as a CAN frame with
// "Save .CANX File"; "Order Buttons", OK and Cancel. The key cells scroll where the screen is too low for them. Its
// handlers let every event pass on.
#pragma once

#include "UI/Keypads/KeyCells.h"

#include "UI/wx/FormDialog.h"

#include <array>

class eScrolledBody;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxSizer;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class eCanbusKeyboardDialogBase : public eFormDialog
{
protected:
    static constexpr int cellCount = 20;

    eCanbusKeyboardDialogBase(wxWindow* parent, const wxString& title);
    ~eCanbusKeyboardDialogBase() override;

    virtual void OnChoice(wxCommandEvent& event);
    virtual void OnMoreSettings(wxCommandEvent& event);
    virtual void OnSpeedInfo(wxCommandEvent& event);
    virtual void OnNodeIdSpin(wxSpinEvent& event);
    virtual void OnNodeIdText(wxCommandEvent& event);
    virtual void OnNodeIdEnter(wxCommandEvent& event);
    virtual void OnKeyButton(wxCommandEvent& event);
    virtual void OnExportEnable(wxCommandEvent& event);
    virtual void OnSaveCanx(wxCommandEvent& event);
    virtual void OnOrderButtons(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    // One key cell, top to bottom, below its LED row and key. Its sizer is put into the grid or taken out of it by the
    // editor.
    struct eCellControls : eKeyCell
    {
        wxStaticText* spacer = nullptr;
        wxStaticText* name = nullptr;
        wxStaticText* type = nullptr;
        wxStaticText* state = nullptr;
        wxStaticText* keyLabel = nullptr;
    };

    wxTextCtrl* m_nameText;
    wxChoice* m_sizeChoice;
    wxButton* m_moreSettingsButton;
    wxButton* m_speedInfoButton;
    wxChoice* m_busChoice;
    wxStaticText* m_nodeIdLabel;
    wxSpinCtrl* m_nodeIdSpin;
    wxStaticText* m_canIdLabel;
    wxStaticText* m_canIdText;
    wxChoice* m_canIdChoice;
    eScrolledBody* m_keyArea;
    wxGridSizer* m_keyGrid;
    std::array<eCellControls, cellCount> m_cells;
    wxCheckBox* m_exportCheck;
    wxChoice* m_exportBusChoice;
    wxSpinCtrl* m_exportIdSpin;
    wxSpinCtrl* m_exportFrequencySpin;
    wxButton* m_saveCanxButton;
    wxButton* m_orderButtonsButton;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

private:
    // The sections of the dialog, top to bottom: the name, size and bus rows, the keys, the export and the buttons.
    void buildDeviceRows(wxSizer* top);
    void buildKeyArea(wxSizer* top);
    void buildExportBox(wxSizer* top);
    void buildButtons(wxSizer* top);
    void bindControls();

protected:
    static constexpr int moreSettingsId = 1000;
    static constexpr int speedInfoId = 1001;
    static constexpr int firstKeyId = 1002;
    static constexpr int exportCheckId = 1022;
    static constexpr int saveCanxId = 1023;
    static constexpr int orderButtonsId = 1024;
};
