#pragma once

#include "Core/InternalLogs/InternalLogDirectory.h"

// How a log is copied off the device.
struct eInternalDownloadOptions
{
    bool compressed = true;
    bool rawBlocks = false; // Each block into a file of its own, instead of the packets into a log file.
};

// Copies a log of a device that is in receive-log mode into the folder "Logs" of that device, shows the progress and
// reports how it went. Returns the log file's path when that is complete and sound, else nothing. What precedes damage
// in the log is kept as a file; a transfer that is cancelled or breaks off leaves none.
wxString downloadInternalLog(const eInternalLogEntry& entry, eInternalDownloadOptions options);
