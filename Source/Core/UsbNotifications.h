#pragma once

#include "Core/Ticker.h"
#include "Core/WatchedAdapter.h"
#include "Platform/InstanceMessages.h"
#include "Platform/SystemEvents.h"

#include <optional>

// Tells the adapter link when the Brannoc adapter is plugged in or out, when the computer has slept, and when
// another instance of the program asks for the adapter.
class eUsbNotifications
{
public:
    explicit eUsbNotifications(eIWatchedAdapter& adapter);

    // Handles what has happened since the last call.
    void poll();

    void onSystemEvent(const eSystemEvent& event);

    // Asks every other instance to release the adapter, and waits until they have.
    void findAllWindows();

    // Polls from now on at the moments of a timer of the same period that starts now: two timers that are started
    // together wake the program together, and each wake costs the toolkit a pass over all the windows.
    void restartPolling();

private:
    eIWatchedAdapter& m_adapter;
    eSystemEvents m_systemEvents;
    eInstanceMessages m_instances;
    std::optional<eTicker> m_ticker;
};
