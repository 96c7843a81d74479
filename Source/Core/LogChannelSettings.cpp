/*
 * Keeps the user's gauge ranges, alarms, colours and filters of the log channels in an XML file,
 * and the list of alarmed channels in step with the log map. Loading a description reads the file
 * into the map's channels and then rebuilds the alarm list in the link state. When log frequencies
 * change or an undo step is restored, the list is compared with the map and rebuilt if it differs.
 * Saving writes only when something is marked as changed.
 */
#include "Core/LogChannelSettings.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Common/UserXmlFile.h"
#include "Core/Communication.h"
#include "Model/Channels/LogMap.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/UndoHistory.h"

#include <wx/log.h>

namespace
{
wxString settingsPath()
{
    return userPath("logChannels.xml");
}

// An attribute that is missing or no number leaves its field as it is.
void readChannel(eChannelDef& channel, const wxXmlNode& element)
{
    // `value` is a copy of the current setting and comes back untouched when the attribute cannot
    // be parsed, which is what keeps the old value.
    const auto readInt = [&](const char* name, int value) {
        tryParseInt(element.GetAttribute(name), value);
        return value;
    };
    channel.gaugeMin = parseDouble(element.GetAttribute("min"), channel.gaugeMin);
    channel.gaugeMax = parseDouble(element.GetAttribute("max"), channel.gaugeMax);
    channel.redline = parseFloat(element.GetAttribute("redline"), channel.redline);
    channel.alarmValue = parseFloat(element.GetAttribute("alarm"), channel.alarmValue);
    channel.alarmEnabled = readInt("alarmEnabled", channel.alarmEnabled) != 0;
    // Only the low byte is kept, so a stored 257 is read as 1.
    channel.alarmCondition =
        static_cast<eAlarmCondition>(readInt("alarmCondition", static_cast<int>(channel.alarmCondition)) & 0xFF);
    channel.filterSamples = static_cast<uint16_t>(readInt("filterSamples", channel.filterSamples));
    // A channel without a link keeps the colour it has, whatever the file says.
    if (channel.link != noLink)
        channel.color = readInt("color", channel.color);
}

bool saveLogChannelsXml()
{
    // Writes a decimal point in every locale, with two decimals: 14.678 is stored as 14.68 and
    // comes back as that.
    const auto decimal = [](double value) { return wxString::FromCDouble(value, 2); };
    wxXmlDocument document;
    document.SetRoot(addXmlChild(nullptr, "LogChannelsConfiuguration", {{"version", "1.0"}}));
    for (const eChannelDef& channel : theLogMap->channels)
    {
        if (channel.channelId == channelRef::zero || channel.fullId.StartsWith("placeholder"))
            continue;
        addXmlChild(document.GetRoot(), "channel",
                    {{"id", channel.fullId},
                     {"autoscale", "1"},
                     {"min", decimal(channel.gaugeMin)},
                     {"max", decimal(channel.gaugeMax)},
                     {"redline", decimal(channel.redline)},
                     {"alarm", decimal(channel.alarmValue)},
                     {"alarmEnabled", intToString(channel.alarmEnabled)},
                     {"alarmCondition", intToString(static_cast<int>(channel.alarmCondition))},
                     {"color", intToString(channel.color)},
                     {"filterSamples", intToString(channel.filterSamples)}});
    }
    // The folder has to exist before the file can be written; failure of either step returns
    // false.
    return createFolders(userPath()) && saveXmlFile(document, settingsPath());
}

// The ids come in the order of the map's channels, so two results can be compared directly to see
// whether the alarms moved.
std::vector<int> findAlarmChannels()
{
    std::vector<int> ids;
    for (const eChannelDef& channel : theLogMap->channels)
    {
        if (channel.alarmEnabled && channel.channelId != channelRef::zero)
            ids.push_back(channel.channelId);
    }
    return ids;
}
}

eLogChannelSettings::eLogChannelSettings()
    : m_subscriptions{theModelEvents->descriptionLoaded.subscribe([this] { loadLogChannelsXml(); }),
                      theModelEvents->logFrequenciesChanged.subscribe([this] { followMovedAlarms(); }),
                      theUndoHistory->restored.subscribe([this] { followMovedAlarms(); })}
{
    // A description loaded before this object was made sent its signal too early to be heard, so
    // the file is read here.
    if (!theLogMap->channels.empty())
        loadLogChannelsXml();
}

void eLogChannelSettings::loadLogChannelsXml()
{
    const auto document = loadUserXmlFile(settingsPath(), "channel properties and alarms");
    if (!document)
        return;

    for (const wxXmlNode* element : xmlChildren(document->GetRoot(), "channel"))
    {
        // Entries are matched by name. One that the current description does not know is skipped,
        // and a channel without an entry keeps its values.
        if (eChannelDef* channel = theLogMap->findChannelByName(element->GetAttribute("id")))
            readChannel(*channel, *element);
    }
    // Only after the loop, since reading the entries may have switched alarms on or off.
    updateAlarmChannelsList();
    m_logChannelsChanged = false;
}

void eLogChannelSettings::saveLogChannelsXmlIfChanged()
{
    if (!m_logChannelsChanged)
        return;
    // A failed save leaves the flag set, so the next call tries again.
    m_logChannelsChanged = !saveLogChannelsXml();
    if (m_logChannelsChanged)
        showErrorBox(wxString::Format("The channel properties could not be saved to '%s'.", settingsPath()));
}

void eLogChannelSettings::updateAlarmChannelsList()
{
    // Kept as the reference that `followMovedAlarms` compares with. The link state's list is
    // cleared first, or the old channels would stay in it.
    m_alarmChannels = findAlarmChannels();
    theCommManager->state().clearAlarmChannels();
    wxLogStatus("ALARMS LIST");
    for (const int id : m_alarmChannels)
    {
        theCommManager->state().addAlarmChannel(id);
        wxLogStatus("Alarm for channel = %d  %s", id, theLogMap->getChannelDef(id).name);
    }
}

void eLogChannelSettings::followMovedAlarms()
{
    // Compares the channel ids alone: an alarm that moves from channel 12 to 14 turns {12} into
    // {14} and counts, while a new alarm value on the same channel does not.
    if (findAlarmChannels() == m_alarmChannels)
        return;
    updateAlarmChannelsList();
    markChanged();
}
