#pragma once

#include "Model/Image/UberBytes.h"

#include <array>
#include <optional>
#include <vector>

// The channel ids that the log description reserves for the unified channels of one class.
struct eUnifiedPool
{
    uint16_t firstId = 0;
    uint16_t maximum = 0;
    uint16_t step = 1;
    std::vector<size_t> entries; // Of the slots in use: their entries in eUnifiedPools::unifiedNames().

    uint16_t channelId(size_t slot) const { return static_cast<uint16_t>(firstId + slot * step); }
};

// The three pools of unified channels (x8, x16, x32): which slot of each the names of the uberBuffer use, and what
// their records say of the values. A channel id is a pool's first id plus its slot times the pool's step.
class eUnifiedPools
{
public:
    // The records are read from `bytes`, which outlives this object.
    explicit eUnifiedPools(const eUberBytes& bytes);

    // Takes the pools' first ids and sizes from the log description; the slots are then all free.
    void resetPools();

    const eUnifiedPool& pool(uint8_t unifiedClass) const { return m_pools.at(unifiedClass - 1); }

    bool isPoolFull(uint8_t unifiedClass) const;
    wxString tooManyChannelsText(uint8_t unifiedClass) const;

    // The entries that define a channel, in image order.
    const std::vector<eUberNameEntry>& unifiedNames() const { return m_unifiedNames; }
    uint16_t getUnifiedChannelId(const eUberNameEntry& entry) const;

    // Ignores case; 0xC000 when there is none.
    uint32_t findUnifiedChannel(const wxString& name) const;

    // The class of the pool that an id lies in; nameKind::plain outside the pools.
    uint8_t unifiedClassOf(uint32_t channelId) const;

    // Nothing for an id outside the pools; empty for a slot that is not in use.
    std::optional<wxString> getUnifiedChannelName(uint32_t channelId) const;
    bool isUnifiedChannelDefined(uint32_t channelId) const;

    // These answer with `fallback` for an id that is no unified channel in use.
    std::optional<eUnifiedChannel> getUnifiedChannel(uint32_t channelId) const;
    float getUnifiedMultiplier(uint32_t channelId, float fallback) const;
    float getUnifiedOffset(uint32_t channelId, float fallback) const;
    uint16_t getUnifiedUnit(uint32_t channelId, uint16_t fallback) const;
    uint8_t applyUnifiedSign(uint32_t channelId, uint8_t storageCode) const;

    // Takes the slots in use from the names of the items, one entry for each, in image order.
    void rebuildNamePools(std::vector<eUberNameEntry> names);
    // Gives up the entries, whose room the next ones for rebuildNamePools are read into. The slots are then all free.
    std::vector<eUberNameEntry> takeNameRoom();

    // Gives the channel definitions of the slots in use the range of values that their records allow.
    void refreshUnifiedRanges() const;

    // Whether an uberBuffer has more records in a unified region than its pool has slots: the reason when it has.
    wxString findPoolError(eByteSpan image) const;

    // The part of the developers' region header that gives the pools.
    wxString writeUnifiedConstants() const;

private:
    struct eUnifiedSlot
    {
        uint8_t unifiedClass;
        size_t slot;
    };

    std::optional<eUnifiedSlot> findSlot(uint32_t channelId) const;
    // The name of a slot in use; nullptr for one that is free.
    const wxString* slotName(const eUnifiedSlot& slot) const;

    const eUberBytes& m_bytes;
    std::array<eUnifiedPool, unifiedClassCount> m_pools;
    std::vector<eUberNameEntry> m_unifiedNames;
};
