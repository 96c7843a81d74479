/*
 * Reads and writes the header of a firmware file and builds whole files from a payload. decode()
 * and encode() must keep the same field order, and both checksums are taken over encoded bytes.
 */
#include "Protocol/FirmwareHeader.h"

#include "Common/Crc16.h"

namespace
{
constexpr std::string_view magic = "vlx1";
}

std::optional<eFirmwareHeader> eFirmwareHeader::decode(eByteSpan bytes)
{
    eByteReader in{bytes};
    if (!std::ranges::equal(in.bytes(magic.size()), asBytes(magic)))
        return std::nullopt;
    // Braces guarantee that the reads run from left to right, in the order of the members. Too
    // short an input shows only afterwards, in overran().
    const eFirmwareHeader header{in.u8(),    in.u8(),    in.u16Le(), in.u8(), in.u8(),
                                 in.u16Le(), in.u32Le(), in.u16Le(), in.u8(), in.u8()};
    return in.overran() ? std::nullopt : std::optional{header};
}

eBytes eFirmwareHeader::encode() const
{
    eBytes bytes;
    eByteWriter out{bytes};
    out.bytes(asBytes(magic))
        .u8(formatVersion)
        .u8(extensionBlockCount)
        .u16Le(headerCrc)
        .u8(clientMajor)
        .u8(clientMinor);
    out.u16Le(firmwareVersion).u32Le(payloadLength).u16Le(payloadCrc).u8(architecture).u8(typeCode);
    return bytes;
}

uint16_t eFirmwareHeader::computeCrc(eByteSpan extensionBlocks) const
{
    eFirmwareHeader blank = *this;
    // The field cannot cover itself, so it counts as zero.
    blank.headerCrc = 0;
    return crc16Update(extensionBlocks, crc16Modbus(blank.encode()));
}

eBytes eFirmwareHeader::fileWith(eByteSpan payload) const
{
    eFirmwareHeader header = *this;
    header.extensionBlockCount = 0;
    header.payloadLength = static_cast<uint32_t>(payload.size());
    header.payloadCrc = crc16Modbus(payload);
    // Comes last because this CRC covers the payload's length and CRC set above. Format 1 gets 0.
    header.headerCrc = formatVersion >= firstFormatWithCrc ? header.computeCrc({}) : 0;
    eBytes file = header.encode();
    eByteWriter{file}.bytes(payload);
    return file;
}
