// The window's decoded view of the active device's descriptor: the rule results, the active bank and the 16 stream
// slots with their CAN ids, and the value and text rules that turn a stream item's bytes into what the channel list
// shows. The view holds its own copy of the descriptor, so it never points into a device that was deleted.
#pragma once

#include "SmallDevice/Descriptor.h"

#include <array>
#include <optional>

class eTSDevice;

// A CAN id's hexadecimal digits: eight of the low 29 bits when bit 29 marks it extended, else three of the low 11.
wxString canIdDigits(uint32_t id);

struct eTSStreamSlot
{
    static constexpr int32_t unsetId = -1;

    int32_t baseId = unsetId; // Bit 29 marks an extended id.
    uint8_t idOffset = 0;
    uint16_t frameCount = 0; // Frame numbers are a byte, so up to 256.
    uint8_t compoundIndex = 0;
    bool compound = false;
    wxString name;

    bool hasBaseId() const { return baseId != unsetId; }
    uint32_t firstId() const { return static_cast<uint32_t>(baseId) + idOffset; }
};

class eTSStreamState
{
public:
    eTSStreamState() { resetStreamState(); }

    void bindDescriptor(const eTSDescriptor& descriptor) { m_descriptor = descriptor; }
    void clearSections() { m_descriptor.reset(); }
    bool bound() const { return m_descriptor.has_value(); }
    const eTSDescriptor* descriptor() const { return m_descriptor ? &*m_descriptor : nullptr; }

    // Every base id unset; bank, offsets, compound indices and names cleared. The rule results stay.
    void resetStreamState();

    bool ruleHolds(uint8_t rule) const { return ruleResults[rule] != 0; }

    std::array<uint8_t, 256> ruleResults{};
    uint8_t activeBank = 0;
    std::array<eTSStreamSlot, SmallDevice::streamSlotCount> slots;

private:
    std::optional<eTSDescriptor> m_descriptor;
};

// Fills the 256 rule results from the device's current variables; rule 255 always holds.
void evaluateRules(eTSStreamState& state, const eTSDevice& device);

// The divider of the scaled encoding as a whole number: 0 (from 50001 to 50009) where nothing may divide by it.
uint32_t decodeScaledU16(uint16_t value);
// The divider that values are divided by: 0 counts as 1.
double usableDivider(uint16_t field);

// The raw value of a stream item in an 8-byte frame. Bytes past the frame read as 0; a bit count of 32 or more
// takes the whole value.
int32_t decodeStreamItemValue(const eTSStreamItem& item, const std::array<uint8_t, 8>& data);
int32_t extractSignedBits(int32_t value, unsigned position, unsigned count);
uint32_t extractUnsignedBits(uint32_t value, unsigned position, unsigned count);

// The text of an enumerated value in table `table`, or the number when the table has no entry for it.
wxString enumValueText(const eTSDescriptor& descriptor, size_t table, int32_t value, bool isSigned);

// What the channel list shows for an item's raw value while its rule holds; arrays give an empty text.
wxString streamValueText(const eTSDescriptor& descriptor, const eTSStreamItem& item, int32_t raw);

// The text of a plain item's value into `out`, which holds `maxPlainValueText`; its length.
constexpr size_t maxPlainValueText = 64;
size_t formatPlainStreamValue(const eTSStreamItem& item, int32_t raw, char* out);

// The physical value of a plain item: multiplier x raw / divider + offset, in double precision.
double streamPhysicalValue(const eTSStreamItem& item, int32_t raw);

struct eTSIdRange
{
    bool used = false;
    uint32_t base = 0;
    uint32_t count = 0;
    uint32_t idOffset = 0;
};

using eTSIdRanges = std::array<eTSIdRange, SmallDevice::streamSlotCount>;

// "In: 600-601, 610": the used ranges by base id, joined with ", ", after the prefix; empty when none is used.
wxString formatIdRanges(const wxString& prefix, eTSIdRanges ranges);

// The ids that the device receives and sends, from its current values; also the device's status text.
wxString updateStreamSummary(eTSStreamState& state, eTSDevice& device);

// The active bank from a bank selector's current value, and the stream summary, without a grid.
void prepareDeviceVariables(eTSStreamState& state, eTSDevice& device);

// The largest block exponent of an IN CAN id that gives a block of ids at all.
constexpr uint8_t maxIdBlockExponent = 29;
