#include "SmallDevice/StreamState.h"

#include "SmallDevice/Device.h"

#include "Common/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

using namespace SmallDevice;

wxString canIdDigits(uint32_t id)
{
    return id & eCanFrame::extendedFlag ? wxString::Format("%08X", id & eCanFrame::idMask)
                                        : wxString::Format("%03X", id & 0x7FF);
}

void eTSStreamState::resetStreamState()
{
    activeBank = 0;
    for (eTSStreamSlot& slot : slots)
    {
        slot.baseId = eTSStreamSlot::unsetId;
        slot.idOffset = 0;
        slot.compoundIndex = 0;
        slot.compound = false;
        slot.name.clear();
    }
}

void evaluateRules(eTSStreamState& state, const eTSDevice& device)
{
    state.ruleResults.fill(0);
    if (const std::optional<eTSDescriptor>& descriptor = device.descriptor(); descriptor && !descriptor->isBootloader())
    {
        // A rule without conditions holds, so the one after the last terminator does too; when the last rule was
        // left open, the rules end with it.
        size_t conditions = 0;
        for (const std::vector<eTSRuleCondition>& rule : descriptor->rules())
            conditions += rule.size();
        const bool lastTerminated = descriptor->conditionCount() - conditions == descriptor->rules().size();
        const size_t rules = std::min<size_t>(descriptor->rules().size() + (lastTerminated ? 1 : 0), alwaysRule);
        for (size_t rule = 0; rule < rules; ++rule)
            state.ruleResults[rule] = descriptor->ruleHolds(rule, device.variables());
    }
    state.ruleResults[alwaysRule] = 1;
}

uint32_t decodeScaledU16(uint16_t value)
{
    constexpr uint16_t scaledFrom = 50000;
    if (value <= scaledFrom)
        return value;
    const uint32_t v = value - scaledFrom;
    uint32_t result = v / 10;
    for (uint32_t power = v % 10; power > 0; --power)
        result *= 10; // At most 1553 x 10^5: it fits.
    return result;
}

double usableDivider(uint16_t field)
{
    const uint32_t divider = decodeScaledU16(field);
    return divider == 0 ? 1.0 : divider;
}

int32_t extractSignedBits(int32_t value, unsigned position, unsigned count)
{
    const int32_t shifted = value >> (position % 32);
    if (count == 0 || count >= 32)
        return shifted;
    const uint32_t sign = uint32_t{1} << (count - 1);
    const uint32_t field = static_cast<uint32_t>(shifted) & ((uint32_t{1} << count) - 1);
    return static_cast<int32_t>((field ^ sign) - sign);
}

uint32_t extractUnsignedBits(uint32_t value, unsigned position, unsigned count)
{
    const uint32_t shifted = value >> (position % 32);
    return count == 0 || count >= 32 ? shifted : shifted & ((uint32_t{1} << count) - 1);
}

int32_t decodeStreamItemValue(const eTSStreamItem& item, const std::array<uint8_t, 8>& data)
{
    const size_t first = static_cast<size_t>(item.byteInFrame());
    const auto byte = [&](size_t i) -> uint32_t { return first + i < data.size() ? data[first + i] : 0; };
    const auto multiByte = [&](size_t width) {
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value |= byte(i) << (item.isLittleEndian() ? 8 * i : 8 * (width - 1 - i));
        return value;
    };

    int32_t value = 0;
    switch (item.plainType())
    {
    case u8Type: value = static_cast<int32_t>(byte(0)); break;
    case s8Type: value = static_cast<int8_t>(byte(0)); break;
    case u16Type: value = static_cast<int32_t>(multiByte(2)); break;
    case s16Type: value = static_cast<int16_t>(multiByte(2)); break;
    case u32Type:
    case s32Type: value = static_cast<int32_t>(multiByte(4)); break;
    default: return 0;
    }
    if (item.bitCount == 0)
        return value;
    // Only the exact signed types are sign-extended; an enumerated signed value is masked.
    if (item.type == s8Type || item.type == s16Type || item.type == s32Type)
        return extractSignedBits(value, item.bitPosition, item.bitCount);
    return static_cast<int32_t>(extractUnsignedBits(static_cast<uint32_t>(value), item.bitPosition, item.bitCount));
}

wxString enumValueText(const eTSDescriptor& descriptor, size_t table, int32_t value, bool isSigned)
{
    if (table < descriptor.enumTables().size())
        for (const eTSEnumItem& entry : descriptor.enumTables()[table])
            if (entry.value == value)
                return entry.text;
    return isSigned ? wxString::Format("%i", value) : wxString::Format("%u", static_cast<uint32_t>(value));
}

double streamPhysicalValue(const eTSStreamItem& item, int32_t raw)
{
    const double rawValue = item.plainType() == u32Type ? static_cast<double>(static_cast<uint32_t>(raw)) : raw;
    return item.multiplier * rawValue / usableDivider(item.dividerField) + item.offset;
}

size_t formatPlainStreamValue(const eTSStreamItem& item, int32_t raw, char* out)
{
    // Called for every item of every frame on the bus.
    constexpr uint8_t hexPrecision = 15;
    constexpr uint8_t maxDecimals = 9;
    constexpr int defaultDecimals = 6;
    const double value = streamPhysicalValue(item, raw);
    char* const end = out + maxPlainValueText;
    if (item.detail == hexPrecision)
    {
        const auto bits = static_cast<uint32_t>(saturate<int64_t>(std::trunc(value)));
        return static_cast<size_t>(std::snprintf(out, maxPlainValueText, "%04X", bits));
    }
    const int decimals = item.detail <= maxDecimals ? item.detail : defaultDecimals;
    return static_cast<size_t>(std::to_chars(out, end, value, std::chars_format::fixed, decimals).ptr - out);
}

wxString streamValueText(const eTSDescriptor& descriptor, const eTSStreamItem& item, int32_t raw)
{
    if (item.isArray())
        return {};
    if (item.isEnumerated())
    {
        const uint8_t plain = item.plainType();
        return enumValueText(descriptor, item.detail, raw, plain == s8Type || plain == s16Type || plain == s32Type);
    }
    char text[maxPlainValueText];
    return wxString::FromAscii(text, formatPlainStreamValue(item, raw, text));
}

wxString formatIdRanges(const wxString& prefix, eTSIdRanges ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const eTSIdRange& a, const eTSIdRange& b) { return a.base < b.base; });
    wxString text;
    for (const eTSIdRange& range : ranges)
    {
        if (!range.used)
            continue;
        const uint32_t id = range.idOffset + range.base;
        const uint32_t flag = id & eCanFrame::extendedFlag;
        const uint32_t last = id + (range.count == 0 ? 0 : range.count - 1);
        wxString piece = canIdDigits(id);
        if (range.count >= 2)
            piece += "-" + canIdDigits(flag | (last & (flag ? eCanFrame::idMask : 0x7FF)));
        text += (text.empty() ? wxString{} : wxString{", "}) + piece;
    }
    return text.empty() ? text : prefix + text;
}

wxString updateStreamSummary(eTSStreamState& state, eTSDevice& device)
{
    evaluateRules(state, device);
    eTSIdRanges in{}, out{};
    const std::optional<eTSDescriptor>& descriptor = device.descriptor();
    if (!descriptor || descriptor->isBootloader())
        return {};

    for (const eTSVariableEntry& entry : descriptor->entries())
    {
        if (!entry.hasValue() || !state.ruleHolds(entry.showRule) || (entry.type & arrayTypeBit))
            continue;
        const uint32_t value = static_cast<uint32_t>(device.getValue(entry));
        const size_t slot = entry.semanticIndex();
        switch (entry.semanticKind())
        {
        case outCanIdSemantic:
            out[slot].used = true;
            out[slot].base = value;
            break;
        case canIdOffsetSemantic: out[slot].idOffset = value; break;
        case inCanIdSemantic:
        case inOutCanIdSemantic:
        {
            const uint8_t exponent = std::min(entry.detail, maxIdBlockExponent);
            const uint32_t block = uint32_t{1} << exponent;
            const uint32_t aligned = value & ~(block - 1);
            in[slot].used = true;
            in[slot].base = aligned + (entry.divider & (block - 1));
            in[slot].count = std::min<uint32_t>(entry.multiplier, block);
            if (entry.semanticKind() == inOutCanIdSemantic)
            {
                out[slot].used = true;
                out[slot].base = aligned;
            }
            break;
        }
        default: break;
        }
    }

    std::array<bool, streamSlotCount> compound{};
    const auto activeItems = [&](auto visit) {
        for (const eTSStreamItem& item : descriptor->streamItems())
            if (item.bank == state.activeBank && item.hasValue())
                visit(item);
    };
    activeItems([&](const eTSStreamItem& item) { compound[item.slot()] |= item.isCompound(); });
    activeItems([&](const eTSStreamItem& item) {
        if (!compound[item.slot()])
            out[item.slot()].count = std::max<uint32_t>(out[item.slot()].count, item.frameNumber() + 1u);
    });
    for (size_t slot = 0; slot < streamSlotCount; ++slot)
        state.slots[slot].compound = compound[slot];

    const wxString inText = formatIdRanges("In: ", in);
    const wxString outText = formatIdRanges("Out: ", out);
    const wxString text = inText + (!inText.empty() && !outText.empty() ? "   " : "") + outText;
    device.setStatusText(text);
    return text;
}

void prepareDeviceVariables(eTSStreamState& state, eTSDevice& device)
{
    state.clearSections();
    if (!device.isReady())
        return;
    state.bindDescriptor(*device.descriptor());
    state.activeBank = 0;
    for (const eTSVariableEntry& entry : device.descriptor()->entries())
        if (entry.hasValue() && entry.semanticKind() == bankSelectorSemantic)
            state.activeBank = static_cast<uint8_t>(device.getValue(entry));
    updateStreamSummary(state, device);
}
