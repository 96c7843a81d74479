// Adds, removes and replaces the records of one working copy (eUberItem) while keeping its four parallel stores in
// step: the records, their state bytes, the encoded name entries and the unified channels of each class. The frame
// editor and the importers change the channels of a received frame only through it; the same accessor over the frame
// and sub-frame copies serves their records.
#pragma once

#include "Model/Image/UberItem.h"

class eCanbusReceiveChannelList
{
public:
    explicit eCanbusReceiveChannelList(eUberItem& item);

    int count() const { return m_item.itemCount; }
    size_t recordSize() const { return m_recordSize; }

    eMutableByteSpan record(int index);
    eByteSpan record(int index) const;
    const eUberNameEntry& entry(int index) const { return m_item.names[static_cast<size_t>(index)]; }

    // At `index`, or appended when index is count(). False, with nothing changed, when the name cannot be encoded or
    // the record has the wrong size.
    bool insertChannel(int index, eByteSpan record, const eUberNameEntry& entry);
    // The new channel's index, or -1 when it was refused.
    int appendChannel(eByteSpan record, const eUberNameEntry& entry);
    void removeChannel(int index);
    // The entry keeps the pending state and loaded slot of the one it replaces: it is the same channel, edited.
    bool replaceChannel(int index, eByteSpan record, const eUberNameEntry& entry);
    // Takes the channel from `from` to `to`, its entry with its pending state and loaded slot.
    void moveChannel(int from, int to);

    // Appends a record to an array without names.
    void appendRecord(eByteSpan record);
    void removeRecord(int index);

    // Where the encoding of entry `index` begins in the name bytes.
    size_t nameOffset(int index) const;

    // Whether the name bytes decode to the entries and the unified records are as the entries say.
    bool isConsistent() const;

private:
    bool hasNames() const { return m_item.array->hasNames; }
    eBytes& names() { return m_item.regions[N_TypesNames]; }
    void insertUnified(uint8_t kind, size_t slot, const eUnifiedChannel& channel);
    void eraseUnified(uint8_t kind, size_t slot);

    eUberItem& m_item;
    size_t m_recordSize;
    size_t m_stateSize;
};
