#pragma once

#include "Common/Bytes.h"
#include "Model/Image/ChannelReference.h"

#include <vector>

// One operation of a number or of a logical function, as the editors and the formula text see it.
struct eProgramOperation
{
    uint32_t operandA = channelRef::undefined;
    uint32_t operandB = channelRef::undefined;
    uint32_t operandC = channelRef::undefined;
    int32_t constant = 0;
    uint16_t time1 = 0; // Hundredths of a second.
    uint16_t time2 = 0;
    uint8_t opcode = 0;
    bool groupStart = false; // Groups are joined by "or" or "+"; the operations of one by "and" or "*".
    bool polarity = true;    // Rising edge, or above.
    uint8_t scaleA = 0;      // 0 the raw value, 1 the value, 2 to 4 the value times 10, 100, 1000.
    uint8_t scaleB = 0;
    uint8_t scaleC = 0;

    // A hysteresis keeps its lower value where the others keep their times.
    int32_t lowerValue() const { return static_cast<int32_t>(uint32_t{time1} << 16 | time2); }
    void setLowerValue(int32_t value);

    bool operator==(const eProgramOperation&) const = default;
};

using eProgramOperations = std::vector<eProgramOperation>;
using eOperationView = std::span<const eProgramOperation>;

namespace logicalOpcode
{
enum : uint8_t
{
    isTrue = 1,
    isFalse,
    equal,
    notEqual,
    less,
    lessOrEqual,
    greater,
    greaterOrEqual,
    logicalAnd,
    logicalOr,
    logicalXor,
    flash,
    toggle,
    pulse,
    latch,
    hysteresis,
    changed,
};

// The constant of a pulse.
constexpr int32_t pulseCountMask = 0xFF;
constexpr int32_t pulseRetrigger = 0x100;
}

namespace numberOpcode
{
enum : uint8_t
{
    integerConstant = '@',
    channel = 'A',
    choose = 'B',
    divide = 'C',
    addition = 'D',
    subtraction = 'E',
    minimum = 'F',
    maximum = 'G',
    clamp = 'H',
    modulo = 'L',
    floatConstant = 'M',
};

constexpr double floatConstantScale = 1000;
}

// The firmware configurations that brought a feature.
namespace sinceConfiguration
{
constexpr int operandScales = 31;
constexpr int modulo = 31;
constexpr int delays = 42;
constexpr int retrigger = 42;
constexpr int changed = 49;
}

bool firmwareHas(int sinceVersion);

// The device's records. Both begin with the three operands (u16) and the constant (s32); then
//   logical: u16 time1, u16 time2, opcode, flags (bit 0 groupStart, bit 1 polarity)
//   number:  opcode, groupStart, scaleA, scaleB, scaleC
// A firmware may have longer records; their further bytes are left alone.
eProgramOperation logicalFromDevice(eByteSpan record);
eProgramOperation numberFromDevice(eByteSpan record);
void logicalToDevice(eMutableByteSpan record, const eProgramOperation& operation);
void numberToDevice(eMutableByteSpan record, const eProgramOperation& operation);
