// Reading and writing bytes. Numbers are big-endian unless a name says "Le".
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>
#include <wx/string.h>

using eBytes = std::vector<uint8_t>;
using eByteSpan = std::span<const uint8_t>;
using eMutableByteSpan = std::span<uint8_t>;

// For places that are known to exist. Bytes from outside go through eByteReader.
constexpr uint16_t loadU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

constexpr uint32_t loadU32(const uint8_t* at)
{
    return uint32_t{loadU16(at)} << 16 | loadU16(at + 2);
}

constexpr void storeU16(uint8_t* at, uint16_t value)
{
    at[0] = static_cast<uint8_t>(value >> 8);
    at[1] = static_cast<uint8_t>(value);
}

constexpr void storeU32(uint8_t* at, uint32_t value)
{
    storeU16(at, static_cast<uint16_t>(value >> 16));
    storeU16(at + 2, static_cast<uint16_t>(value));
}

constexpr size_t roundUp(size_t size, size_t multiple)
{
    return (size + multiple - 1) / multiple * multiple;
}

inline eByteSpan asBytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Exchanges the first lengthA bytes with the lengthB bytes that follow them.
void swapAdjacentRuns(uint8_t* first, size_t lengthA, size_t lengthB);
void swapAdjacentRuns16(uint16_t* first, size_t countA, size_t countB);

// Reads through bytes that cannot be trusted. Past the end it gives zeros and empty runs and remembers that it
// overran, so a caller reads a whole record and asks once.
class eByteReader
{
public:
    explicit eByteReader(eByteSpan bytes) : m_bytes(bytes) {}

    uint8_t u8() { return take(1) ? m_bytes[m_position - 1] : 0; }
    uint16_t u16() { return take(2) ? loadU16(&m_bytes[m_position - 2]) : 0; }
    uint32_t u32() { return take(4) ? loadU32(&m_bytes[m_position - 4]) : 0; }
    int8_t s8() { return static_cast<int8_t>(u8()); }
    int16_t s16() { return static_cast<int16_t>(u16()); }
    int32_t s32() { return static_cast<int32_t>(u32()); }
    uint16_t u16Le();
    uint32_t u32Le();

    eByteSpan bytes(size_t count) { return take(count) ? m_bytes.subspan(m_position - count, count) : eByteSpan{}; }
    eByteSpan rest() { return bytes(remaining()); }

    // A field of that size; the text ends with the field or at its first zero byte.
    wxString utf8(size_t fieldSize);
    wxString utf8ToEnd() { return utf8(remaining()); }

    void skip(size_t count) { take(count); }
    void seek(size_t position);

    size_t position() const { return m_position; }
    size_t remaining() const { return m_bytes.size() - m_position; }
    bool atEnd() const { return remaining() == 0; }
    bool overran() const { return m_overran; }

private:
    bool take(size_t count)
    {
        if (count <= remaining())
        {
            m_position += count;
            return true;
        }
        m_position = m_bytes.size();
        m_overran = true;
        return false;
    }

    eByteSpan m_bytes;
    size_t m_position = 0;
    bool m_overran = false;
};

// Appends to a run of bytes.
class eByteWriter
{
public:
    explicit eByteWriter(eBytes& bytes) : m_bytes(bytes) {}

    eByteWriter& u8(uint8_t value);
    eByteWriter& u16(uint16_t value);
    eByteWriter& u32(uint32_t value);
    eByteWriter& u16Le(uint16_t value);
    eByteWriter& u32Le(uint32_t value);
    eByteWriter& bytes(eByteSpan run);
    eByteWriter& fill(size_t count, uint8_t value = 0);

    // A field of that size: the text is cut on a character boundary, or followed by zeros.
    eByteWriter& utf8(const wxString& text, size_t fieldSize);

    // Zeros up to the next multiple.
    eByteWriter& padTo(size_t multiple);

    size_t size() const { return m_bytes.size(); }

private:
    eBytes& m_bytes;
};
