// Writes the messages of a DBC file as a CANX file of received frames: messages whose identifiers differ only in
// their three lowest bits share one message object, each message is a frame of it, and each plain signal a channel.
#pragma once

#include "Model/CanFiles/CanxDocument.h"
#include "Model/CanFiles/DbcReader.h"
#include "Model/CanFiles/UnitMap.h"

#include <set>

struct eDbcToCanx
{
    // Frames, message objects and channels written.
    int frames = 0;
    int mobs = 0;
    int signals = 0;
    // Signals that no channel can carry, one sentence each.
    std::vector<wxString> leftOut;
};

// The CANX document of the messages. Units go through the unit map, which collects those it could not convert.
eCanxDocument buildCanxDocument(const eDbcConverter& dbc, eUnitMap& unitMap, eDbcToCanx& counts);

// Appends the frame of one message, at `offset` from the message object's base identifier, with a channel for each
// plain signal. Channel ids are made distinct from those in `usedIds`.
void addFrameChannels(eCanxMessage& mob, uint8_t offset, const wxString& id, const eDbcMessage& message,
                      eUnitMap& unitMap, std::set<wxString>& usedIds, eDbcToCanx& counts);
