#include "Simulator/UnitReference.h"

namespace
{
// The tags of the device form, from configuration 73 on. A wide channel (16 bits or more) is counted from the first
// wide id, one of 32 bits in steps of two. Bit 12, which marks an unsigned channel, does not change where the value is.
constexpr int firstTaggedVersion = 73;
constexpr uint16_t constantTag = 0x8000;
constexpr uint16_t wideBitTag = 0x4000;
constexpr uint16_t narrowBitTag = 0x2000;
constexpr uint16_t x32Tag = 0x0C00;
constexpr uint16_t x16Tag = 0x0800;
constexpr int bitShift = 10;
constexpr uint16_t numberMask = 0x3FF;
constexpr uint16_t x32NumberMask = 0x1FF;
constexpr uint16_t untaggedIdMask = 0x7FF; // Before the tags: the channel id itself.
constexpr uint16_t undefinedChannel = 2;   // Stands for no operand.
}

eUnitReference eUnitReference::decode(const eUnitDescription& description, uint16_t form)
{
    using enum eKind;
    const auto ofChannel = [](uint32_t id, eKind kind = channel, int bitIndex = 0) {
        const bool exists = id < maxChannels && (kind == bit || id != undefinedChannel);
        return exists ? eUnitReference{kind, static_cast<int32_t>(id), bitIndex} : eUnitReference{};
    };
    if (description.configurationVersion < firstTaggedVersion)
        return ofChannel(form & untaggedIdMask);
    if (form & constantTag)
        return {constant, static_cast<int16_t>(form << 1) >> 1};

    const uint32_t firstWide = description.firstWideChannelId;
    const int bitIndex = form >> bitShift;
    if (form & wideBitTag)
        return ofChannel(firstWide + (form & numberMask), bit, bitIndex & 0xF);
    if (form & narrowBitTag)
        return ofChannel(form & numberMask, bit, bitIndex & 0x7);
    if ((form & x32Tag) == x32Tag)
        return ofChannel(firstWide + 2 * (form & x32NumberMask));
    if (form & x16Tag)
        return ofChannel(firstWide + (form & numberMask));
    return ofChannel(form & numberMask);
}

int32_t eUnitReference::read(const eChannelValues& values) const
{
    switch (kind)
    {
    case eKind::none: return 0;
    case eKind::constant: return number;
    case eKind::channel: return values[number];
    case eKind::bit: return values[number] >> bit & 1;
    }
    return 0;
}
