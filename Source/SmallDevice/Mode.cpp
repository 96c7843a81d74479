/*
 * Sorts the command line into options, then either previews change logs or runs the window with a
 * session. The session lives on the stack around the window call, so its destructor releases the
 * device after the window returns.
 */
#include "SmallDevice/Mode.h"

#include "Protocol/SmallDeviceLayout.h"

#include "Core/Communication.h"

eTarselOptions parseTarselWords(const std::vector<wxString>& words)
{
    eTarselOptions options;
    for (const wxString& word : words)
    {
        const wxString lower = word.Lower();
        // The suffix is tested in lower case, but the path is kept as typed. Other words are
        // ignored.
        if (lower.EndsWith(".td"))
            options.changelogPaths.push_back(word);
        else if (lower == "-dev")
            options.developer = true;
    }
    return options;
}

// The transport is built on m_port, so m_port must stay declared before it.
eTarselSession::eTarselSession(eCommunication& comm, const eTarselOptions& options)
    : m_comm(comm), m_options(options), m_port(comm), m_transport(m_port, systemSmallDeviceClock())
{
}

bool eTarselSession::adapterOpen() const
{
    return m_comm.isAdapterOpen();
}

eTarselSession::~eTarselSession()
{
    if (!adapterOpen() || !releaseAtEnd)
        return;
    // The device that was addressed last goes back to its normal work.
    m_port.write(eCanFrame::withData(SmallDevice::requestHeaderId, SmallDevice::releaseFrame));
    m_port.setAcceptanceRange(0, 0xFFFFFFFF);
}

int startTarselMode(const std::vector<wxString>& words, eCommunication& comm,
                    const std::function<int(eTarselSession&)>& runWindow,
                    const std::function<void(const wxString& path)>& preview)
{
    const eTarselOptions options = parseTarselWords(words);
    // Returning here means that no session is built.
    if (!options.changelogPaths.empty())
    {
        for (const wxString& path : options.changelogPaths)
            if (preview)
                preview(path);
        return 0;
    }
    eTarselSession session{comm, options};
    return runWindow ? runWindow(session) : 0;
}
