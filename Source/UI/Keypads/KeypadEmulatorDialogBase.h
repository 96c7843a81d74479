// The layout of the keypad emulator: the keypad size and its brightness, the CAN id or the protocol version, up to 20
// key cells, each an LED row above a key image, and OK. The key cells scroll where the screen is too low for them.
// Its handlers let every event pass on.
#pragma once

#include "UI/Keypads/KeyCells.h"

#include "UI/wx/FormDialog.h"

#include <array>

class eScrolledBody;
class wxButton;
class wxChoice;
class wxSpinCtrl;
class wxSpinEvent;
class wxStaticText;

class eKeypadEmulatorDialogBase : public eFormDialog
{
protected:
    static constexpr int cellCount = 20;
    static constexpr int firstKeyId = 1000;

    explicit eKeypadEmulatorDialogBase(wxWindow* parent);
    ~eKeypadEmulatorDialogBase() override;

    virtual void OnChoice(wxCommandEvent& event);
    virtual void OnCanIdSpin(wxSpinEvent& event);
    virtual void OnCanIdText(wxCommandEvent& event);
    virtual void OnCanIdEnter(wxCommandEvent& event);
    virtual void OnKeyButton(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxStaticText* m_sizeLabel;
    wxChoice* m_sizeChoice;
    wxStaticText* m_brightnessValue;
    wxStaticText* m_canIdLabel;
    wxSpinCtrl* m_canIdSpin;
    wxChoice* m_canIdChoice;
    eScrolledBody* m_keyArea;
    wxGridSizer* m_keyGrid;
    // Each an LED row above a key: its sizer is put into the grid or taken out of it by the emulator.
    std::array<eKeyCell, cellCount> m_cells;
    wxButton* m_okButton;
};
