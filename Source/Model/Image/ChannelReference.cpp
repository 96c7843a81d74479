#include "Model/Image/ChannelReference.h"

#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"

namespace
{
// Before this configuration version the device takes the client's numbers as they are.
constexpr int firstTaggedVersion = 73;

// The tags of the device form. A wide channel (16 bits or more) is counted from the first u8x16 id.
constexpr uint16_t constantTag = 0x8000;
constexpr uint16_t wideBitTag = 0x4000;
constexpr uint16_t x8BitTag = 0x2000;
constexpr uint16_t unsignedTag = 0x1000;
constexpr uint16_t x32Tag = 0x0C00;
constexpr uint16_t x16Tag = 0x0800;
constexpr int bitIndexShift = 10;
constexpr uint16_t numberMask = 0x3FF;
constexpr uint16_t x32NumberMask = 0x1FF;

// The device reads a channel as a signed 32-bit number, which these need no help with.
bool needsUnsignedTag(eStorageType type)
{
    return type != eStorageType::u32 && type != eStorageType::boolean && !isSignedStorage(type);
}
} // namespace

uint16_t encodeChannelRef(uint32_t reference)
{
    if (theMemoryMap->configurationVersion < firstTaggedVersion)
        return static_cast<uint16_t>(reference);
    if (channelRef::isConstant(reference))
        return static_cast<uint16_t>(reference | constantTag);

    const int id = channelRef::id(reference);
    const int wideNumber = id - theLogMap->firstU8x16Id;
    if (channelRef::isBit(reference))
    {
        const int bit = channelRef::bitIndex(reference);
        return static_cast<uint16_t>(wideNumber < 0 ? x8BitTag | (bit & 7) << bitIndexShift | id
                                                    : wideBitTag | bit << bitIndexShift | wideNumber);
    }

    int form = id;
    if (wideNumber >= 0)
        form = id < theLogMap->first16BitId ? x32Tag | wideNumber / 2 : x16Tag | wideNumber;
    if (needsUnsignedTag(theLogMap->getChannelDef(id).getStorageType()))
        form |= unsignedTag;
    return static_cast<uint16_t>(form);
}

uint32_t decodeChannelRef(uint16_t deviceForm)
{
    if (theMemoryMap->configurationVersion < firstTaggedVersion)
        return deviceForm;
    if (deviceForm & constantTag)
        return channelRef::makeConstant(deviceForm);

    const uint32_t firstWideId = theLogMap->firstU8x16Id;
    const uint32_t number = deviceForm & numberMask;
    if (deviceForm & wideBitTag)
        return channelRef::makeBit(firstWideId + number, deviceForm >> bitIndexShift & 0xF);
    if (deviceForm & x8BitTag)
        return channelRef::makeBit(number, deviceForm >> bitIndexShift & 7);
    if ((deviceForm & x32Tag) == x32Tag)
        return firstWideId + 2 * (deviceForm & x32NumberMask);
    return deviceForm & x16Tag ? firstWideId + number : number;
}
