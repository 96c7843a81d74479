/*
 * Decodes and patches the raw identity block of one unit. The version, name and serial getters
 * read the bytes anew at each call, so what a setter writes shows in the next read with no cache
 * to refresh. The address is compared as a pair of 64-bit numbers, which decides both equality and
 * table order. The stored image is kept apart from the block.
 */
#include "Core/ConnectedDevice.h"

#include "Common/Text.h"
#include "Model/Image/MemoryMap.h"

namespace
{
constexpr size_t versionFrameIndex = identityLayout::version / eCanFrame::maxLength;
constexpr uint16_t erasedVersion = 0xFFFF;

// The address as two little-endian numbers.
std::pair<uint64_t, uint64_t> keyOf(const eConnectedDevice& device)
{
    eByteReader in{device.getIdentity()};
    const auto next = [&in] {
        // Read in a statement of its own, since `|` fixes no order for its operands. Bytes 01 00
        // 00 00 02 00 00 00 give 0x0000000200000001.
        const uint64_t low = in.u32Le();
        return uint64_t{in.u32Le()} << 32 | low;
    };
    // Braces evaluate from left to right, so the first eight bytes become the first number.
    return {next(), next()};
}
}

eConnectedDevice::eConnectedDevice(const eIdentityBlock& identity) : m_identity{identity} {}

eFrameBytes eConnectedDevice::getFrame(size_t index) const
{
    // Frame 2 starts at byte 16. The index must stay within the block, as `subspan` does not check
    // it.
    return eCanFrame::withData(0, eByteSpan{m_identity}.subspan(index * eCanFrame::maxLength)).data;
}

eVersionFrame eConnectedDevice::getVersion() const
{
    return eVersionFrame::decode(getFrame(versionFrameIndex));
}

void eConnectedDevice::setVersion(const eVersionFrame& version)
{
    std::ranges::copy(version.encode(), &m_identity[identityLayout::version]);
}

bool eConnectedDevice::isInBootloader() const
{
    // A version below 10 also counts: 9 / 10 is 0, while 10 / 10 is 1. The erased value needs its
    // own test, because 65535 / 10 is 6553.
    const eVersionFrame version = getVersion();
    return (version.flags & deviceFlag::bootloader) || version.firmwareVersion / 10 == 0 ||
           version.firmwareVersion == erasedVersion;
}

wxString eConnectedDevice::getDeviceName() const
{
    return decodeDeviceName(m_identity);
}

void eConnectedDevice::setNameBytes(std::span<const uint8_t, identityLayout::nameSize> name)
{
    std::ranges::copy(name, &m_identity[identityLayout::name]);
}

eSerialNumber eConnectedDevice::getSerialNumber() const
{
    const eIdentityStamp stamp = getIdentityStamp();
    // The head byte and the four tail bytes, which lie apart in the block, are adjacent in the
    // stamp.
    return eSerialNumber::fromBytes(std::span{stamp}.last<5>());
}

wxString eConnectedDevice::getSerialNumberText() const
{
    return getSerialNumber().getFormattedText();
}

wxString eConnectedDevice::getRevisionText() const
{
    return revisionText(m_identity[identityLayout::revision]);
}

eIdentityStamp eConnectedDevice::getIdentityStamp() const
{
    const uint8_t* tail = &m_identity[identityLayout::serialTail];
    return {m_identity[identityLayout::revision],
            0,
            0,
            m_identity[identityLayout::serialHead],
            tail[0],
            tail[1],
            tail[2],
            tail[3]};
}

wxString eConnectedDevice::getProcessorId() const
{
    return formatFrameBytesCompact(getFrame(0)) + formatFrameBytesCompact(getFrame(1));
}

bool eConnectedDevice::isAddressTailEmpty() const
{
    return keyOf(*this).second == 0;
}

bool eConnectedDevice::hasSameAddress(const eConnectedDevice& other) const
{
    return keyOf(*this) == keyOf(other);
}

bool eConnectedDevice::isOrderedBefore(const eConnectedDevice& a, const eConnectedDevice& b)
{
    // Strictly greater, so of two equal addresses neither comes first, as a sort requires.
    return keyOf(a) > keyOf(b);
}

void eConnectedDevice::getStoredImage(eMutableByteSpan image) const
{
    const eByteSpan source = m_storedImage.empty() ? eByteSpan{theMemoryMap->referenceImage.bytes} : m_storedImage;
    // The smaller size limits the copy; bytes of `image` past the source's end keep their values.
    std::copy_n(source.begin(), std::min(source.size(), image.size()), image.begin());
}

void eConnectedDevice::setStoredImage(eByteSpan image)
{
    m_storedImage.assign(image.begin(), image.end());
}

wxString decodeDeviceName(const eIdentityBlock& identity)
{
    const eByteSpan name = eByteSpan{identity}.subspan(identityLayout::name, identityLayout::nameSize);
    return std::ranges::all_of(name, [](uint8_t byte) { return byte == 0xFF; }) ? wxString{}
                                                                                : stringFromFixedUtf8(name);
}

wxString formatFrameBytes(const eFrameBytes& b)
{
    return wxString::Format("%02X %02X %02X %02X  %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
}

wxString formatFrameBytesCompact(const eFrameBytes& b)
{
    return wxString::Format("%02X%02X%02X%02X%02X%02X%02X%02X", b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
}
