#pragma once

#include "Model/Channels/ChannelIds.h"
#include "Model/Image/NameEntry.h"

#include <array>
#include <vector>

class eMapItem;
class eMapTable;
class eMapTableAxis;
class ePacketBuilder;
struct eStructDef;

// One renumbering of the unified channels, which are numbered by their slot in a pool and so move when elements come,
// go or change places. Makes every reference, log rate and recorded sample follow its channel.
class eChannelRemap
{
public:
    // The identity.
    eChannelRemap();

    // From one list of eUberBuffer::unifiedNames to another: a channel is known by its name, or, renamed, by its slot.
    static eChannelRemap between(const std::vector<eUberNameEntry>& before, const std::vector<eUberNameEntry>& after);
    // Every id of the pools that no unified channel uses now is gone; all others stay.
    static eChannelRemap forgettingUnusedSlots();

    // The `remaining` ids from `start` began with `oldCount` ids that are gone, and now begin with `newCount` new ones.
    void shiftRange(size_t start, size_t oldCount, size_t newCount, size_t remaining);
    void exchangeRanges(size_t start, size_t firstCount, size_t secondCount);
    void mapChannel(size_t oldId, size_t newId);

    // channelRef::deleted for a channel that is gone.
    uint32_t remapRef(uint32_t reference) const;

    // These write the image, queue the writes and tell whether there were any.
    bool remapField(ePacketBuilder& builder, const eMapItem& item, int32_t address) const;
    bool remapStructChannels(ePacketBuilder& builder, const eStructDef& type, int32_t address) const;
    bool remapTableAxes(ePacketBuilder& builder, const eMapTable& table) const;

    // Everything in the working image, the log rates included.
    void remapAll(ePacketBuilder& builder) const;

    // What the client keeps beside the image: recorded samples and display settings.
    void moveChannelData() const;

    // Slows these channels down, the fastest first, until the log request is within its limits.
    static void limitNewChannelLogging(const std::vector<uint16_t>& channels);

private:
    bool remapAxis(ePacketBuilder& builder, const eMapTableAxis& axis) const;
    void remapLogWords() const;

    std::array<uint16_t, maxChannels> m_forward;  // The new id of each old one.
    std::array<uint16_t, maxChannels> m_backward; // The old id of each new one.
};
