#pragma once

#include "Core/LinkStatus.h"

// Watches the channels that have an alarm, and keeps each alarm on show for a while after it last fired.
class eAlarms
{
public:
    // Called at each tick of the communication timer.
    eAlarmDisplay update();
    void reset() { m_raised.clear(); }

    std::vector<int> alarmChannels;

private:
    struct eRaised
    {
        int channel;
        int ticksLeft;
    };

    std::vector<eRaised> m_raised;
    unsigned m_ticks = 0;
};
