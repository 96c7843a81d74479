#include "CanxDecoding.h"

#include <cmath>

int64_t fieldValue(const eFrameBytes& data, int startBit, int bitCount, bool littleEndian, bool isSigned)
{
    uint64_t frame = 0;
    for (int i = 0; i < 8; ++i)
        frame |= uint64_t{data[static_cast<size_t>(i)]} << (littleEndian ? 8 * i : 8 * (7 - i));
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
    const bool isSigned = type[0] == 's';
    const int width = std::stoi(type.substr(1));
    const bool littleEndian = type.find("-le") != std::string::npos;
    const int bytes = width / 8;
    const int byteOffset = channel.byteOffset.value_or(0);
    const int bitPosition = channel.bitPosition.value_or(0);
    const int startBit = littleEndian ? byteOffset * 8 + bitPosition : (8 - bytes - byteOffset) * 8 + bitPosition;
    const int bitCount = std::min(channel.bitCount.value_or(width), 32);
    const auto raw = static_cast<double>(fieldValue(data, startBit, bitCount, littleEndian, isSigned));
    const int divider = channel.divider.value_or(1);
    return (raw * channel.multiplier.value_or(1) / (divider == 0 ? 1 : divider) + channel.offset.value_or(0)) /
           std::pow(10.0, channel.decimalPlaces.value_or(0));
}
