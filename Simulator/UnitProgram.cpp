/*
 * Decodes the blocks of a user program into operations and evaluates them against the channel
 * values. Loading takes over the channel scales, decodes each block and carries the state of
 * unchanged blocks across; running then computes the blocks in turn and writes each result
 * straight into the values, where the next block reads it. Table and number blocks depend on the
 * current values alone, while logical blocks also keep one state per operation, counted in ticks,
 * so they need a steady call of the run once a tick.
 */
#include "Simulator/UnitProgram.h"

#include "Simulator/UnitTable.h"

#include <algorithm>
#include <cmath>

namespace
{
const std::string programArray = "Program";

namespace block
{
// Byte offsets into a block's settings, followed by the values of the type byte.
constexpr size_t type = 4;
constexpr size_t format = 7; // Numbers: 0 s8, 1 s16, 2 s32.
constexpr size_t method = 8; // Numbers: 0 integers, 1 real numbers.
constexpr uint8_t table = 0;
constexpr uint8_t number = 1;
constexpr uint8_t logical = 2;
constexpr uint8_t widestFormat = 2;
constexpr uint8_t tableFormat = 1; // A table's channel has 16 bits.
}

// Both kinds of operation begin with three operands (u16 each) and a constant (u32).
namespace operation
{
// The operands and the constant fill the first ten bytes. From there the two kinds of record
// differ, which is why the same offsets appear twice.
constexpr size_t numberOpcode = 10;
constexpr size_t numberGroupStart = 11;
constexpr size_t numberScales = 12;
constexpr size_t time1 = 10;
constexpr size_t time2 = 12;
constexpr size_t logicalOpcode = 14;
constexpr size_t logicalFlags = 15;
constexpr uint8_t groupStartFlag = 0x01;
constexpr uint8_t polarityFlag = 0x02;
}

// Logical functions by code. Times count hundredths of a second.
namespace logic
{
// Below this configuration version the comparisons switch without delay and a pulse cannot be
// retriggered; flash, pulse and changed use their times in any version.
constexpr int firstDelayVersion = 42;
constexpr int msPerTimeUnit = 10;
constexpr uint8_t isTrue = 1, isFalse = 2, equal = 3, notEqual = 4, less = 5, lessOrEqual = 6, greater = 7,
                  greaterOrEqual = 8, bothTrue = 9, eitherTrue = 10, oneTrue = 11, flash = 12, toggle = 13, pulse = 14,
                  latch = 15, hysteresis = 16, changed = 17;
constexpr int32_t defaultStateMask = 0xFFFF;
constexpr int32_t pulseCountMask = 0xFF;
constexpr int32_t retriggerFlag = 0x100;
}

constexpr double scaleFactors[] = {1, 1, 10, 100, 1000}; // By operand scale; 0 takes the raw value.
constexpr double floatConstantDivider = 1000;

// A time of 5 is 50 ms and gives 25 ticks. The widening comes before the product.
int64_t ticksOf(uint16_t time)
{
    return int64_t{time} * logic::msPerTimeUnit / eUnitProgram::tickMs;
}

// Rounds to the nearest integer after limiting to the format's range: 300 in format 0 becomes 127,
// -300 becomes -128. A format beyond the list is limited as 32 bits.
int32_t saturate(double value, uint8_t format)
{
    constexpr double limits[] = {INT8_MAX, INT16_MAX, INT32_MAX};
    const double limit = limits[std::min<size_t>(format, std::size(limits) - 1)];
    return static_cast<int32_t>(std::llround(std::clamp(value, -limit - 1, limit)));
}
}

eUnitProgram::eUnitProgram(const eUnitDescription& description) : m_description{description}, m_scales(maxChannels)
{
    // The description gives raw counts per unit and the scale needs units per count, so 10 becomes
    // a multiplier of 0.1. A zero would divide by zero and leaves the default scale.
    for (const auto& [name, channel] : description.channels)
        if (channel.id < m_scales.size() && channel.rawPerUnit != 0)
            m_scales[channel.id] = {1 / channel.rawPerUnit, channel.offset};
}

void eUnitProgram::load(const eUnitElementImage& image)
{
    // Scales are taken from all arrays, not just the program's, because an operand may refer to
    // any element's channel.
    for (const auto& [array, items] : image.arrays)
        for (const eUnitElementItem& item : items)
            if (item.channel && *item.channel < m_scales.size())
                m_scales[*item.channel] = item.scale;

    std::vector<eBlock> blocks;
    for (const eUnitElementItem& item : image.items(programArray))
    {
        eBlock next = decodeBlock(item);
        const size_t index = blocks.size();
        // Blocks are matched by position, so inserting one gives those behind it new states unless
        // their bytes and channel happen to agree. Equal bytes decode to the same number of
        // operations, which keeps the moved states in step with them. The scale is not compared: a
        // change of scale takes effect without resetting timers.
        if (index < m_blocks.size() && m_blocks[index].bytes == next.bytes && m_blocks[index].channel == next.channel)
            next.states = std::move(m_blocks[index].states);
        blocks.push_back(std::move(next));
    }
    m_blocks = std::move(blocks);
}

eUnitProgram::eBlock eUnitProgram::decodeBlock(const eUnitElementItem& item) const
{
    eBlock result;
    result.bytes.assign(item.settings.begin(), item.settings.end());
    // Settings too short to hold a type count as type 0, a table, and the size check there then
    // decides the result.
    result.type = item.settings.size() > block::type ? item.settings[block::type] : 0;
    result.channel = item.channel;
    result.scale = item.scale;

    const bool isNumber = result.type == block::number;
    // Only number and logical blocks hold operations; a table is read from its bytes when it runs.
    if (!isNumber && result.type != block::logical)
        return result;
    const eUnitDescription::eProgramLayout& layout = m_description.program;
    const size_t header = isNumber ? layout.numberHeader : layout.logicalHeader;
    const size_t stride = isNumber ? layout.numberOperation : layout.logicalOperation;
    if (isNumber && item.settings.size() > block::method)
    {
        result.format = item.settings[block::format];
        result.isFloating = item.settings[block::method] != 0;
    }

    // A stride of zero would never end the loop. An incomplete record at the end is dropped: 40
    // bytes with a header of 8 and a stride of 15 give two operations, at 8 and 23.
    for (size_t offset = header; stride > 0 && offset + stride <= item.settings.size(); offset += stride)
    {
        const eByteSpan record = item.settings.subspan(offset, stride);
        eOperation op;
        eByteReader in{record};
        for (eUnitReference& operand : op.operands)
            operand = eUnitReference::decode(m_description, in.u16());
        op.constant = in.s32();
        // A record too short for its fields keeps opcode 0, which a number block skips and a
        // logical block takes as false.
        if (isNumber && record.size() >= operation::numberScales + op.scales.size())
        {
            op.opcode = record[operation::numberOpcode];
            op.groupStart = record[operation::numberGroupStart] != 0;
            std::copy_n(&record[operation::numberScales], op.scales.size(), op.scales.begin());
        }
        else if (!isNumber && record.size() > operation::logicalFlags)
        {
            op.time1 = loadU16(&record[operation::time1]);
            op.time2 = loadU16(&record[operation::time2]);
            op.opcode = record[operation::logicalOpcode];
            op.groupStart = (record[operation::logicalFlags] & operation::groupStartFlag) != 0;
            op.polarity = (record[operation::logicalFlags] & operation::polarityFlag) != 0;
        }
        result.operations.push_back(op);
    }
    // Operation and state share an index, so both lists must have the same length.
    result.states.resize(result.operations.size());
    return result;
}

void eUnitProgram::run(eChannelValues& values)
{
    for (eBlock& block : m_blocks)
    {
        // A block without a channel is skipped entirely, so its timers and edges stand still too.
        if (!block.channel)
            continue;
        if (block.type == block::table)
            values[*block.channel] = table(block, values);
        else if (block.type == block::number && block.format <= block::widestFormat)
            values[*block.channel] = number(block, values);
        else if (block.type == block::logical)
            values[*block.channel] = logical(block, values) ? 1 : 0;
    }
}

// The cell at the axes' channels, interpolated.
int32_t eUnitProgram::table(const eBlock& block, const eChannelValues& values) const
{
    const size_t header = m_description.program.tableHeader;
    if (block.bytes.size() <= header)
        return 0;
    const eUnitTable lookUp{eByteSpan{block.bytes}.subspan(header)};
    return saturate(lookUp.lookUp(values, m_description), block::tableFormat);
}

// The sum of the terms, each the product of its operations. Integer arithmetic truncates at every step, as the
// firmware's does; a real result becomes the raw value that the channel's scale shows as that number.
int32_t eUnitProgram::number(const eBlock& block, const eChannelValues& values) const
{
    // With integers, 7 divided by 2 and multiplied by 2 gives 6, because 3.5 is cut to 3 first;
    // with real numbers it gives 7.
    const auto round = [&](double value) { return block.isFloating ? value : std::trunc(value); };
    double sum = 0;
    double product = 0;
    bool inTerm = false;
    for (const eOperation& op : block.operations)
    {
        // The first operation opens a term even without its flag. Each term starts at 1, so a
        // division in first place yields the reciprocal.
        if (!inTerm || op.groupStart)
        {
            sum += inTerm ? product : 0;
            product = 1;
            inTerm = true;
        }
        if (op.opcode == 'C' || op.opcode == 'L')
        {
            const double divisor = operandValue(op.operands[0], op.scales[0], block.isFloating, values);
            // A zero divisor clears this term only; the terms already summed stay.
            if (divisor == 0)
                product = 0;
            else
                product = op.opcode == 'C' ? round(product / divisor) : std::fmod(product, divisor);
        }
        else if (const auto value = operationValue(op, block.isFloating, values))
            product = round(product * *value);
    }
    sum += inTerm ? product : 0;
    const eUnitChannelScale& scale = block.scale;
    // Inverts the channel's scale: 25 with multiplier 0.1 and offset -40 is stored as raw 650. An
    // integer result is stored unscaled.
    const double raw = block.isFloating && scale.multiplier != 0 ? (sum - scale.offset) / scale.multiplier : sum;
    return saturate(raw, block.format);
}

// Nothing for an operation that the firmware does not know; the product goes on without it.
std::optional<double> eUnitProgram::operationValue(const eOperation& op, bool isFloating,
                                                   const eChannelValues& values) const
{
    const auto operand = [&](size_t index) {
        return operandValue(op.operands[index], op.scales[index], isFloating, values);
    };
    switch (op.opcode)
    {
    case '@': return op.constant;
    case 'A': return operand(0);
    case 'B': return operand(0) != 0 ? operand(1) : operand(2);
    case 'D': return operand(0) + operand(1);
    case 'E': return operand(0) - operand(1);
    case 'F': return std::min(operand(0), operand(1));
    case 'G': return std::max(operand(0), operand(1));
    // Limits operand 0 to the range from operand 1 to operand 2; if the limits are crossed,
    // operand 1 wins.
    case 'H': return std::max(operand(1), std::min(operand(0), operand(2)));
    // The constant counts thousandths: 1500 is 1.5 as a real number and 1 as an integer. Opcode
    // '@' takes it undivided.
    case 'M': return isFloating ? op.constant / floatConstantDivider : std::trunc(op.constant / floatConstantDivider);
    default: return std::nullopt;
    }
}

double eUnitProgram::operandValue(const eUnitReference& operand, uint8_t scale, bool isFloating,
                                  const eChannelValues& values) const
{
    double value = operand.read(values);
    if (scale == 0)
        return value;
    // Only whole channels have a scale; constants and bits go on to the factor as they are. The
    // index is in range because decoding admits ids below maxChannels only, the size of the scale
    // list. Raw 650 with multiplier 0.1 and offset -40 is 25, and operand scale 2 makes that 250.
    if (operand.kind == eUnitReference::eKind::channel)
        value = m_scales[operand.number].offset + m_scales[operand.number].multiplier * value;
    value *= scaleFactors[std::min<size_t>(scale, std::size(scaleFactors) - 1)];
    return isFloating ? value : std::trunc(value);
}

// The operations of a group are joined by "and", the groups by "or". Every operation runs in every tick, so that its
// edges and timers follow its inputs whatever the others give.
bool eUnitProgram::logical(eBlock& block, const eChannelValues& values) const
{
    // With operations a, b and c, where b starts a group, the result is a or (b and c). The last
    // group is still open after the loop and joins in the return, where an empty block must give
    // false although the group starts as true.
    bool result = false;
    bool group = true;
    for (size_t index = 0; index < block.operations.size(); ++index)
    {
        const eOperation& op = block.operations[index];
        const bool value = logicalOperation(op, block.states[index], values);
        if (index > 0 && op.groupStart)
        {
            result = result || group;
            group = true;
        }
        group = group && value;
    }
    return !block.operations.empty() && (result || group);
}

bool eUnitProgram::logicalOperation(const eOperation& op, eOperationState& state, const eChannelValues& values) const
{
    using namespace logic;
    const auto& [a, b, c] = op.operands;
    const int32_t input = a.read(values);
    const bool isOn = input != 0;
    const bool hasTimes = m_description.configurationVersion >= firstDelayVersion;
    // The first tick takes the present input as the past one, so an input that is already on makes
    // no edge and no change. Toggle and latch start from the default state in the constant's low
    // 16 bits.
    if (!state.started)
    {
        state.started = true;
        state.lastInput = isOn;
        state.reference = input;
        state.output = (op.opcode == toggle || op.opcode == latch) && (op.constant & defaultStateMask) != 0;
    }
    // True for the one tick in which the input changes to the level that the polarity names:
    // rising if set, falling if not.
    const bool edge = isOn != state.lastInput && isOn == op.polarity;
    state.lastInput = isOn;

    // The output follows only after the new value has held without a break; a return to the old
    // value restarts the count. With time1 at 5 it turns on in the 25th tick in a row, with 0 at
    // once. Time1 delays turning on, time2 turning off.
    const auto delayed = [&](bool now) {
        if (now == state.output)
            state.ticks = 0;
        else if (!hasTimes || ++state.ticks >= ticksOf(now ? op.time1 : op.time2))
        {
            state.output = now;
            state.ticks = 0;
        }
        return state.output;
    };

    switch (op.opcode)
    {
    case isTrue: return delayed(isOn);
    case isFalse: return delayed(!isOn);
    case equal: return delayed(input == op.constant);
    case notEqual: return delayed(input != op.constant);
    case less: return delayed(input < op.constant);
    case lessOrEqual: return delayed(input <= op.constant);
    case greater: return delayed(input > op.constant);
    case greaterOrEqual: return delayed(input >= op.constant);
    case bothTrue: return delayed(isOn && b.read(values) != 0);
    case eitherTrue: return delayed(isOn || b.read(values) != 0);
    case oneTrue: return delayed(isOn != (b.read(values) != 0));

    case flash:
    {
        // Times of 10 and 30 give 50 ticks on in a period of 200. An input that goes off rewinds
        // the count, so flashing begins with the on phase. With both times zero the output just
        // follows the input, which also avoids a remainder by zero.
        const int64_t on = ticksOf(op.time1);
        const int64_t period = on + ticksOf(op.time2);
        if (!isOn)
            state.ticks = 0;
        return isOn && (period == 0 || state.ticks++ % period < on);
    }
    case toggle:
        // An edge inverts the output. The second operand then forces it on and the third off, so
        // the third wins when both are set.
        state.output = edge != state.output;
        if (!b.isNone() && b.read(values) != 0)
            state.output = true;
        if (!c.isNone() && c.read(values) != 0)
            state.output = false;
        return state.output;
    case pulse:
    {
        // The low byte is the number of pulses, with 0 taken as 1. A single pulse has no off time,
        // so it ends as soon as its on time is over.
        const int count = std::max(op.constant & pulseCountMask, 1);
        const bool retrigger = hasTimes && (op.constant & retriggerFlag) != 0;
        const int64_t on = ticksOf(op.time1);
        const int64_t period = on + (count == 1 ? 0 : ticksOf(op.time2));
        if (period == 0)
            return edge;
        // Without the retrigger flag, an edge during a running train is lost.
        if (edge && (!state.active || retrigger))
        {
            state.active = true;
            state.ticks = 0;
            state.pulsesLeft = count;
        }
        if (!state.active)
            return false;
        const bool high = state.ticks % period < on;
        // A train ends on a full period: times 5 and 10 with two pulses are high in ticks 0 to 24
        // and 75 to 99, and finish after 150.
        if (++state.ticks % period == 0 && --state.pulsesLeft == 0)
            state.active = false;
        return high;
    }
    // The first operand resets and the second sets; with neither on, the output holds.
    case latch:
        // The reset wins over the set.
        if (!a.isNone() && isOn)
            state.output = false;
        else if (!b.isNone() && b.read(values) != 0)
            state.output = true;
        return state.output;
    case hysteresis:
    {
        // The two time fields together hold the signed lower limit, high half first: 0xFFFF and
        // 0xFFF6 make -10. Between the limits the output keeps its value, and without polarity the
        // two sides swap roles.
        const int32_t lower = static_cast<int32_t>(uint32_t{op.time1} << 16 | op.time2);
        const bool above = input > op.constant;
        const bool below = input < lower;
        if (op.polarity ? above : below)
            state.output = true;
        else if (op.polarity ? below : above)
            state.output = false;
        return state.output;
    }
    case changed:
        // The reference moves only when the change is reported, so slow drift adds up: with a
        // constant of 10, going from 100 through 104 to 110 fires at 110. The 64-bit difference
        // cannot overflow, and a constant of 0 needs a change of at least 1.
        if (std::abs(int64_t{input} - state.reference) >= std::max<int64_t>(std::abs(int64_t{op.constant}), 1))
        {
            state.reference = input;
            // At least one tick, or a zero time would hide the change; a further change starts the
            // time again.
            state.ticks = std::max<int64_t>(ticksOf(op.time1), 1);
        }
        return state.ticks > 0 && state.ticks-- > 0;
    default: return false;
    }
}
