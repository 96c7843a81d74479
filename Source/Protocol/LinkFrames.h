#pragma once

// The frames that client and unit exchange around the request packets. Docs/link.md describes every byte.

#include "Common/Bytes.h"
#include "Common/CanFrame.h"

#include <optional>
#include <vector>

using eFrameBytes = std::array<uint8_t, eCanFrame::maxLength>;

// A message's first frame goes on the even identifier, the rest on the one after it.
namespace canId
{
constexpr uint32_t request = 0x12;
constexpr uint32_t requestRest = 0x13;
constexpr uint32_t reply = 0x14;
constexpr uint32_t replyRest = 0x15;
constexpr uint32_t log = 0x16;
constexpr uint32_t logRest = 0x17;
}

// Byte 0 of a four-byte command frame.
namespace rawCommand
{
constexpr uint8_t frameLength = 4;
constexpr uint8_t poll = 0x02;
constexpr uint8_t makePermanent = 0x08;
constexpr uint8_t enumerate = 0x0E;
constexpr uint8_t enumerateArgument = 0xE3;
}

// Byte 0 of an eight-byte frame that opens a message.
namespace frameKind
{
constexpr uint8_t announcement = 0xA0;
constexpr uint8_t bufferRequest = 0xE0;
constexpr uint8_t reply = 0xE2;
constexpr uint8_t packet = 0xE3;
constexpr uint8_t packetFlagBits = 0x0C;
constexpr uint8_t logFrame = 0xED;
constexpr uint8_t select = 0xF0;
}

// What a buffer request can read.
namespace deviceBuffer
{
constexpr uint8_t variables = 0x40;
constexpr uint8_t records = 0x44; // Eight bytes each; the offset is the record's number.
constexpr uint8_t logDirectory = 0x45;
constexpr uint8_t logBlocks = 0x46; // The offset is the block's number.
constexpr uint8_t eraseProgress = 0x47;
constexpr uint8_t scope = 0x4A;
constexpr uint8_t diagnostics = 0x4B; // Long-term fuel trims, then the OBD2 errors.
constexpr uint8_t uberBuffer = 0x4D;
constexpr uint8_t identity = 0xF3;

// Whether a unit with a password masks this buffer's bytes.
constexpr bool isProtected(uint8_t buffer)
{
    return buffer == variables || buffer == uberBuffer;
}
}

// The bits of the version frame's flags.
namespace deviceFlag
{
constexpr uint8_t bootloader = 0x01;
constexpr uint8_t internalLogMemory = 0x02;
constexpr uint8_t passwordProtected = 0x04;
constexpr uint8_t keepsLogRequest = 0x40;
}

// Where things are in the 64 bytes with which a unit describes itself.
namespace identityLayout
{
constexpr size_t size = 64;
constexpr size_t addressSize = 16;
constexpr size_t version = 16;
constexpr size_t userPage = 24;
constexpr size_t serialTail = 24;
constexpr size_t revision = 30;
constexpr size_t serialHead = 31;
constexpr size_t name = 32;
constexpr size_t nameSize = 32;
}

// The flash of a unit, as its bootloader takes it.
namespace flashLayout
{
constexpr size_t textPageSize = 512;
constexpr size_t dataBlockSize = 256;
constexpr uint16_t variablesOffset = 0;
constexpr uint16_t variablesSize = 12 * 1024;
constexpr uint16_t uberBufferOffset = 12 * 1024;
constexpr uint16_t uberBufferSize = 44 * 1024;
}

using eIdentityBlock = std::array<uint8_t, identityLayout::size>;

constexpr size_t maxLogFrameSize = 1024;

// Deselects every unit. Nothing answers it.
constexpr eFrameBytes unfinalizeFrame{frameKind::select, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};

// The answer to a poll while no log frame is ready.
constexpr eFrameBytes emptyLogFrame{frameKind::logFrame, 0, 0, 0, 0, 0, 0, 0};

// How a unit answers the enumeration: the CRC of its address and its serial number.
eFrameBytes announcementFrame(const eIdentityBlock& identity);

// Selects the unit that sent `announcement`, and deselects all others.
eFrameBytes selectFrame(eFrameBytes announcement);

enum class eDataState : uint8_t
{
    Good = 0,
    Damaged = 1,
};

// How a unit answers being selected.
struct eVersionFrame
{
    static eVersionFrame decode(const eFrameBytes& bytes);
    eFrameBytes encode() const;

    uint16_t firmwareVersion = 0; // In tenths; 0 when the unit has no firmware.
    uint16_t firmwareCrc = 0;     // The `combinedCRC16` of the firmware's layout.
    uint16_t bootloaderVersion = 0;
    eDataState dataState = eDataState::Good;
    uint8_t flags = 0;
};

struct eBufferRequest
{
    static eBufferRequest decode(const eFrameBytes& bytes);
    eFrameBytes encode() const;

    uint8_t sequence = 0;
    uint8_t secondSequence = 0;
    uint8_t buffer = 0;
    uint16_t offset = 0;
    uint16_t length = 0;
};

enum class eReplyStatus : uint8_t
{
    Accepted = 0x02,
    BadCrc = 0x03,
    Refused = 0x05,
    Data = 0x92,
};

// The first frame of an acknowledgement or of a buffer's bytes.
struct eReplyHeader
{
    // The sequence number with which a raw command is acknowledged. No packet carries it.
    static constexpr uint8_t rawCommandSequence = 0;

    // Nothing unless the frame is a reply header. The CRC is not looked at: it also covers the data that follows.
    static std::optional<eReplyHeader> decode(const eFrameBytes& bytes);
    static bool hasValidCrc(const eFrameBytes& bytes, eByteSpan data);
    eFrameBytes encode(eByteSpan data = {}) const;

    uint8_t sequence = 0;
    eReplyStatus status = eReplyStatus::Accepted;
    uint16_t length = 0;
};

// Masks or unmasks the data of a protected reply, frame by frame.
void applyReplyMask(eMutableByteSpan data, const eFrameBytes& mask);
