#include "Protocol/LinkFrames.h"

#include "Common/Crc16.h"

namespace
{
constexpr size_t replyCrcOffset = 2;

eFrameBytes toFrame(const eBytes& bytes)
{
    return eCanFrame::withData(0, bytes).data;
}

uint16_t replyCrc(eFrameBytes header, eByteSpan data)
{
    storeU16(&header[replyCrcOffset], 0);
    return crc16Update(data, crc16Modbus(header));
}
}

eFrameBytes announcementFrame(const eIdentityBlock& identity)
{
    const eByteSpan block{identity};
    eBytes bytes;
    eByteWriter{bytes}
        .u8(frameKind::announcement)
        .u16(crc16ModbusBitwise(block.first(identityLayout::addressSize)))
        .u8(identity[identityLayout::serialHead])
        .bytes(block.subspan(identityLayout::serialTail, 4));
    return toFrame(bytes);
}

eFrameBytes selectFrame(eFrameBytes announcement)
{
    announcement[0] = frameKind::select;
    return announcement;
}

eVersionFrame eVersionFrame::decode(const eFrameBytes& bytes)
{
    eByteReader in{bytes};
    eVersionFrame version{.firmwareVersion = in.u16(), .firmwareCrc = in.u16(), .bootloaderVersion = in.u8()};
    const uint8_t nibbles = in.u8();
    version.bootloaderVersion |= (nibbles & 0xF0) << 4;
    version.dataState = static_cast<eDataState>(nibbles & 0x0F);
    version.flags = in.u8();
    return version;
}

eFrameBytes eVersionFrame::encode() const
{
    const uint8_t nibbles = (bootloaderVersion >> 4 & 0xF0) | static_cast<uint8_t>(dataState);
    eBytes bytes;
    eByteWriter{bytes}.u16(firmwareVersion).u16(firmwareCrc).u8(bootloaderVersion & 0xFF).u8(nibbles).u8(flags);
    return toFrame(bytes);
}

eBufferRequest eBufferRequest::decode(const eFrameBytes& bytes)
{
    eByteReader in{bytes};
    in.skip(1);
    return {in.u8(), in.u8(), in.u8(), in.u16(), in.u16()};
}

eFrameBytes eBufferRequest::encode() const
{
    eBytes bytes;
    eByteWriter{bytes}.u8(frameKind::bufferRequest).u8(sequence).u8(secondSequence).u8(buffer).u16(offset).u16(length);
    return toFrame(bytes);
}

std::optional<eReplyHeader> eReplyHeader::decode(const eFrameBytes& bytes)
{
    eByteReader in{bytes};
    if (in.u8() != frameKind::reply)
        return std::nullopt;
    const uint8_t sequence = in.u8();
    in.skip(3);
    return eReplyHeader{sequence, static_cast<eReplyStatus>(in.u8()), in.u16()};
}

bool eReplyHeader::hasValidCrc(const eFrameBytes& bytes, eByteSpan data)
{
    return loadU16(&bytes[replyCrcOffset]) == replyCrc(bytes, data);
}

eFrameBytes eReplyHeader::encode(eByteSpan data) const
{
    eBytes bytes;
    eByteWriter{bytes}.u8(frameKind::reply).u8(sequence).fill(3).u8(static_cast<uint8_t>(status)).u16(length);
    eFrameBytes header = toFrame(bytes);
    storeU16(&header[replyCrcOffset], replyCrc(header, data));
    return header;
}

void applyReplyMask(eMutableByteSpan data, const eFrameBytes& mask)
{
    for (size_t i = 0; i < data.size(); ++i)
        data[i] ^= mask[i % mask.size()];
}
