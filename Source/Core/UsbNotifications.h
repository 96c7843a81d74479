#pragma once

#include "Core/Ticker.h"
#include "Platform/InstanceMessages.h"
#include "Platform/SystemEvents.h"

// Tells the communication object when the Brannoc adapter is plugged in or out, when the computer has slept, and when
// another instance of the program asks for the adapter.
class eUsbNotifications
{
public:
    eUsbNotifications();

    // Handles what has happened since the last call.
    void poll();

    void onSystemEvent(const eSystemEvent& event);

    // Asks every other instance to release the adapter, and waits until they have.
    void findAllWindows();

private:
    eSystemEvents m_systemEvents;
    eInstanceMessages m_instances;
    eTicker m_ticker;
};
