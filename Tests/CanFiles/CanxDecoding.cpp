/*
 * Turns eight frame bytes into physical values in two ways, from a CANX channel's attributes or
 * from a DBC signal's fields, so that a test can hold both against another decoder. Both ways cut
 * the raw bits out with fieldValue, reinterpret them where they are floating point, and then scale
 * them. floatMessageBytes goes the other way and makes frames whose numbers are exact.
 */
#include "CanxDecoding.h"

#include <bit>
#include <cmath>
#include <cstring>

int64_t fieldValue(const eFrameBytes& data, int startBit, int bitCount, bool littleEndian, bool isSigned)
{
    uint64_t frame = 0;
    for (int i = 0; i < 8; ++i)
        frame |= uint64_t{data[static_cast<size_t>(i)]} << (littleEndian ? 8 * i : 8 * (7 - i));
    // Shifting a 64-bit number by 64 is undefined, so the full width gets its own mask.
    const uint64_t mask = bitCount == 64 ? ~uint64_t{0} : (uint64_t{1} << bitCount) - 1;
    const uint64_t raw = (frame >> startBit) & mask;
    if (isSigned && bitCount < 64 && (raw >> (bitCount - 1)) & 1)
        return static_cast<int64_t>(raw | ~mask);
    return static_cast<int64_t>(raw);
}

double canxChannelValue(const eFrameBytes& data, const eCanxChannel& channel)
{
    // The type's name gives sign, width and byte order; the start bit follows from where the type begins.
    const std::string type = channel.type.utf8_string();
    const bool isFloat = type[0] == 'f';
    const bool isSigned = type[0] == 's';
    const int width = std::stoi(type.substr(1));
    const bool littleEndian = type.find("-le") != std::string::npos;
    const int bytes = width / 8;
    const int byteOffset = channel.byteOffset.value_or(0);
    const int bitPosition = channel.bitPosition.value_or(0);
    // Big-endian bits count up from the last byte: a u16-be at byte 0 starts at (8 - 2 - 0) * 8 =
    // 48.
    const int startBit = littleEndian ? byteOffset * 8 + bitPosition : (8 - bytes - byteOffset) * 8 + bitPosition;
    const int bitCount = std::min(channel.bitCount.value_or(width), 32);
    const int64_t bits = fieldValue(data, startBit, bitCount, littleEndian, isSigned);
    const double raw = isFloat ? std::bit_cast<float>(static_cast<uint32_t>(bits)) : static_cast<double>(bits);
    const int divider = channel.divider.value_or(1);
    // The offset is added before the decimal point moves: raw 500 with offset -400 and one decimal
    // place is 100 / 10 = 10.
    return (raw * channel.multiplier.value_or(1) / (divider == 0 ? 1 : divider) + channel.offset.value_or(0)) /
           std::pow(10.0, channel.decimalPlaces.value_or(0));
}

double dbcSignalValue(const eFrameBytes& data, const eDbcSignal& signal)
{
    const int64_t bits = fieldValue(data, signal.startBit, signal.bitCount, !signal.isMotorola,
                                    signal.isSigned && signal.valueType == dbcInteger);
    const double raw = signal.valueType == dbcFloat32   ? std::bit_cast<float>(static_cast<uint32_t>(bits))
                       : signal.valueType == dbcFloat64 ? std::bit_cast<double>(bits)
                                                        : static_cast<double>(bits);
    return raw * signal.factor + signal.offset;
}

eFrameBytes floatMessageBytes(uint32_t random1, uint32_t random2)
{
    // The cast to int comes before the subtraction, which would wrap in unsigned arithmetic: 80004
    // gives 4 / 8 = 0.5.
    const auto number = [](uint32_t random) {
        return std::bit_cast<uint32_t>(static_cast<float>(static_cast<int>(random % 160001) - 80000) / 8);
    };
    const uint32_t little = number(random1), big = number(random2);
    eFrameBytes data;
    for (int i = 0; i < 4; ++i)
    {
        data[static_cast<size_t>(i)] = static_cast<uint8_t>(little >> (8 * i));
        data[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(big >> (24 - 8 * i));
    }
    return data;
}
