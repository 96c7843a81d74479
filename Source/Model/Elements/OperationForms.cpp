/*
 * Turns a stored program operation into the values that a dialog edits, and back again. For a
 * logical operation the row flags of its opcode decide what the shared constant and time fields
 * mean, and loading and storing must read these flags alike. Raw constants are converted with the
 * scaling channel of the first operand, so the channels have to be set before any conversion. A
 * number operation keeps its constant both as an integer and as a decimal number, and its opcode
 * decides which of them is stored.
 */
#include "Model/Elements/OperationForms.h"

#include "Common/Numbers.h"
#include "Model/Channels/ChannelDef.h"
#include "Model/Elements/FormulaText.h"

#include <algorithm>

namespace
{
constexpr double constantLimit = 999999;

float toSeconds(uint16_t hundredths)
{
    return static_cast<float>(hundredths) / 100;
}

uint16_t toHundredths(float seconds)
{
    // Rounding keeps a loaded time unchanged: 29 hundredths load as the float 0.29, which lies
    // slightly below that number, and cutting off the product would store 28.
    return roundTo<uint16_t>(seconds * 100.0);
}

std::array<int, 3> operandsOf(const eProgramOperation& operation)
{
    return {static_cast<int>(operation.operandA), static_cast<int>(operation.operandB),
            static_cast<int>(operation.operandC)};
}

unsigned rowsOf(int opcode)
{
    const eLogicalOperationKind* kind = findLogicalOperationKind(opcode);
    // An unknown opcode has no flags, so it passes none of the row tests.
    return kind ? kind->rows : 0;
}
}

double eLogicalOperationForm::physical(int32_t raw) const
{
    return scalingChannel(channels[0]).rawToValue(raw);
}

int32_t eLogicalOperationForm::physicalToRaw(double value) const
{
    const eChannelDef& channel = scalingChannel(channels[0]);
    // With a multiplier of 0 any value becomes raw 0, without asking the channel to convert back.
    return channel.getMultiplier() == 0 ? 0 : channel.valueToRaw(value);
}

void eLogicalOperationForm::loadOperation(const eProgramOperation& operation)
{
    *this = {};
    // Opcode 0 keeps the default opcode that the reset above has put back.
    opcode = operation.opcode == 0 ? opcode : operation.opcode;
    // The stored bit goes into both members; storeOperation() later takes the one that belongs to
    // the opcode.
    edge = polarity = operation.polarity;
    // Has to come before the calls of physical() below, which scale by channels[0].
    channels = operandsOf(operation);
    // The device has the reset channel first.
    if (opcode == logicalOpcode::latch)
        std::swap(channels[0], channels[1]);

    // The single constant field holds a default state, a pulse count with its retrigger flag, an
    // upper limit or a plain constant. storeOperation() tests the flags in the same order.
    const unsigned rows = rowsOf(opcode);
    if (rows & logicalRow::defaultState)
        defaultState = operation.constant & 1;
    else if (rows & logicalRow::count)
    {
        count = operation.constant & logicalOpcode::pulseCountMask;
        retrigger = operation.constant & logicalOpcode::pulseRetrigger;
    }
    else if (rows & logicalRow::limits)
    {
        upperValue = physical(operation.constant);
        lowerValue = physical(operation.lowerValue());
    }
    else if (opcode != logicalOpcode::flash)
        constant = physical(operation.constant);

    if (rows & logicalRow::timeOn)
    {
        timeOn = toSeconds(operation.time1);
        timeOff = toSeconds(operation.time2);
    }
    // The delays use the same two time fields as the on and off times. No entry of the kinds table
    // has both sets of flags.
    if (rows & logicalRow::delays)
    {
        trueDelay = toSeconds(operation.time1);
        falseDelay = toSeconds(operation.time2);
    }
}

void eLogicalOperationForm::storeOperation(eProgramOperation& operation) const
{
    // An operation that this client does not know stays as it is.
    if (!findLogicalOperationKind(opcode))
        return;
    const unsigned rows = rowsOf(opcode);
    // Starting from a new operation keeps leftovers of the former opcode out of fields that the
    // new one does not use. `operation` is overwritten only at the end, as its groupStart and
    // operandB are still read below.
    eProgramOperation stored;
    stored.opcode = static_cast<uint8_t>(opcode);
    stored.groupStart = operation.groupStart;
    stored.polarity = rows & logicalRow::polarity ? polarity : edge;
    stored.operandA = channels[0];
    if (rows & logicalRow::channel2)
        stored.operandB = channels[1];
    if (rows & logicalRow::channel3)
        stored.operandC = channels[2];
    // Undoes the swap made on loading, and so must wait until operandB has its channel.
    if (opcode == logicalOpcode::latch)
        std::swap(stored.operandA, stored.operandB);

    if (rows & logicalRow::defaultState)
        stored.constant = defaultState;
    else if (rows & logicalRow::count)
        stored.constant = count | (retrigger ? logicalOpcode::pulseRetrigger : 0);
    else if (rows & logicalRow::limits)
    {
        // The kind with limits shows no second channel, so the stored operandB is carried over.
        stored.operandB = operation.operandB;
        stored.constant = physicalToRaw(upperValue);
        stored.setLowerValue(physicalToRaw(lowerValue));
    }
    else if (opcode != logicalOpcode::flash)
        stored.constant = physicalToRaw(constant);

    if (rows & logicalRow::timeOn)
        stored.time1 = toHundredths(timeOn);
    if (rows & logicalRow::timeOff)
        stored.time2 = toHundredths(timeOff);
    if (rows & logicalRow::delays)
    {
        stored.time1 = toHundredths(trueDelay);
        stored.time2 = toHundredths(falseDelay);
    }
    operation = stored;
}

// Hides rows only. storeOperation() goes by the full flags of the opcode, so a pulse with a count
// of 1 still stores its off time, and delays that the firmware lacks are stored too.
unsigned eLogicalOperationForm::shownRows() const
{
    unsigned rows = rowsOf(opcode);
    if (!firmwareHas(sinceConfiguration::delays))
        rows &= ~logicalRow::delays;
    if (!firmwareHas(sinceConfiguration::retrigger))
        rows &= ~logicalRow::retrigger;
    if (opcode == logicalOpcode::pulse && count == 1)
        rows &= ~logicalRow::timeOff;
    return rows;
}

eLogicalOperationForm::eConstantFormat eLogicalOperationForm::constantFormat() const
{
    const eChannelDef& channel = scalingChannel(channels[0]);
    // A channel scaled 1:1 takes whole numbers. An undefined first channel still gets two
    // decimals.
    const bool isWhole = channel.getDivider() == 1 && channel.getMultiplier() == 1;
    const double smallestThreshold = isWhole ? 1 : 0.01;
    // The lower bound above 0 keeps the threshold of a Changed operation from being 0 or negative.
    return {opcode == logicalOpcode::changed ? smallestThreshold : -constantLimit, constantLimit,
            isWhole && channels[0] != channelRef::undefined ? 0 : 2};
}

void eLogicalOperationForm::limitConstant()
{
    const eConstantFormat format = constantFormat();
    constant = std::clamp(constant, format.minimum, format.maximum);
}

void eLogicalOperationForm::roundConstant()
{
    // Two decimals give a scale of 100, so 1.236 becomes 123.6, then 124, then 1.24. The limits
    // come last because rounding can leave the range: a threshold of 0.001 rounds to 0 and is then
    // raised to 0.01.
    const double scale = std::pow(10, constantFormat().decimals);
    constant = std::round(constant * scale) / scale;
    limitConstant();
}

void eNumberOperationForm::loadOperation(const eProgramOperation& operation)
{
    opcode = operation.opcode == 0 ? int{numberOpcode::channel} : operation.opcode;
    channels = operandsOf(operation);
    scales = {operation.scaleA, operation.scaleB, operation.scaleC};
    integerConstant = operation.constant;
    floatConstant = operation.constant / numberOpcode::floatConstantScale;
}

void eNumberOperationForm::storeOperation(eProgramOperation& operation) const
{
    const eNumberOperationKind* kind = findNumberOperationKind(opcode);
    if (!kind)
        return;
    const auto operand = [&](size_t index) {
        // Channels beyond the operands of the kind may be left from another opcode and are stored
        // as undefined.
        return index < kind->operandCount() ? static_cast<uint32_t>(channels[index]) : channelRef::undefined;
    };
    // The new value is complete before it is assigned, so groupStart is still read from the old
    // operation.
    operation = {
        .operandA = operand(0),
        .operandB = operand(1),
        .operandC = operand(2),
        .constant = opcode == numberOpcode::floatConstant
                        ? roundTo<int32_t>(floatConstant * numberOpcode::floatConstantScale)
                        : integerConstant,
        .opcode = kind->opcode,
        .groupStart = operation.groupStart,
        .polarity = false,
        .scaleA = scales[0],
        .scaleB = scales[1],
        .scaleC = scales[2],
    };
}
