#include "Common/Bytes.h"

#include "Common/Text.h"

void swapAdjacentRuns(uint8_t* first, size_t lengthA, size_t lengthB)
{
    std::rotate(first, first + lengthA, first + lengthA + lengthB);
}

void swapAdjacentRuns16(uint16_t* first, size_t countA, size_t countB)
{
    std::rotate(first, first + countA, first + countA + countB);
}

uint16_t eByteReader::u16Le()
{
    return std::rotl(u16(), 8);
}

uint32_t eByteReader::u32Le()
{
    const eByteSpan at = bytes(4);
    return at.empty() ? 0 : uint32_t{at[3]} << 24 | at[2] << 16 | at[1] << 8 | at[0];
}

wxString eByteReader::utf8(size_t fieldSize)
{
    return stringFromFixedUtf8(bytes(fieldSize));
}

void eByteReader::seek(size_t position)
{
    m_position = 0;
    take(position);
}

eByteWriter& eByteWriter::u8(uint8_t value)
{
    m_bytes.push_back(value);
    return *this;
}

eByteWriter& eByteWriter::u16(uint16_t value)
{
    return u8(value >> 8).u8(value & 0xFF);
}

eByteWriter& eByteWriter::u32(uint32_t value)
{
    return u16(value >> 16).u16(value & 0xFFFF);
}

eByteWriter& eByteWriter::u16Le(uint16_t value)
{
    return u8(value & 0xFF).u8(value >> 8);
}

eByteWriter& eByteWriter::u32Le(uint32_t value)
{
    return u16Le(value & 0xFFFF).u16Le(value >> 16);
}

eByteWriter& eByteWriter::bytes(eByteSpan run)
{
    m_bytes.insert(m_bytes.end(), run.begin(), run.end());
    return *this;
}

eByteWriter& eByteWriter::fill(size_t count, uint8_t value)
{
    m_bytes.insert(m_bytes.end(), count, value);
    return *this;
}

eByteWriter& eByteWriter::utf8(const wxString& text, size_t fieldSize)
{
    const eBytes encoded = toUtf8(truncateToUtf8Length(text, fieldSize));
    return bytes(encoded).fill(fieldSize - encoded.size());
}

eByteWriter& eByteWriter::padTo(size_t multiple)
{
    return fill(roundUp(size(), multiple) - size());
}
