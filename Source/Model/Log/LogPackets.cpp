/*
 * Recognises, measures, verifies and builds log packets at the byte level. The size field counts
 * the bytes before padding, and the CRC covers just those, with its own field taken as zero.
 * sealLogPacket() writes both fields in the form that hasValidCrc() tests, so the two must change
 * together.
 */
#include "Model/Log/LogPackets.h"

#include "Common/Crc16.h"
#include "Common/Text.h"
#include "Model/Channels/LogFrequency.h"

bool isLogFrame(eByteSpan packet)
{
    return !packet.empty() && (packet[0] == logPacket::dataFrame || packet[0] == logPacket::selfDescribingFrame);
}

std::optional<size_t> getStoredLogPacketSize(eByteSpan start)
{
    if (start.size() < logPacket::crcOffset)
        return std::nullopt;

    // For a self-describing frame these bytes are not a size, and the value is replaced below.
    size_t size = loadU16(&start[logPacket::sizeOffset]);
    switch (start[0])
    {
    case logPacket::selfDescribingFrame: size = (start[1] + 1) * logPacket::alignment; break;
    case logPacket::compressedBaseBuffer:
    case logPacket::nameBuffer:
    case logPacket::bookmark:
    case logPacket::baseBuffer:
    case logPacket::request:
    case logPacket::dataFrame: break;
    default: return std::nullopt;
    }

    // The limit of 1024 bytes applies to frames only; other packets may be as large as the field
    // allows.
    if (size < logPacket::commonHeaderSize || (isLogFrame(start) && size > logPacket::maxFrameSize))
        return std::nullopt;
    return paddedLogPacketSize(size);
}

uint16_t computeLogPacketCrc(eByteSpan packet)
{
    // The CRC field, bytes 4 and 5, is left out of the list and so becomes zero. The packet must
    // have at least 6 bytes.
    const uint8_t header[logPacket::commonHeaderSize] = {packet[0], packet[1], packet[2], packet[3]};
    return crc16Update(packet.subspan(logPacket::commonHeaderSize), crc16Modbus(header));
}

bool hasValidCrc(eByteSpan packet)
{
    eByteReader in{packet};
    in.skip(logPacket::sizeOffset);
    const size_t size = in.u16();
    const uint16_t crc = in.u16();
    // The size is tested first, because first(size) needs it to lie within the packet.
    return size >= logPacket::commonHeaderSize && size <= packet.size() &&
           computeLogPacketCrc(packet.first(size)) == crc;
}

void sealLogPacket(eBytes& packet)
{
    // The CRC covers the size field, so the size goes in first. Padding comes last and counts in
    // neither.
    storeU16(&packet[logPacket::sizeOffset], static_cast<uint16_t>(packet.size()));
    storeU16(&packet[logPacket::crcOffset], computeLogPacketCrc(packet));
    packet.resize(paddedLogPacketSize(packet.size()));
}

eBytes makeBookmarkPacket(const eLogBookmark& bookmark)
{
    constexpr size_t maxTextBytes = 65000; // The packet's size is 16 bits wide.
    eBytes packet;
    eByteWriter out{packet};
    // The five bytes leave room for size and CRC, which are written on sealing, and one more. The
    // text begins at byte 16.
    out.u8(logPacket::bookmark).u8(bookmark.kind).fill(5);
    out.u8(static_cast<uint8_t>(bookmark.startTick % ticksPerFrame * millisecondsPerTick));
    // An end before the start is stored as a duration of zero.
    out.u32(static_cast<uint32_t>(std::max(bookmark.endTick - bookmark.startTick, 0)) * millisecondsPerTick).fill(4);
    out.bytes(toUtf8(truncateToUtf8Length(bookmark.text, maxTextBytes)));
    sealLogPacket(packet);
    return packet;
}
