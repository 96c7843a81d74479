// The small-device mode's dialogs: the start-up choice of the bus's bit rate, the bit-rate change, and one frame of
// the transmit list.
#pragma once

#include "SmallDevice/FrameTables.h"

#include <wx/dialog.h>

class wxRadioButton;
class wxStaticText;
class wxChoice;
class wxCheckBox;
class wxSpinCtrl;
class wxTextCtrl;
class wxChildFocusEvent;

class eTSSpeedDialog : public wxDialog
{
public:
    eTSSpeedDialog(wxWindow* parent, const wxString& title);

    bool isAuto() const;
    bool isOffline() const;
    int getSelectedIndex() const; // 0 for Auto and Offline.
    void showAutodetectionFailed();

private:
    wxStaticText* m_failed;
    std::array<wxRadioButton*, 6> m_radios{};
};

class eTSChangeSpeedDialog : public wxDialog
{
public:
    eTSChangeSpeedDialog(wxWindow* parent, bool devicesPresent, bool oldKeypad, int rateIndex, bool fixedRateDevice);

    int getSelectedIndex() const;
    bool getAlsoPermanent() const;

private:
    void OnOk(wxCommandEvent& event);

    bool m_oldKeypad;
    wxChoice* m_choice;
    wxCheckBox* m_permanent;
};

class eTSFrameToTransmitDialog : public wxDialog
{
public:
    eTSFrameToTransmitDialog(wxWindow* parent, const eTSCanFrame& frame);

    // The edited copy, valid after OK.
    const eTSCanFrame& frame() const { return m_frame; }

private:
    // As many data fields as the length asks, none for a remote request.
    void showDataFields();
    void updateDataFields();
    void OnIdText(wxCommandEvent&);
    void OnExtended(wxCommandEvent&);
    void OnActivation(wxCommandEvent&);
    void OnDataText(wxCommandEvent& event);
    void OnChildFocus(wxChildFocusEvent& event);
    void OnOk(wxCommandEvent&);

    eTSCanFrame m_frame;
    wxTextCtrl* m_id;
    wxCheckBox* m_extended;
    wxSpinCtrl* m_length;
    std::array<wxTextCtrl*, 8> m_data{};
    std::array<wxStaticText*, 8> m_dataLabels{};
    wxStaticText* m_dataLabel;
    wxRadioButton* m_cycle;
    wxRadioButton* m_manual;
    wxSpinCtrl* m_frequency;
    wxCheckBox* m_paused;
    wxCheckBox* m_rtr;
    wxTextCtrl* m_comment;
};

// Hexadecimal digits of a field, as many as it holds; anything else (pasted text too) reads as 0.
uint32_t readHexField(const wxString& text);
