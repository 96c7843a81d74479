/*
 * Edits a copy of the working log settings and puts it into effect only when it differs, can be
 * prepared and fits the device's memory. The three public functions differ in which channels they
 * edit, and all end in apply(), which pushes the undo step, sends the block and emits the change
 * signal. So a command over many channels is still one undo step and one send.
 */
#include "Model/Log/LogFrequencyChange.h"

#include "Common/Prompter.h"
#include "Model/Channels/LogMap.h"
#include "Model/DeviceLink.h"
#include "Model/Image/ChannelReference.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/UndoHistory.h"

namespace
{
void setChannel(eLogRequestBlock& block, uint16_t channel, eLogFrequency frequency, eLogProfileChoice profile)
{
    // The device has no values for the client's own channels, and no project keeps a rate for the constants.
    const bool isConstant = channel <= channelRef::deleted;
    // Off always passes, so an entry that such a channel already has can still be cleared.
    if ((isConstant || theLogMap->getChannelDef(channel).clientFlag) && frequency != eLogFrequency::off)
        return;
    if (profile)
        block.setChannelProfileFrequency(channel, *profile, frequency);
    else
        block.setChannelFrequency(channel, frequency);
}

bool apply(eLogRequestBlock& block, const wxString& undoName)
{
    // An unchanged block ends here, before any undo step or send. The preparation must precede the
    // room check, which looks at block.request.
    if (block == workingLogSettings() || !prepareLogRequestsToQARNO(block))
        return false;
    if (!hasRoomForLogRequest(block.request))
    {
        showMessageBox("There is not enough free memory in the device for the log request.", wxOK | wxICON_WARNING);
        return false;
    }

    theUndoHistory->push(undoName);
    // Read before the send, so that the message below depends on the state in which the send
    // began. Without a connection the change still counts as made.
    const bool wasConnected = deviceLink().isConnected();
    const bool sent = sendLogRequestsToQARNO(block);
    theModelEvents->logFrequenciesChanged.emit();
    if (wasConnected && !sent)
        showErrorBox("The device did not confirm the new log frequency.");
    return true;
}
}

bool setChannelLogFrequency(uint16_t channel, eLogFrequency frequency, eLogProfileChoice profile)
{
    eLogRequestBlock block = workingLogSettings();
    setChannel(block, channel, frequency, profile);
    return apply(block, "Set channel log frequency");
}

bool setChannelsLogFrequency(std::span<const uint16_t> channels, eLogFrequency frequency, const wxString& undoName)
{
    eLogRequestBlock block = workingLogSettings();
    for (const uint16_t channel : channels)
        setChannel(block, channel, frequency, {});
    return apply(block, undoName);
}

bool setGroupLogFrequency(int groupIndex, eLogFrequency frequency, eLogProfileChoice profile)
{
    const eLogGroupDef& group = theLogMap->logGroups.at(groupIndex);
    eLogRequestBlock block = workingLogSettings();
    // A group with a negative slot has no setting of its own; only its channels change.
    if (group.groupSlot >= 0 && profile)
        block.setGroupProfileFrequency(group.groupSlot, *profile, frequency);
    else if (group.groupSlot >= 0)
        block.setGroupFrequency(group.groupSlot, frequency);

    for (const eChannelDef& channel : theLogMap->channels)
    {
        // Setting a rate passes over unavailable channels, but turning off reaches them too.
        if (channel.groupName == group.name && (frequency == eLogFrequency::off || channel.isAvailable()))
            setChannel(block, channel.channelId, frequency, profile);
    }
    return apply(block, "Set group log frequency");
}
