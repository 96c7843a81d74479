#include "Common/Crc16.h"

#include "Common/Text.h"

#include <algorithm>
#include <array>

namespace
{
// Every frame of a log is checked when it loads, so eight bytes are taken at a time:
// tables[n][b] is what the byte b, followed by n zero bytes, does to a state of 0.
constexpr size_t stride = 8;

constexpr auto tables = [] {
    std::array<std::array<uint16_t, 256>, stride> result{};
    for (int byte = 0; byte < 256; ++byte)
    {
        result[0][byte] = eCrc16::step(0, static_cast<uint8_t>(byte));
        for (size_t zeros = 1; zeros < stride; ++zeros)
            result[zeros][byte] = eCrc16::step(result[zeros - 1][byte], 0);
    }
    return result;
}();
}

uint16_t crc16Update(eByteSpan bytes, uint16_t start)
{
    uint16_t crc = start;
    const uint8_t* at = bytes.data();
    size_t left = bytes.size();
    for (; left >= stride; left -= stride, at += stride)
    {
        crc = tables[7][at[0] ^ (crc & 0xFF)] ^ tables[6][at[1] ^ crc >> 8] ^ tables[5][at[2]] ^ tables[4][at[3]] ^
              tables[3][at[4]] ^ tables[2][at[5]] ^ tables[1][at[6]] ^ tables[0][at[7]];
    }
    for (; left > 0; --left, ++at)
        crc = crc >> 8 ^ tables[0][*at ^ (crc & 0xFF)];
    return crc;
}

uint16_t crc16Modbus(eByteSpan bytes)
{
    return crc16Update(bytes, crc16Start);
}

uint16_t crc16ModbusBitwise(eByteSpan bytes)
{
    uint16_t crc = crc16Start;
    for (const uint8_t byte : bytes)
        crc = eCrc16::step(crc, byte);
    return crc;
}

void eCrc16::updateU16(uint16_t value)
{
    updateByte(value >> 8);
    updateByte(value & 0xFF);
}

void eCrc16::updateString(const wxString& text)
{
    // Names are ASCII, whose UTF-8 bytes are their characters: a description's load sums tens of thousands of them.
    const wxStringCharType* characters = text.wx_str();
    const size_t length = text.length();
    if (std::all_of(characters, characters + length, [](wxStringCharType each) { return each >= 0 && each < 0x80; }))
    {
        std::array<uint8_t, 64> chunk;
        for (size_t at = 0; at < length; at += chunk.size())
        {
            const size_t count = std::min(chunk.size(), length - at);
            std::copy_n(characters + at, count, chunk.begin());
            update(eByteSpan{chunk}.first(count));
        }
        return;
    }
    const eBytes encoded = toUtf8(text);
    update(eByteSpan{encoded}.first(std::min(length, encoded.size())));
}
