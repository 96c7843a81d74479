#pragma once

#include "Core/InternalLogs/InternalLogDirectory.h"

// While this lives the connected device is in receive-log mode: it gives access to its internal log memory, and is not
// polled for its live log.
class eReceiveLogMode
{
public:
    // How long a device may take to get ready, or to make headway in erasing.
    explicit eReceiveLogMode(double patienceSeconds = 5);
    ~eReceiveLogMode();
    eReceiveLogMode(const eReceiveLogMode&) = delete;
    eReceiveLogMode& operator=(const eReceiveLogMode&) = delete;

    // Waits for the device and fills `logs`. Returns its status word: internalLog::statusReady, or why not.
    uint32_t readDirectory();

    // Shows its progress. False when the device did not report the end.
    bool eraseAll();

    // The message for a status other than ready.
    static wxString describeStatus(uint32_t status);

    std::vector<eInternalLogEntry> logs;

private:
    uint32_t waitUntilReady() const;

    double m_patienceSeconds;
};
