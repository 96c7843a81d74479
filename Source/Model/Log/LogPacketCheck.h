#pragma once

// What must hold of a packet before it is decoded.

#include "Common/Bytes.h"
#include "Model/Channels/ChannelLayout.h"
#include "Model/Channels/LogFrequency.h"

#include <optional>

// The header of a data frame (0xED).
namespace dataFrame
{
constexpr size_t requestCrcOffset = 6;
constexpr size_t headerSize = 12;
constexpr uint8_t terminator = 0x40;
}

// The byte of a frame's header that counts the frames and tells the logging condition.
constexpr int sequenceOf(uint8_t status)
{
    return status & 0x1F;
}

constexpr int conditionOf(uint8_t status)
{
    return status >> 5;
}

// The header and the entries of a self-describing frame (0xE8).
namespace describedFrame
{
constexpr size_t statusOffset = 2;
constexpr size_t entryCountOffset = 3;
constexpr size_t headerSize = 4;
constexpr size_t entrySize = 4;
}

// Consecutive channel ids that a self-describing frame carries at one frequency.
struct eFrameEntry
{
    int firstId = 0;
    int count = 0;
    eLogFrequency frequency = eLogFrequency::off;
    int bytesPerId = 0;

    static eFrameEntry read(eByteReader& in, const eChannelLayout& layout);
    int setSize() const { return count * bytesPerId; }
    int dataSize() const { return getSamplesPerFrame(frequency) * setSize(); }
};

// An item of the custom data at the end of a frame.
struct eCustomDataItem
{
    static constexpr int blob = 1;

    int customId = 0;
    eByteSpan bytes;

    // Filler reads as an empty item.
    static eCustomDataItem read(eByteReader& in);
};

// These return the problem as a line for the trace; nothing when there is none.
using eLogProblem = std::optional<wxString>;

eLogProblem checkFrameEntry(const eFrameEntry& entry, const eChannelLayout& layout);

// `layout` is that of the log; `requestCrc` that of the bound request, if there is one. `crcChecked` says that the
// packet is a data frame whose checksum was found to hold already, while the file was read ahead.
eLogProblem checkLogPacket(eByteSpan packet, const eChannelLayout& layout, std::optional<uint16_t> requestCrc,
                           bool crcChecked = false);

// The bytes that the size field of a checked packet covers.
eByteSpan withoutPadding(eByteSpan packet);
