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

double canxChannelValue(const eFrameBytes& data, const eCanxPlacement& placement, const eCanxScaling& scaling)
{
    // The type's name gives sign, width and byte order; the start bit follows from where the type begins.
    const bool isSigned = placement.type[0] == 's';
    const int width = std::stoi(placement.type.substr(1));
    const bool littleEndian = placement.type.find("-le") != std::string::npos;
    const int bytes = width / 8;
    const int startBit = littleEndian ? placement.byteOffset * 8 + placement.bitPosition
                                      : (8 - bytes - placement.byteOffset) * 8 + placement.bitPosition;
    const auto raw = static_cast<double>(fieldValue(data, startBit, placement.bitCount, littleEndian, isSigned));
    return (raw * scaling.multiplier / scaling.divider + scaling.offset) / std::pow(10.0, scaling.decimalPlaces);
}
