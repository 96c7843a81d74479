// Collects the items of a request to the device. A packet on the wire is
//   0 kind and flags, 1 sequence, 2-3 length, 4-5 CRC, 6 second sequence, 7... items, zeros up to a multiple of 8.
// The builder takes any amount: what does not fit one packet goes on in the next, so the transport sends
// packetCount() packets in order and stops at the first that fails.
#pragma once

#include "Common/Bytes.h"
#include "Protocol/ItemCodes.h"

#include <bitset>

class ePacketBuilder
{
public:
    static constexpr size_t headerSize = 7;
    static constexpr size_t dataCapacity = 5120;
    static constexpr uint8_t packetKind = 0xE3;

    void clear() { *this = {}; }

    void beginItem(eItem item);
    void appendU8(uint8_t value);
    void appendU16(uint16_t value);
    void appendU32(uint32_t value);
    void appendBytes(eByteSpan bytes);

    // An item that writes bytes at an offset and is too large for a packet becomes several items of the same effect.
    // Any other item of that size is a mistake of the caller's, and throws std::length_error.
    void endItem();

    // A whole item at once.
    void addItem(eItem item, eByteSpan payload = {});

    bool empty() const { return m_packets.empty(); }
    size_t packetCount() const { return m_packets.size(); }
    // The kinds of item that it holds, by their codes.
    using eItemSet = std::bitset<256>;
    const eItemSet& heldItems() const { return m_heldItems; }
    static bool holds(const eItemSet& items, eItem item) { return items.test(static_cast<uint8_t>(item)); }
    // Whether they change the unit's configuration, which it keeps only until its power ends unless it is made
    // permanent.
    static bool writesConfiguration(const eItemSet& items);

    // The finished items of one packet.
    eByteSpan items(size_t packet = 0) const { return m_packets.at(packet); }

    // One packet as it goes on the wire.
    eBytes finalize(uint8_t sequence, uint8_t secondSequence, uint8_t flags = 1, size_t packet = 0) const;

private:
    void place(eItem item, eByteSpan payload);
    void placeInPieces(eItem item, eByteSpan payload);

    std::vector<eBytes> m_packets;
    eItem m_openItem{};
    eBytes m_openPayload;
    eItemSet m_heldItems;
};
