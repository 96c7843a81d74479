// The bytes of a trigger scope capture, as the unit serves them and a scope file stores them. See Docs/files.md.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

// Where things are in the header.
namespace scopeHeader
{
constexpr size_t size = 512;
constexpr uint32_t magic = 0xEF716173; // 0xEF "qas"
constexpr uint8_t currentFormat = 9;

constexpr size_t formatVersion = 4;
constexpr size_t platform = 5;
constexpr size_t count = 8;            // u32
constexpr size_t firmwareVersion = 12; // u16, in tenths
constexpr size_t clientVersion = 14;   // u16, in tenths
constexpr size_t clientRevision = 21;
constexpr size_t minimumClientVersion = 22; // u16, in tenths
constexpr size_t identity = 24;             // An eIdentityStamp.

constexpr size_t block2 = 128;
constexpr size_t outputsPerBank = 128;
constexpr size_t halfCycleNumbers = 130; // Not 0: tooth numbers run over one revolution, not two.
constexpr size_t letterLabels = 131;
constexpr size_t teeth = 142; // Per revolution, missing ones included.
constexpr size_t converted = 148;
constexpr size_t cylinderNumbers = 176; // 16 x u8
constexpr size_t injectionMasks = 224;  // 32 x u16
constexpr size_t ignitionMasks = 288;   // 32 x u16
constexpr size_t rowTable = 352;        // 7 x (u8 source, u8 flags)
constexpr size_t knockNumbers = 384;    // 16 x u8
}

// The unit's side of a capture: a ring of samples behind the header, and a record that tells how far it is filled.
namespace scopeBuffer
{
constexpr size_t ringSamples = 512;
constexpr uint16_t statusRecord = 1;
constexpr size_t statusRunning = 1;
constexpr size_t statusPosition = 2; // u16
}

enum class eScopeMode : uint8_t
{
    Single = 0, // Ends when the ring is full.
    Stream = 1, // Goes round the ring until it is stopped.
};

enum class eScopeSignal : uint8_t
{
    PrimaryTrigger,
    SecondaryTrigger,
    IntakeCam1,
    IntakeCam2,
    ExhaustCam1,
    ExhaustCam2,
};

// Three bits; the values above these have no name.
enum class eScopeEventKind : uint8_t
{
    TopDeadCentre,
    Injection,
    Ignition,
    Knock,
    Pump,
};

// An edge of a signal, or one end of an engine event. Each word is a 4-bit exponent, a 19-bit mantissa and 9 flags.
struct eScopeSample
{
    static constexpr size_t size = 8;
    static constexpr double ticksPerMs = 64'000;

    static constexpr int flagBits = 9;
    static constexpr int mantissaBits = 19;
    static constexpr uint32_t flagMask = (1u << flagBits) - 1;

    // The flags of word 0.
    static constexpr uint32_t eventFlag = 0x01;
    static constexpr uint32_t marker1Flag = 0x02;
    static constexpr uint32_t marker2Flag = 0x04; // On the primary trigger: the unit was synchronised.
    static constexpr int signalShift = 3;

    // The flags of word 1.
    static constexpr uint8_t unnumberedTooth = 0xFE;
    static constexpr uint8_t noTooth = 0xFF;
    static constexpr uint32_t phaseFlag = 0x20;
    static constexpr int eventKindShift = 6;

    // The low bits of a long time are lost.
    static constexpr uint32_t pack(uint32_t ticks, uint32_t flags)
    {
        const uint32_t exponent = std::max<int>(std::bit_width(ticks), mantissaBits) - mantissaBits;
        return exponent << (flagBits + mantissaBits) | ticks >> exponent << flagBits | (flags & flagMask);
    }

    static constexpr uint32_t ticksOf(uint32_t word)
    {
        return (word >> flagBits & ((1u << mantissaBits) - 1)) << (word >> (flagBits + mantissaBits));
    }

    // Of the pulse or wait that ends here.
    constexpr uint32_t duration() const { return ticksOf(word0); }
    // Since the last edge of the primary trigger.
    constexpr uint32_t delay() const { return ticksOf(word1); }

    constexpr bool isEvent() const { return word0 & eventFlag; }
    constexpr bool isEdgeOf(eScopeSignal wanted) const { return !isEvent() && signal() == wanted; }
    constexpr bool isPrimaryEdge() const { return isEdgeOf(eScopeSignal::PrimaryTrigger); }

    constexpr eScopeSignal signal() const { return static_cast<eScopeSignal>(word0 >> signalShift & 7); }
    constexpr bool marker1() const { return word0 & marker1Flag; }
    constexpr bool marker2() const { return word0 & marker2Flag; }
    constexpr uint8_t tooth() const { return static_cast<uint8_t>(word1); }
    constexpr bool hasTooth() const { return tooth() < unnumberedTooth; }

    constexpr eScopeEventKind eventKind() const { return static_cast<eScopeEventKind>(word1 >> eventKindShift & 7); }
    constexpr int eventIndex() const { return word1 & 0x0F; }
    constexpr bool phase() const { return word1 & phaseFlag; }

    bool operator==(const eScopeSample&) const = default;

    uint32_t word0 = 0;
    uint32_t word1 = 0;
};
