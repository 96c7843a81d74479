// Reads a value out of eight data bytes as a CANX channel's attributes describe it, for comparing what a CANX file
// says with what another tool decodes.
#pragma once

#include "Model/CanFiles/CanxDocument.h"

#include <array>
#include <cstdint>

using eFrameBytes = std::array<uint8_t, 8>;

// The bits from `startBit`, the eight bytes read as one number in that byte order, sign-extended when asked.
int64_t fieldValue(const eFrameBytes& data, int startBit, int bitCount, bool littleEndian, bool isSigned);

// The value of a channel with these attributes, their defaults where they are absent.
double canxChannelValue(const eFrameBytes& data, const eCanxChannel& channel);
