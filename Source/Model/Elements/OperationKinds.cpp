/*
 * Holds a constant table for the logical operations and one for the number operations, and finds
 * an entry by its opcode. The spans show the tables in menu order, and the find functions search
 * the same tables, so a new operation needs just one entry. The tables live as long as the
 * program, and so do the spans and entry pointers handed out.
 */
#include "Model/Elements/OperationKinds.h"

#include <algorithm>

namespace
{
namespace op = logicalOpcode;
using namespace logicalRow;

constexpr std::array<const char*, 3> twoChannels{"Channel #1:", "Channel #2:", "Channel3:"};

// The flags steer what eLogicalOperationForm loads, stores and shows. An entry may have at most
// one of constant, limits, count and defaultState, as they share one stored field, and must not
// join delays with timeOn or timeOff, which share the two times.
constexpr eLogicalOperationKind logicalKinds[] = {
    {op::isTrue, "Is True", delays},
    {op::isFalse, "Is False", delays},
    {op::equal, "Equal", constant | delays, "=="},
    {op::notEqual, "Not Equal", constant | delays, "!="},
    {op::less, "Less", constant | delays, "<"},
    {op::lessOrEqual, "Less Or Equal", constant | delays, "<="},
    {op::greater, "Greater", constant | delays, ">"},
    {op::greaterOrEqual, "Greater Or Equal", constant | delays, ">="},
    {op::logicalAnd, "And", channel2 | delays, "and", twoChannels},
    {op::logicalOr, "Or", channel2 | delays, "or", twoChannels},
    {op::logicalXor, "Xor", channel2 | delays, "xor", twoChannels},
    {op::flash, "Flash", timeOn | timeOff},
    {op::pulse, "Pulse", edge | count | timeOn | timeOff | retrigger},
    {op::toggle,
     "Toggle",
     edge | channel2 | channel3 | defaultState,
     "",
     {"Toggle channel:", "Set channel:", "Reset channel:"}},
    {op::latch, "Set-Reset Latch", channel2 | defaultState, "", {"Set channel:", "Reset channel:", "Channel3:"}},
    {op::hysteresis, "Hysteresis", polarity | limits, "", {"Source channel:", "Channel2:", "Channel3:"}},
    {.opcode = op::changed,
     .menuLabel = "Changed",
     .rows = constant | timeOn,
     .constantLabel = "Threshold:",
     .sinceVersion = sinceConfiguration::changed},
};

// The third label is left null, which makes operandCount() answer 2.
constexpr std::array<const char*, 3> twoValues{"Value 1:", "Value 2:"};

// The two constants have no labels and thus no operands, so the form stores all their channels as
// undefined.
constexpr eNumberOperationKind numberKinds[] = {
    {numberOpcode::integerConstant, "Int constant"},
    {numberOpcode::floatConstant, "Float constant"},
    {numberOpcode::channel, "Channel or constant", {"Result:"}},
    {numberOpcode::choose, "Choose", {"Condition channel:", "Result if true:", "Result if false:"}, "choose", ","},
    {numberOpcode::divide, "Divide", {"Value:"}},
    {numberOpcode::modulo, "Modulo", {"Value:"}, "", "", sinceConfiguration::modulo},
    {numberOpcode::addition, "Addition", twoValues, "", " + "},
    {numberOpcode::subtraction, "Subtraction", twoValues, "", " - "},
    {numberOpcode::minimum, "Min", twoValues, "min", ", "},
    {numberOpcode::maximum, "Max", twoValues, "max", ", "},
    {numberOpcode::clamp, "Clamp", {"Input:", "Min:", "Max:"}, "clamp", ", "},
};

template <class Kind>
const Kind* findKind(std::span<const Kind> kinds, int opcode)
{
    const auto found = std::ranges::find(kinds, opcode, &Kind::opcode);
    // The pointer leads into the table and not into the span, so it stays valid after the span
    // parameter is gone.
    return found == kinds.end() ? nullptr : &*found;
}
}

size_t eNumberOperationKind::operandCount() const
{
    // Counts the labels before the first null: 3 for Choose, 1 for Divide. Labels must therefore
    // be filled from the front without a gap.
    return std::ranges::find(channelLabels, nullptr) - channelLabels.begin();
}

std::span<const eLogicalOperationKind> logicalOperationKinds()
{
    return logicalKinds;
}

std::span<const eNumberOperationKind> numberOperationKinds()
{
    return numberKinds;
}

const eLogicalOperationKind* findLogicalOperationKind(int opcode)
{
    return findKind(logicalOperationKinds(), opcode);
}

const eNumberOperationKind* findNumberOperationKind(int opcode)
{
    return findKind(numberOperationKinds(), opcode);
}
