#pragma once

#include "Common/CanFrame.h"
#include "Simulator/UnitDescription.h"
#include "Simulator/UnitElementImage.h"

#include <array>
#include <functional>
#include <optional>
#include <vector>

// The CAN frames of the user's elements as the firmware runs them: the channels it decodes from a frame that it
// receives, and the bytes of a frame that it sends. Its own bit arithmetic, as a firmware has.

// The eight data bytes as one 64-bit number, little- or big-endian.
uint64_t unitFrameNumber(const std::array<uint8_t, 8>& data, bool littleEndian);
void setUnitFrameNumber(std::array<uint8_t, 8>& data, bool littleEndian, uint64_t number);

struct eUnitCanChannel
{
    int startBit = 56;
    int bitCount = 8;
    bool littleEndian = false;
    bool isFloat = false;
    bool isSigned = false;
    bool keepOnTimeout = true;
    int32_t defaultRaw = 0;
    int32_t timeoutRaw = 0;
    std::optional<uint16_t> channel; // Its slot in a pool; none when the pool is full.
};

struct eUnitCanSubFrame
{
    uint16_t index = 0;
    std::vector<eUnitCanChannel> channels;
};

struct eUnitReceiveFrame
{
    uint32_t id = 0; // Bit 29 for an extended id.
    int bus = 0;
    bool compound = false;
    int timeoutMs = 1000;
    std::vector<eUnitCanSubFrame> subFrames;
};

// The raw value of the channel in the frame: sign-extended, or for a float 1000 times its value, rounded; a float
// that the channel cannot carry gives INT32_MIN, its "no value".
int32_t decodeUnitChannel(const eUnitCanChannel& channel, const std::array<uint8_t, 8>& data);

// Writes the channels of the frame that it holds: those of sub-frame 0 always, and in a compound frame those of the
// indexes whose value the multiplexer (its first channel) has.
void decodeReceivedFrame(const eUnitReceiveFrame& frame, const eCanFrame& received, eChannelValues& values);

// Writes the default values of the frame's channels, or, after a timeout, the timeout values of those that do not
// keep their last one.
void setReceivedDefaults(const eUnitReceiveFrame& frame, bool timedOut, eChannelValues& values);

struct eUnitTransmitSlot
{
    std::function<int32_t(const eChannelValues&)> value; // Empty for a slot without a channel.
    uint8_t format = 0x07;                               // Bits less one in bits 0-4, bit 5 signed.
};

struct eUnitTransmitFrame
{
    uint32_t id = 0;
    int bus = 0;
    int dlc = 8;
    int frequency = 10;
    bool bigEndian = true;
    std::array<eUnitTransmitSlot, 8> slots;
    // A triggered frame is sent once on each edge of its trigger, not at its frequency: a rising edge when the
    // trigger's value turns from 0 to another, a falling one when it turns back to 0. Empty for a cyclic frame.
    std::function<int32_t(const eChannelValues&)> trigger;
    bool risingEdge = true;
};

// The slots one after another from bit 0 of the frame; little-endian from the low bit of byte 0, big-endian from the
// high bit of byte 0. Bits beyond the data length are not sent.
eCanFrame encodeTransmitFrame(const eUnitTransmitFrame& frame, const eChannelValues& values);

// The user's frames as the unit finds them in its configuration. Counts that run past the records end the walk there.
std::vector<eUnitReceiveFrame> readReceiveFrames(const eUnitElementImage& image);
// A slot sends its channel's raw value for the multiplier 0 and its value times the multiplier otherwise, the value by
// the channel's scale, the firmware's or its element's.
std::vector<eUnitTransmitFrame> readTransmitFrames(const eUnitDescription& description, const eUnitElementImage& image);
