/*
 * Turns the latest channel values into the alarm labels and their blinking colour, one step for
 * each update. Alarms stay in m_raised in the order in which they were first raised.
 */
#include "Core/Alarms.h"

#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Log/LogStore.h"

namespace
{
// The update that raises an alarm already counts one down: fired once, it shows for 29 updates and
// is erased in the 30th.
constexpr int holdTicks = 30;
constexpr unsigned blinkPeriod = 25;
constexpr unsigned redTicks = 15;

bool fires(int channel)
{
    const eChannelDef& definition = theLogMap->getChannelDef(channel);
    const auto value = definition.alarmEnabled ? theLogStore->getLatestValue(channel) : std::nullopt;
    return value && definition.isAlarmExceeded(*value);
}
}

eAlarmDisplay eAlarms::update()
{
    for (const int channel : alarmChannels)
    {
        if (!fires(channel))
            continue;
        const auto raised = std::ranges::find(m_raised, channel, &eRaised::channel);
        if (raised == m_raised.end())
            m_raised.push_back({channel, holdTicks});
        else
            raised->ticksLeft = holdTicks;
    }
    for (eRaised& raised : m_raised)
        --raised.ticksLeft;
    std::erase_if(m_raised, [](const eRaised& raised) { return raised.ticksLeft == 0; });

    ++m_ticks;
    // While alarms are raised, 15 of every 25 updates are red.
    eAlarmDisplay display{.whiteOnRed = m_raised.empty() || m_ticks % blinkPeriod < redTicks};
    for (const eRaised& raised : m_raised)
        if (display.labels.size() < eAlarmDisplay::maxLabels)
            display.labels.push_back(" " + channelRefToLabel(raised.channel) + " ");
    return display;
}
