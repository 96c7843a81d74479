#pragma once

#include "Common/Signal.h"
#include "Common/Single.h"

#include <vector>

// Keeps the user's display settings of the channels in "logChannels.xml", and tells the link which channels have an
// alarm. The settings themselves are fields of the channel definitions.
class eLogChannelSettings
{
public:
    // Lays the file over every description that is loaded, beginning with the current one.
    eLogChannelSettings();

    void loadLogChannelsXml();

    // A failure is shown, and the next call tries again.
    void saveLogChannelsXmlIfChanged();
    void markChanged() { m_logChannelsChanged = true; }

    void updateAlarmChannelsList();

private:
    // Renumbering moves an alarm to another id.
    void followMovedAlarms();

    bool m_logChannelsChanged = false;
    std::vector<int> m_alarmChannels;
    std::vector<eSubscription> m_subscriptions;
};

inline eSingle<eLogChannelSettings> theLogChannelSettings;
