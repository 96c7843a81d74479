/*
 * Decides whether a raw log packet can be decoded, and describes the first problem found.
 * checkLogPacket() picks the check by the packet's first byte. Types with a size field go through
 * checkPacketSize() or checkPacketCrc(), while a self-describing frame is walked entry by entry,
 * because its header has neither size field nor CRC. The size is tested before anything else is
 * read at a fixed offset, and the later steps rely on that order. The readers for frame entries
 * and custom data are shared with code that decodes frames.
 */
#include "Model/Log/LogPacketCheck.h"

#include "Model/Log/LogPackets.h"
#include "Model/Log/LogRemap.h"
#include "Model/Log/LogRequestBlock.h"

namespace
{
constexpr size_t minBookmarkSize = 16;
constexpr size_t minRequestSize = 112;
constexpr size_t numProfilesOffset = 7;

int sizeField(eByteSpan packet)
{
    eByteReader in{packet};
    in.skip(logPacket::sizeOffset);
    return in.u16();
}

// The packet may be longer than its size field says, since stored packets are padded to a multiple
// of 8: a size of 13 in a packet of 16 bytes passes.
eLogProblem checkPacketSize(eByteSpan packet, const char* name, size_t minimum)
{
    const int size = sizeField(packet);
    if (static_cast<size_t>(size) < minimum)
        return wxString::Format("%ls: size too small (%i)", name, size);
    if (static_cast<size_t>(size) > packet.size())
        return wxString::Format("%ls: size %i exceeds the packet (%zu bytes)", name, size, packet.size());
    return {};
}

eLogProblem checkPacketCrc(eByteSpan packet, const char* name, size_t minimum)
{
    // The size must hold first: withoutPadding() cuts the packet at it, and the stored CRC is read
    // from bytes 4 and 5. The minimum must therefore cover the common header of 6 bytes.
    if (eLogProblem problem = checkPacketSize(packet, name, minimum))
        return problem;

    const uint16_t computed = computeLogPacketCrc(withoutPadding(packet));
    const uint16_t stored = loadU16(&packet[logPacket::crcOffset]);
    if (computed != stored)
        return wxString::Format("%ls: content corruption - computed CRC (0x%04X) does not match header CRC (0x%04X)",
                                name, computed, stored);
    return {};
}

eLogProblem checkSelfDescribingPacket(eByteSpan packet, const eChannelLayout& layout)
{
    const auto length = static_cast<unsigned>(packet.size());
    if (length < describedFrame::headerSize)
        return wxString::Format("checkPacket(): size %u is too small - at least %i for header", length,
                                int{describedFrame::headerSize});
    // Byte 1 holds the length in units of 8 bytes, less one: a value of 3 means 32 bytes. The
    // length must match exactly, with no padding allowed on top.
    if (const unsigned sizeFromHeader = (packet[1] + 1) * logPacket::alignment; length != sizeFromHeader)
        return wxString::Format("checkPacket(): size %u does not match sizeFromHeader %u", length, sizeFromHeader);
    // Byte 1 could describe up to 2048 bytes, so the frame limit needs its own test.
    if (length > logPacket::maxFrameSize)
        return wxString::Format("checkPacket(): size %u too big - max 1024", length);

    const int entryCount = packet[describedFrame::entryCountOffset];
    eByteReader entries{packet.subspan(describedFrame::headerSize)};
    // Two readers run over the same bytes: one over the entries of 4 bytes, the other over the
    // samples behind them. With 3 entries the samples begin at byte 16.
    eByteReader data = entries;
    data.skip(entryCount * describedFrame::entrySize);
    // Each entry is checked before its size is used to move through the samples. An overrun ends
    // the loop and is reported after it.
    for (int i = 0; i < entryCount && !data.overran(); ++i)
    {
        const eFrameEntry entry = eFrameEntry::read(entries, layout);
        if (eLogProblem problem = checkFrameEntry(entry, layout))
            return problem;
        data.skip(entry.dataSize());
    }
    if (data.overran())
        return "checkPacket(): end of packet while parsing sampledata: PACKET CORRUPTED";

    // What follows the samples is custom data up to the end. An item takes at least its header
    // byte, so filler is stepped over one byte at a time.
    while (!data.atEnd())
        eCustomDataItem::read(data);
    if (data.overran())
        return "checkPacket(): customData broken: PACKET BROKEN";
    return {};
}

eLogProblem checkLogNamePacket(eByteSpan packet)
{
    // The parser is the check here; its result is dropped.
    if (!parseLogNamePacket(packet))
        return "namebuffer E9: content does not fit the packet";
    return {};
}

eLogProblem checkLogRequestPacket(eByteSpan packet)
{
    if (const int size = sizeField(packet); size < int{minRequestSize})
        return wxString::Format("logrequest EC: packet too small - only %i bytes (min=%i)", size, int{minRequestSize});
    // This also ensures that the packet really holds the bytes its size field claims, so the
    // profile count at byte 7 can be read.
    if (eLogProblem problem = checkPacketCrc(packet, "logrequest EC", minRequestSize))
        return problem;
    if (const unsigned profiles = packet[numProfilesOffset]; profiles != logProfileCount)
        return wxString::Format("logrequest EC: number of profiles must be 2 (got %u)", profiles);
    if (!eLogRequest::fromPacket(withoutPadding(packet)))
        return "logrequest EC: the profiles do not fit the packet";
    return {};
}

eLogProblem checkLogDataPacket(eByteSpan packet, std::optional<uint16_t> requestCrc, bool crcChecked)
{
    if (!requestCrc)
        return "logpacket ED: no logrequest in manager";
    if (const int size = sizeField(packet); size > int{logPacket::maxFrameSize})
        return wxString::Format("logpacket ED: size too large size (%i)", size);
    // A CRC that was checked before is not computed again, but the size still is tested, because
    // the reads below depend on it. The minimum is the header and one byte, 13 in all.
    if (eLogProblem problem = crcChecked ? checkPacketSize(packet, "logpacket ED", dataFrame::headerSize + 1)
                                         : checkPacketCrc(packet, "logpacket ED", dataFrame::headerSize + 1))
        return problem;
    // A data frame does not list its channels; the request does. Samples built for another request
    // would be read as the wrong channels.
    if (const uint16_t builtFor = loadU16(&packet[dataFrame::requestCrcOffset]); builtFor != *requestCrc)
        return wxString::Format(
            "logpacket ED: request of logpacket (crc=0x%04X) does not match the bound logrequest (crc=0x%04X)",
            builtFor, *requestCrc);
    // The counter has five bits and can hold values up to 31, so the range must be tested.
    if (const int sequence = sequenceOf(packet[1]); sequence >= framesPerSecond)
        return wxString::Format("logpacket ED: frame counter out of range (%i)", sequence);
    return {};
}
}

// The upper 12 bits of the first word are the channel id and the lowest 3 the frequency code; bit
// 3 is ignored. The word 0x1234 gives id 291 and code 4. The count is the second word. Ids from
// firstU8x16Id on take two bytes each, those below it one.
eFrameEntry eFrameEntry::read(eByteReader& in, const eChannelLayout& layout)
{
    const uint16_t word = in.u16();
    const int firstId = word >> 4;
    return {firstId, in.u16(), logFrequencyFromCode(word & 7), firstId < layout.firstU8x16Id ? 1 : 2};
}

// The top three bits are the custom id and the low five the number of bytes that follow: 0x23 is
// id 1 with 3 bytes. A zero byte gives id 0 and no bytes.
eCustomDataItem eCustomDataItem::read(eByteReader& in)
{
    const uint8_t header = in.u8();
    return {header >> 5, in.bytes(header & 0x1F)};
}

eLogProblem checkFrameEntry(const eFrameEntry& entry, const eChannelLayout& layout)
{
    // The end is exclusive, so an entry may reach exactly up to its limit.
    const int end = entry.firstId + entry.count;
    if (entry.firstId >= maxChannels)
        return "checkPacket(): chnlId out of range: PACKET CORRUPTED";
    // An entry must not run from the ids of one byte into the u8x16 ids, because bytesPerId is
    // chosen once, from the first id.
    if (end > (entry.firstId < layout.firstU8x16Id ? layout.firstU8x16Id : maxChannels))
        return "checkPacket(): count out of range: PACKET CORRUPTED";
    if (entry.count == 0)
        return "checkPacket(): count=0 not allowed: PACKET CORRUPTED";

    // Both ends must fall on the start of a channel; otherwise the entry would carry only some of
    // the ids of a wider channel.
    for (const int boundary : {entry.firstId, end})
    {
        if (!layout.startsChannel(boundary))
            return layout.classOf(boundary) == channelClass::bytes16
                       ? "only beginning part of x128 data transfered: PACKET CORRUPTED"
                       : "only first part of x32 data transfered: PACKET CORRUPTED";
    }
    return {};
}

eLogProblem checkLogPacket(eByteSpan packet, const eChannelLayout& layout, std::optional<uint16_t> requestCrc,
                           bool crcChecked)
{
    // An empty packet gets type 0, which no case accepts, so it is reported as a wrong magic.
    const uint8_t type = packet.empty() ? 0 : packet[0];
    switch (type)
    {
    case logPacket::dataFrame: return checkLogDataPacket(packet, requestCrc, crcChecked);
    case logPacket::selfDescribingFrame: return checkSelfDescribingPacket(packet, layout);
    case logPacket::compressedBaseBuffer:
        return checkPacketCrc(packet, "compressedbasebuffer E3", logPacket::commonHeaderSize);
    case logPacket::baseBuffer: return checkPacketSize(packet, "basebuffer EB", logPacket::commonHeaderSize);
    case logPacket::nameBuffer: return checkLogNamePacket(packet);
    case logPacket::bookmark: return checkPacketCrc(packet, "logbookmark EA", minBookmarkSize);
    case logPacket::request: return checkLogRequestPacket(packet);
    default: return wxString::Format("checkPacket(): wrong magic 0x%02X", type);
    }
}

// Valid only once the size field is known not to exceed the packet, as after checkPacketSize().
eByteSpan withoutPadding(eByteSpan packet)
{
    return packet.first(sizeField(packet));
}
