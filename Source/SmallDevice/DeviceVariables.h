// The values of the active row that the user edits: a device's variables, which its rows show and which go to a live
// device after each edit, its comment, and a keypad's node. What the device refuses is put back to what it holds.
#pragma once

#include "SmallDevice/SessionState.h"

class eTSDeviceVariables
{
public:
    explicit eTSDeviceVariables(eTSSessionState& state) : m_state(state) {}

    // The rows of the device's variables from scratch; what the window cannot show is told as a warning. False when
    // the device is not ready.
    bool buildVariableRows(eTSDevice& device);
    // After an edit or a load: the rows follow the device, and a live device gets its variables.
    void sendVariables(eTSDevice& device);
    // The user changed variable row `index`.
    void onPropertyChanged(size_t index);

    // The comment of the current device, on the device too when it is live; false with the reason in `error`.
    bool setComment(const wxString& comment, wxString& error);
    // "Set comm&ent": asks for the comment until it fits and writes it, telling the user what failed. True when the
    // device took it.
    bool editComment();

private:
    // Puts the device's variables and rows back to what the device holds; the lines that name each value not written.
    wxString restoreHeldVariables(eTSDevice& device);
    // The device's half of `setComment`: reads its identity block and writes it back with the comment.
    bool writeComment(eTSDevice& device, const wxString& comment, wxString& error);

    eTSSessionState& m_state;
};
