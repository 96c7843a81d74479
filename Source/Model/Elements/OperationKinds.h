#pragma once

#include "Model/Elements/ProgramOperation.h"

#include <array>

// The opcodes of the two block types, a table each: what the menu calls them, what they use, and how they are written.

// The values that a logical operation has beside its first channel.
namespace logicalRow
{
enum : unsigned
{
    edge = 1 << 0,
    polarity = 1 << 1,
    channel2 = 1 << 2,
    channel3 = 1 << 3,
    constant = 1 << 4,
    limits = 1 << 5,
    count = 1 << 6,
    defaultState = 1 << 7,
    timeOn = 1 << 8,
    timeOff = 1 << 9,
    retrigger = 1 << 10,
    delays = 1 << 11,
};
}

struct eLogicalOperationKind
{
    uint8_t opcode;
    const char* menuLabel;
    unsigned rows;
    const char* symbol = "";
    std::array<const char*, 3> channelLabels{"Channel:", "Channel2:", "Channel3:"};
    const char* constantLabel = "Constant:";
    int sinceVersion = 0;
};

struct eNumberOperationKind
{
    uint8_t opcode;
    const char* menuLabel;
    std::array<const char*, 3> channelLabels{}; // One for each operand.
    const char* function = "";
    const char* separator = "";
    int sinceVersion = 0;

    size_t operandCount() const;
};

// In menu order.
std::span<const eLogicalOperationKind> logicalOperationKinds();
std::span<const eNumberOperationKind> numberOperationKinds();

// Null for an unknown opcode.
const eLogicalOperationKind* findLogicalOperationKind(int opcode);
const eNumberOperationKind* findNumberOperationKind(int opcode);
