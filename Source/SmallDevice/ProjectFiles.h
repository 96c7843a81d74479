// The files of the small-device window and the project commands of the active row: loading and saving a device's
// project, restoring its defaults, exporting the definition of its stream, its manual, and the trace file.
#pragma once

#include "SmallDevice/SessionState.h"

class eTSBusTrace;
class eTSDeviceVariables;

// The folder of the user's projects, traces and exports.
wxString smallDeviceProjectFolder();

// The files that "Export CAN definition" writes of the active device's stream.
enum class eTSStreamFormat
{
    canx,
    dbc,
    html,
};

class eTSProjectFiles
{
public:
    eTSProjectFiles(eTSSessionState& state, eTSDeviceVariables& variables, eTSBusTrace& trace)
        : m_state(state), m_variables(variables), m_trace(trace)
    {
    }

    // The project commands of the current device, which ask the user. Loading reads the file, asks before taking a
    // project of another major firmware version, and sends its variables; restoring the defaults asks first, and
    // gives a keypad its default node. True when the variable rows were built anew.
    bool loadProject();
    void saveProject();
    bool restoreDefaults();

    // Asks where the current device's stream definition goes and writes it there.
    void exportStream(eTSStreamFormat format);

    // "User &manual": opens the current device's manual, or says that it has none.
    void openManual();
    // The address of the current device's manual; empty unless it is a web page, since the device or a project
    // file supplies it.
    wxString manualAddress();

    // "&Save trace": asks where, and writes the trace there.
    void saveTrace();

private:
    eTSSessionState& m_state;
    eTSDeviceVariables& m_variables;
    eTSBusTrace& m_trace;
};
