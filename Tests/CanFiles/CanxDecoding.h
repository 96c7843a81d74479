// Reads a value out of eight data bytes as a CANX channel's attributes describe it, for comparing what a CANX file
// says with what another tool decodes.
#pragma once

#include "Model/CanFiles/CanxDocument.h"
#include "Model/CanFiles/DbcReader.h"

#include <array>
#include <cstdint>

using eFrameBytes = std::array<uint8_t, 8>;

// The bits from `startBit`, the eight bytes read as one number in that byte order, sign-extended when asked.
int64_t fieldValue(const eFrameBytes& data, int startBit, int bitCount, bool littleEndian, bool isSigned);

// The value of a channel with these attributes, their defaults where they are absent.
double canxChannelValue(const eFrameBytes& data, const eCanxChannel& channel);

// The physical value of a signal as its reader's fields describe it: integer or IEEE 754 bits, scaled.
double dbcSignalValue(const eFrameBytes& data, const eDbcSignal& signal);

// The peer's "FloatMsg": its bytes 0 to 3 a little-endian and bytes 4 to 7 a big-endian single-precision number,
// multiples of 1/8 up to 10,000 in size, which single precision and its thousands hold exactly.
eFrameBytes floatMessageBytes(uint32_t random1, uint32_t random2);
