/*
 * Turns lists of program operations into one line of text. The two public formulas share one
 * routine, formula, which splits the list into groups and gets the wording of each operation,
 * prefix and joiner from a style of function pointers. The text of a single operation is chosen by
 * its opcode, and the same fields of an operation mean different things from one opcode to
 * another.
 */
#include "Model/Elements/FormulaText.h"

#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Elements/OperationKinds.h"

#include <algorithm>

namespace
{
constexpr const char* notImplemented = "??? not-implemented ???";
constexpr const char* noOperand = "??";

wxString operandName(uint32_t operand)
{
    return operand == channelRef::undefined ? wxString{noOperand} : channelRefToName(operand);
}

wxString formatTimePair(uint16_t first, uint16_t second)
{
    return formatTime(first) + "|" + formatTime(second);
}

bool isUnscaled(const eChannelDef& channel)
{
    return channel.getDivider() == 1 && channel.getMultiplier() == 1 && channel.getOffset() == 0;
}

wxString formatScaledValue(const eProgramOperation& operation, int32_t raw)
{
    // The constant is stored raw, in the scale of operand A's channel. An unscaled channel shows
    // it as a plain integer, others show the converted value with two decimals.
    const eChannelDef& channel = scalingChannel(operation.operandA);
    return isUnscaled(channel) ? intToString(raw) : wxString::Format("%.2f", channel.rawToValue(raw));
}

wxString edgeOf(const eProgramOperation& operation)
{
    return operandName(operation.operandA) + (operation.polarity ? ".rising" : ".falling");
}

// An operand that is undefined drops its part, but the default is shown in any case: "set if a;
// default: 0" when there is no reset.
wxString setResetText(uint32_t set, uint32_t reset, int32_t constant)
{
    wxString text;
    if (set != channelRef::undefined)
        text += wxString::Format("set if %s; ", operandName(set));
    if (reset != channelRef::undefined)
        text += wxString::Format("reset if %s; ", operandName(reset));
    // Only the low 16 bits count, so -1 reads 65535.
    return text + wxString::Format("default: %i", static_cast<uint16_t>(constant));
}

wxString pulseText(const eProgramOperation& operation)
{
    // The constant holds both the pulse count and the retrigger flag, so the count has to be
    // masked out.
    const int count = operation.constant & logicalOpcode::pulseCountMask;
    const bool retrigger =
        operation.constant & logicalOpcode::pulseRetrigger && firmwareHas(sinceConfiguration::retrigger);
    // A single pulse of no length is written as the bare edge, such as "a.rising".
    if (count == 1 && operation.time1 == 0)
        return edgeOf(operation);
    if (count == 1)
        return wxString::Format("pulse %s:%s%s", edgeOf(operation), formatTime(operation.time1),
                                retrigger ? " (retrigger)" : "");
    // Three pulses with times 50 and 100 on a rising edge read "pulse a.rising:0.5s|1s (3x)".
    return wxString::Format("pulse %s:%s", edgeOf(operation), formatTimePair(operation.time1, operation.time2)) +
           wxString::Format(retrigger ? " (%ix, retrigger)" : " (%ix)", count);
}

wxString changedText(const eProgramOperation& operation)
{
    const wxString channel = operandName(operation.operandA);
    // A threshold of 1 on an unscaled channel is left out of the text. On a scaled channel even a
    // raw 1 is shown, converted.
    if (operation.constant == 1 && isUnscaled(scalingChannel(operation.operandA)))
        return wxString::Format("changed %s:%s", channel, formatTime(operation.time1));
    return wxString::Format("changed %s(threshold=%s):%s", channel, formatScaledValue(operation, operation.constant),
                            formatTime(operation.time1));
}

wxString conditionText(const eProgramOperation& operation, const eLogicalOperationKind& kind)
{
    using namespace logicalOpcode;
    const wxString a = operandName(operation.operandA);
    switch (operation.opcode)
    {
    case isTrue: return a;
    case isFalse: return "not " + a;
    case logicalAnd:
    case logicalOr:
    case logicalXor: return wxString::Format("%s %s %s", a, kind.symbol, operandName(operation.operandB));
    case flash: return wxString::Format("flash %s:%s", a, formatTimePair(operation.time1, operation.time2));
    case toggle:
        // Operand A is the edge that toggles, B sets and C resets. For the latch below, B sets as
        // well but A resets.
        return wxString::Format("toggle %s; ", edgeOf(operation)) +
               setResetText(operation.operandB, operation.operandC, operation.constant);
    case pulse: return pulseText(operation);
    case latch: return setResetText(operation.operandB, operation.operandA, operation.constant);
    case hysteresis:
        return wxString::Format("hysteresis/%s(%s,%s,%s)", operation.polarity ? "above" : "below", a,
                                formatScaledValue(operation, operation.constant),
                                formatScaledValue(operation, operation.lowerValue()));
    case changed: return changedText(operation);
    default:
        // The remaining opcodes compare operand A with the constant, shown in A's scale and
        // followed by A's unit.
        return wxString::Format("%s %s %s%s", a, kind.symbol, formatScaledValue(operation, operation.constant),
                                scalingChannel(operation.operandA).getUnitName());
    }
}

// The wording that differs between logical functions and numbers. Prefix is put before the first
// operation of a group and joiner before each later one, both chosen from the operation that
// follows them.
struct eFormulaStyle
{
    const char* whenEmpty;
    const char* groupJoiner;
    wxString (*text)(const eProgramOperation&);
    wxString (*prefix)(const eProgramOperation&);
    wxString (*joiner)(const eProgramOperation&);
};

wxString formula(eOperationView operations, const eFormulaStyle& style)
{
    if (operations.empty())
        return style.whenEmpty;
    // A lone operation gets no parentheses but keeps its prefix, so a single divide by x reads "1
    // / x".
    if (operations.size() == 1)
        return style.prefix(operations[0]) + style.text(operations[0]);

    std::vector<wxString> groups;
    for (auto first = operations.begin(); first != operations.end();)
    {
        // The search begins after the first operation, so a group holds at least one and the loop
        // moves on, whatever that operation's own groupStart says.
        const eOperationView group{
            first, std::ranges::find(first + 1, operations.end(), true, &eProgramOperation::groupStart)};
        wxString text;
        for (const eProgramOperation& operation : group)
            text += (text.empty() ? style.prefix : style.joiner)(operation) + "(" + style.text(operation) + ")";
        // Braces are needed only to set a group of several apart from other groups. Two operations
        // that form the sole group read "(q) and (r)" without them.
        groups.push_back(group.size() > 1 && group.size() < operations.size() ? "{" + text + "}" : text);
        first += std::ssize(group);
    }
    return joinStrings(groups, style.groupJoiner);
}
}

wxString formatTime(uint16_t hundredths)
{
    // Uses as few decimals as the value needs: 200 gives "2s", 150 gives "1.5s" and 125 gives
    // "1.25s".
    if (hundredths % 100 == 0)
        return wxString::Format("%is", hundredths / 100);
    return wxString::Format(hundredths % 10 == 0 ? "%.1fs" : "%.2fs", hundredths / 100.0);
}

const eChannelDef& scalingChannel(uint32_t operand)
{
    // References from maxChannels up are not plain channels and must not be used to look up a
    // definition.
    return theLogMap->getChannelDef(operand < maxChannels ? operand : channelRef::one);
}

wxString logicalOperationText(const eProgramOperation& operation)
{
    const eLogicalOperationKind* kind = findLogicalOperationKind(operation.opcode);
    if (!kind)
        return notImplemented;
    wxString text = conditionText(operation, *kind);
    // Flash and pulse use time1 and time2 for their own timing, so the times are read as delays
    // only for kinds that have the delays row.
    if (kind->rows & logicalRow::delays && firmwareHas(sinceConfiguration::delays))
    {
        if (operation.time1 != 0)
            text += ", delay true for " + formatTime(operation.time1);
        if (operation.time2 != 0)
            text += ", delay false for " + formatTime(operation.time2);
    }
    return text;
}

wxString numberOperationText(const eProgramOperation& operation)
{
    const eNumberOperationKind* kind = findNumberOperationKind(operation.opcode);
    if (!kind)
        return notImplemented;
    // Both constant kinds keep their value in `constant` and not in an operand, so they are
    // handled before the operands are formatted.
    if (operation.opcode == numberOpcode::integerConstant)
        return intToString(operation.constant);
    if (operation.opcode == numberOpcode::floatConstant)
        return wxString::Format("%.3f", operation.constant / numberOpcode::floatConstantScale);

    // All three are formatted, but just the first operandCount() reach the text; unused ones are
    // cut off by the span.
    const wxString operands[] = {operandText(operation.operandA, noOperand, operation.scaleA),
                                 operandText(operation.operandB, noOperand, operation.scaleB),
                                 operandText(operation.operandC, noOperand, operation.scaleC)};
    const wxString list = joinStrings(std::span{operands}.first(kind->operandCount()), kind->separator);
    // A single operand stands alone, without the function name or parentheses.
    return kind->operandCount() == 1 ? list : kind->function + ("(" + list + ")");
}

wxString numberOperationJoiner(const eProgramOperation& operation)
{
    return operation.opcode == numberOpcode::divide   ? " / "
           : operation.opcode == numberOpcode::modulo ? " mod "
                                                      : " * ";
}

wxString numberOperationPrefix(const eProgramOperation& operation)
{
    const bool divides = operation.opcode == numberOpcode::divide || operation.opcode == numberOpcode::modulo;
    // The head of a group has nothing to its left, so a division or modulo there gets 1 as its
    // left side. A multiplication needs nothing.
    return divides ? "1" + numberOperationJoiner(operation) : wxString{};
}

wxString logicalFormula(eOperationView operations)
{
    // Operations in a group are joined by "and", the groups by "or". The joiner does not depend on
    // the operation.
    return formula(operations,
                   {"false", "  or  ", logicalOperationText, [](const eProgramOperation&) { return wxString{}; },
                    [](const eProgramOperation&) { return wxString{" and "}; }});
}

wxString numberFormula(eOperationView operations)
{
    return formula(operations, {"0", "  +  ", numberOperationText, numberOperationPrefix, numberOperationJoiner});
}
