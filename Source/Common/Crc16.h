// CRC-16/MODBUS (reflected polynomial 0xA001, start 0xFFFF, no final XOR): the one checksum of images, packets, logs
// and firmware files.
#pragma once

#include "Common/Bytes.h"

constexpr uint16_t crc16Start = 0xFFFF;

// Continues a checksum over more bytes.
uint16_t crc16Update(eByteSpan bytes, uint16_t start);

uint16_t crc16Modbus(eByteSpan bytes);

// The same value, computed from the definition and without tables.
uint16_t crc16ModbusBitwise(eByteSpan bytes);

// A checksum that is fed value by value.
class eCrc16
{
public:
    static constexpr uint16_t step(uint16_t state, uint8_t byte)
    {
        state ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            state = state & 1 ? state >> 1 ^ 0xA001 : state >> 1;
        return state;
    }

    void reset() { m_state = crc16Start; }
    void update(eByteSpan bytes) { m_state = crc16Update(bytes, m_state); }
    void updateByte(uint8_t byte) { update({&byte, 1}); }
    void updateU16(uint16_t value);

    // Feeds as many bytes of the UTF-8 form as the text has characters. Layout signatures depend on that count.
    void updateString(const wxString& text);

    uint16_t value() const { return m_state; }

private:
    uint16_t m_state = crc16Start;
};
