#pragma once

// The typed packets of which a log consists, live and in files. Docs/files.md gives every byte.

#include "Common/Bytes.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>

namespace logPacket
{
constexpr uint8_t compressedBaseBuffer = 0xE3;
constexpr uint8_t selfDescribingFrame = 0xE8;
constexpr uint8_t nameBuffer = 0xE9;
constexpr uint8_t bookmark = 0xEA;
constexpr uint8_t baseBuffer = 0xEB;
constexpr uint8_t request = 0xEC;
constexpr uint8_t dataFrame = 0xED;

// Every type but the self-describing frame has its size and CRC here.
constexpr size_t sizeOffset = 2;
constexpr size_t crcOffset = 4;
constexpr size_t commonHeaderSize = 6;

constexpr size_t alignment = 8;
constexpr size_t maxFrameSize = 1024;
} // namespace logPacket

struct eLogBookmark
{
    int startTick = 0;
    int endTick = 0;
    wxString text;
    uint8_t kind = 0;

    bool operator==(const eLogBookmark&) const = default;
};

constexpr size_t paddedLogPacketSize(size_t size)
{
    return roundUp(size, logPacket::alignment);
}

// Whether the packet advances time by one frame.
bool isLogFrame(eByteSpan packet);

// The bytes that the packet beginning with these four takes in a file; nothing when they begin no packet.
std::optional<size_t> getStoredLogPacketSize(eByteSpan start);

// The CRC of all these bytes, with the CRC field taken as zero.
uint16_t computeLogPacketCrc(eByteSpan packet);

// Whether the packet is as long as its header says, and has the CRC that it says.
bool hasValidCrc(eByteSpan packet);

// Writes the size and the CRC into the header, then pads the packet.
void sealLogPacket(eBytes& packet);

// The packet belongs before the frame that holds the bookmark's start.
eBytes makeBookmarkPacket(const eLogBookmark& bookmark);
