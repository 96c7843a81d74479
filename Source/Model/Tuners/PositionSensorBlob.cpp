/*
 * Decodes the sensor and throttle controller blob, and picks one throttle's flags out of the S65
 * status word. The kind and length are checked before anything is read. The reads then follow the
 * wire order into a local record, which replaces this one only if the reader did not overrun.
 */
#include "Model/Tuners/PositionSensorBlob.h"

#include "Common/Bytes.h"
#include "Model/Tuners/TunerBlob.h"

namespace
{
// Two 12-bit values packed into three bytes: the first takes the high 12 bits.
struct ePackedPair
{
    uint16_t first;
    uint16_t second;
};

ePackedPair unpack12(eByteReader& in)
{
    const unsigned a = in.u8();
    const unsigned b = in.u8();
    const unsigned c = in.u8();
    // Bytes 0x12, 0x34, 0x56 give 0x123 and 0x456: the middle byte is shared, its high half ending
    // the first value and its low half starting the second.
    return {static_cast<uint16_t>(a << 4 | b >> 4), static_cast<uint16_t>((b & 0x0F) << 8 | c)};
}

int16_t signExtend12(uint16_t value)
{
    // Bit 11 is the sign: 2047 stays, 2048 becomes -2048 and 4095 becomes -1.
    return static_cast<int16_t>(value >= 2048 ? int{value} - 4096 : int{value});
}
} // namespace

bool ePositionSensorAndThrottleBlobData::parseData(uint8_t blobId, eByteSpan data)
{
    if (!isExpectedTunerBlob("ePositionSensorAndThrottleBlobData", blobId, positionSensorBlobKind, data.size()))
        return false;
    eByteReader in{data};
    ePositionSensorAndThrottleBlobData record;
    record.mainSignalRaw = in.u16();
    record.checkSignalRaw = in.u16();
    const ePackedPair positions = unpack12(in);
    record.mainSignalPosition = positions.first;
    record.sensorPosition = positions.second;
    record.diagnosticsCode = in.u8();
    record.spareWord = in.u16();
    record.spareByteA = in.u8();
    record.engineRunning = in.u8();
    record.oscillationPeriod = in.u16();
    record.oscillationAmplitude = in.u16();
    const ePackedPair controller = unpack12(in);
    record.dbwDutyCycle = signExtend12(controller.first);
    record.dbwTarget = controller.second;
    record.spareByteB = in.u8();
    record.s65Status = in.u16();
    if (in.overran())
        return false;
    *this = record;
    return true;
}

eS65StatusBits s65StatusOf(uint16_t s65Status, int throttle)
{
    // The shift binds before the mask. For throttle 1, 0x28 gives 5: no communication and a
    // general error.
    const unsigned bits = throttle == 0 ? s65Status & 0x07 : s65Status >> 3 & 0x07;
    return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}
