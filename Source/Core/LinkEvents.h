#pragma once

#include "Common/Signal.h"
#include "Core/LinkStatus.h"

// What the link tells the rest of the program. Each part of the link emits its own; the windows subscribe.
struct eLinkEvents
{
    eSignal<> connectionChanged;
    eSignal<eStatusField, const eStatusText&> statusChanged;
    eSignal<const eAlarmDisplay&> alarmsChanged;
    // The device table, a name in it or the current device changed: see `eDeviceList::getDeviceButtonLabel`.
    eSignal<> devicesChanged;
    // A log file was loaded, or the log was emptied.
    eSignal<> logLoaded;
    eSignal<> logCleared;
    // The user gave up a loaded log in order to record.
    eSignal<> recordingRestarted;
    // Around a firmware upgrade, whatever its outcome.
    eSignal<> firmwareUpgradeStarting;
    eSignal<> firmwareUpgradeEnded;
};
