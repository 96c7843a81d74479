// The small-device start-up mode: what it takes from the command line, and the session that holds the adapter while
// its window runs. The mode is single-threaded; it builds no communication thread or timer of the engine unit.
#pragma once

#include "SmallDevice/CommunicationPort.h"
#include "SmallDevice/Transport.h"

#include <functional>
#include <vector>
#include <wx/string.h>

class eCommunication;

struct eTarselOptions
{
    bool developer = false; // "-dev": the developer's checks and notes.
    // Arguments ending in ".td", case ignored: change-log previews in place of the window.
    std::vector<wxString> changelogPaths;
};

eTarselOptions parseTarselWords(const std::vector<wxString>& words);

// The adapter and the buffer protocol for the time the mode runs. The adapter is opened by the window's connection,
// after the user has chosen how to reach the bus; offline it is never opened.
class eTarselSession
{
public:
    eTarselSession(eCommunication& comm, const eTarselOptions& options);
    // Releases the addressed device.
    ~eTarselSession();

    bool adapterOpen() const;
    const eTarselOptions& options() const { return m_options; }
    eISmallDevicePort& port() { return m_port; }
    eTSTransport& transport() { return m_transport; }
    // Off when the window releases the device it addressed itself.
    bool releaseAtEnd = true;

private:
    eCommunication& m_comm;
    eTarselOptions m_options;
    eTSCommunicationPort m_port;
    eTSTransport m_transport;
};

// Runs the mode: hands the session to the window and returns the program's exit code. `runWindow` shows the mode's
// window until the user closes it. With change logs named on the command line, `preview` shows each of them in turn
// instead, and the window never opens.
int startTarselMode(const std::vector<wxString>& words, eCommunication& comm,
                    const std::function<int(eTarselSession&)>& runWindow,
                    const std::function<void(const wxString& path)>& preview = {});
