/*
 * Turns a device's descriptor entries into grid rows and carries values between the rows, the
 * device and the stream state. Building makes the rows, reads their values and ends in the update
 * pass, which evaluates the rules, resets the stream state and refills it from the rows that are
 * shown. An edit goes the other way: it is unscaled, written to the device and read back, so the
 * row shows what was stored. The channel list is built from the stream state and so comes after
 * it.
 */
#include "SmallDevice/VariableRows.h"

#include "Model/Channels/UnitRegistry.h"

#include "SmallDevice/Device.h"
#include "SmallDevice/Keypads.h"

#include "Common/Numbers.h"

#include <algorithm>
#include <cmath>

using namespace SmallDevice;

bool isCanIdSemantic(uint8_t kind)
{
    return kind == outCanIdSemantic || kind == inCanIdSemantic || kind == inOutCanIdSemantic;
}

bool isIntegerType(uint8_t type)
{
    // Relies on the integer type codes being numbered up to s32Type.
    return type <= s32Type;
}

wxString escapeBytes(eByteSpan bytes, size_t n)
{
    // `n` may exceed the span, so the smaller length counts. The bytes 41 00 42 00 00 with n = 5
    // shrink to three and give A\0B: only zeros at the end are dropped.
    size_t end = std::min(n, bytes.size());
    while (end > 0 && bytes[end - 1] == 0)
        --end;
    wxString text;
    for (size_t i = 0; i < end; ++i)
    {
        if (bytes[i] == 0)
            text += "\\0";
        else if (bytes[i] == '\\')
            text += "\\\\";
        else
            text += wxUniChar(bytes[i]);
    }
    return text;
}

std::vector<eTSChoice> appendEnumerationChoices(const eTSDescriptor& descriptor, size_t table)
{
    std::vector<eTSChoice> choices;
    // A table number outside the descriptor gives an empty list, and the row's value then shows as
    // a plain number.
    if (table < descriptor.enumTables().size())
        for (const eTSEnumItem& item : descriptor.enumTables()[table])
            choices.push_back({item.text, item.value});
    return choices;
}

namespace
{
constexpr uint8_t maxScaledDivider = 2; // Dividers below it mean no scaling.

bool isScaled(const eTSVariableEntry& entry)
{
    // Dividers 0 and 1 both count as unscaled, whatever the multiplier, so number rows never
    // divide by zero.
    return !isCanIdSemantic(entry.semanticKind()) && entry.divider >= maxScaledDivider;
}

// A limit in the value's type; u32 limits stay unsigned.
int64_t limitOf(const eTSVariableEntry& entry, int32_t field)
{
    // A u32 field of -1 becomes the limit 4294967295.
    return entry.plainType() == u32Type ? int64_t{static_cast<uint32_t>(field)}
                                        : narrowToType(entry.plainType(), field);
}

double rawAsNumber(const eTSVariableEntry& entry, int32_t raw)
{
    // The raw value keeps a u32 as its bit pattern in a signed integer, so it must go through
    // uint32_t before it becomes a number.
    return entry.plainType() == u32Type ? static_cast<double>(static_cast<uint32_t>(raw)) : raw;
}
} // namespace

void eTSVariableRows::readRow(eTSVariableRow& row, const eTSDevice& device) const
{
    row.raw = device.getValue(row.entry);
    // With multiplier 1 and divider 10, raw 255 gives 25.5. Other kinds edit `raw` directly and
    // leave `scaled` alone.
    if (row.kind == eTSRowKind::number)
        row.scaled = static_cast<float>(row.entry.multiplier * rawAsNumber(row.entry, row.raw) / row.entry.divider);
}

bool eTSVariableRows::build(eTSStreamState& state, eTSChannelList& channels, const eTSDevice& device,
                            std::vector<wxString>& notices)
{
    // Everything is emptied before the device is asked, so a device that is not ready leaves no
    // rows or channels of the previous one.
    m_rows.clear();
    state.clearSections();
    state.resetStreamState();
    channels.clear();
    if (!device.isReady())
        return false;
    const eTSDescriptor& descriptor = *device.descriptor();
    state.bindDescriptor(descriptor);

    const std::vector<eTSVariableEntry>& entries = descriptor.entries();
    // Every entry gets a row, even one that stays `none`, so a row's index is also its entry's
    // index.
    m_rows.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        eTSVariableRow& row = m_rows[i];
        row.entry = entries[i];
        row.name = wxString::Format("p%zu", i);
        const eTSVariableEntry& entry = row.entry;
        if (entry.isEmpty())
            continue;
        row.label = entry.name;
        // Plain ASCII in the descriptor ("degC"), shown as the client shows it ("°C").
        row.units = eUnitRegistry::exchangeUnitName(entry.secondLine);
        if (entry.isSection())
        {
            row.kind = eTSRowKind::category;
            continue;
        }
        if (entry.type & arrayTypeBit)
        {
            notices.push_back(eTSChannelList::arraysNotSupported);
            continue;
        }
        const uint8_t type = entry.plainType();
        // The kind sits above the lower four bits, so this turns away each kind from
        // firstUnknownSemantic up, whatever its index.
        if (entry.semantic >= firstUnknownSemantic << 4)
        {
            notices.push_back(wxString::Format("Unknown semantic 0x%02X.", entry.semantic));
            continue;
        }
        // These two kinds use no stream slot, so an index other than 0 has no meaning here.
        if (entry.semanticKind() == plainSemantic || entry.semanticKind() == bankSelectorSemantic)
            if (entry.semanticIndex() != 0)
            {
                notices.push_back(wxString::Format("Index %i not supported for semantic %i.", entry.semanticIndex(),
                                                   entry.semanticKind()));
                continue;
            }

        // Tested before the flag type, so an enumerated flag becomes a choice. Here `detail` is
        // the table number; for number rows it is the count of decimals.
        if (entry.isEnumerated())
        {
            if (valueWidth(type) == 0)
            {
                notices.push_back(wxString::Format("Enum type %i not supported.", type));
                continue;
            }
            row.kind = eTSRowKind::choice;
            row.choices = appendEnumerationChoices(descriptor, entry.detail);
        }
        else if (type == flagType)
            row.kind = eTSRowKind::check;
        else if (!isIntegerType(type))
        {
            notices.push_back(wxString::Format("Plain type %i not supported.", type));
            continue;
        }
        else if (isCanIdSemantic(entry.semanticKind()))
            row.kind = eTSRowKind::canId;
        else if (!isScaled(entry))
        {
            row.kind = eTSRowKind::integer;
            row.minimum = limitOf(entry, entry.minimumField);
            row.maximum = limitOf(entry, entry.maximumField);
        }
        else
        {
            row.kind = eTSRowKind::number;
            // Multiplier 1 and divider 10 give 0.1, so raw limits 0 and 1000 become 0 and 100.
            const double factor = static_cast<double>(entry.multiplier) / entry.divider;
            row.scaledMinimum = factor * static_cast<double>(limitOf(entry, entry.minimumField));
            row.scaledMaximum = factor * static_cast<double>(limitOf(entry, entry.maximumField));
            // Without decimals a step below 1 would often not show. A factor of 0.25 steps by 1
            // with no decimals, but by 0.25 with two.
            row.step = entry.detail == 0 && factor < 1 ? 1.0 : factor;
            row.decimals = entry.detail;
        }
        readRow(row, device);
    }
    // The channel list was cleared above, so it must be rebuilt even if the bank stays the same.
    update(state, channels, device, true);
    return true;
}

void eTSVariableRows::applySemantic(eTSStreamState& state, const eTSVariableRow& row) const
{
    const uint8_t index = row.entry.semanticIndex();
    eTSStreamSlot& slot = state.slots[index];
    switch (row.entry.semanticKind())
    {
    case bankSelectorSemantic: state.activeBank = static_cast<uint8_t>(row.raw); break;
    case outCanIdSemantic:
    case inOutCanIdSemantic:
        // The id goes in with its extended flag still set. Input-only ids fall to the default case
        // and leave the slot as it is.
        slot.baseId = row.raw;
        slot.name = row.label;
        break;
    case canIdOffsetSemantic: slot.idOffset = static_cast<uint8_t>(row.raw); break;
    case compoundIndexSemantic: slot.compoundIndex = static_cast<uint8_t>(row.raw); break;
    default: break;
    }
}

void eTSVariableRows::update(eTSStreamState& state, eTSChannelList& channels, const eTSDevice& device,
                             bool rebuildChannels)
{
    evaluateRules(state, device);
    // Taken before the reset, so that the comparison after the loop is with the previous bank.
    const uint8_t bank = state.activeBank;
    state.resetStreamState();
    for (eTSVariableRow& row : m_rows)
    {
        if (row.kind == eTSRowKind::none)
            continue;
        row.shown = state.ruleHolds(row.entry.showRule);
        // A hidden row adds nothing to the stream state and keeps its last validity.
        if (!row.shown || row.kind == eTSRowKind::category)
            continue;
        applySemantic(state, row);
        row.valid = state.ruleHolds(row.entry.validRule);
    }
    // Only after the loop are all slots filled from the shown rows.
    if (rebuildChannels || state.activeBank != bank)
        channels.build(state);
}

void eTSVariableRows::applyEdit(size_t index, eTSStreamState& state, eTSChannelList& channels, eTSDevice& device)
{
    if (index >= m_rows.size())
        return;
    eTSVariableRow& row = m_rows[index];
    const eTSVariableEntry& entry = row.entry;
    double raw = row.raw;
    if (row.kind == eTSRowKind::number)
    {
        // Without a multiplier no value can be recovered from the scaled one.
        if (entry.multiplier == 0)
            return;
        // Undoes the scaling: 25.5 with divider 10 and multiplier 1 gives 255. Rounding removes
        // the float's small error.
        raw = std::round(row.scaled * static_cast<float>(entry.divider) / static_cast<float>(entry.multiplier));
    }
    switch (entry.plainType())
    {
    case u8Type: device.setU8(entry, saturate<int32_t>(raw)); break;
    case s8Type: device.setS8(entry, saturate<int32_t>(raw)); break;
    case u16Type: device.setU16(entry, saturate<int32_t>(raw)); break;
    case s16Type: device.setS16(entry, saturate<int32_t>(raw)); break;
    case u32Type:
        // An unscaled u32 is a bit pattern that may look negative, so it is cast back; saturating
        // it as a number would lose the upper half of the range.
        device.setU32(entry, row.kind == eTSRowKind::number ? saturate<uint32_t>(raw) : static_cast<uint32_t>(row.raw));
        break;
    case s32Type: device.setS32(entry, saturate<int32_t>(raw)); break;
    case flagType: device.setFlag(entry, row.raw != 0 ? 1 : 0); break;
    default: return;
    }
    readRow(row, device); // What the device now holds, saturated.
    // Only this row's part of the stream state follows the edit. Rules, visibility and validity
    // stay as they were until `update` runs.
    applySemantic(state, row);
    if (entry.semanticKind() == bankSelectorSemantic)
        channels.build(state);
}

void eTSVariableRows::reload(eTSStreamState& state, eTSChannelList& channels, const eTSDevice& device)
{
    for (eTSVariableRow& row : m_rows)
        if (row.kind != eTSRowKind::none && row.kind != eTSRowKind::category)
            readRow(row, device);
    // The channels are kept unless the reloaded values select another bank.
    update(state, channels, device, false);
}

wxString rowValueText(const eTSVariableRow& row)
{
    wxString text;
    switch (row.kind)
    {
    case eTSRowKind::none:
    case eTSRowKind::category: return {};
    // A double holds every 32-bit value exactly, so no digit is lost.
    case eTSRowKind::integer: text = wxString::FromCDouble(rawAsNumber(row.entry, row.raw), 0); break;
    case eTSRowKind::number: text = wxString::FromCDouble(row.scaled, row.decimals); break;
    case eTSRowKind::canId:
        // Extended ids show eight digits without the flag bit, standard ids at least three: 0x1A
        // reads 01A.
        text = row.raw & eCanFrame::extendedFlag
                   ? wxString::Format("%08X", static_cast<unsigned>(row.raw & ~eCanFrame::extendedFlag))
                   : wxString::Format("%03X", static_cast<unsigned>(row.raw));
        break;
    case eTSRowKind::check: text = row.raw != 0 ? "on" : "off"; break;
    case eTSRowKind::choice:
    {
        const auto choice = std::find_if(row.choices.begin(), row.choices.end(),
                                         [&](const eTSChoice& c) { return c.value == row.raw; });
        text = choice != row.choices.end() ? choice->label : wxString::Format("%i", row.raw);
        break;
    }
    }
    return row.units.empty() ? text : text + " " + row.units;
}

void eTSVariableRows::showKeypad(eTSStreamState& state, int nodeNumber)
{
    state.clearSections();
    state.resetStreamState();
    // The one row has a default entry with no descriptor behind it; the node number lives only in
    // `raw`.
    m_rows.assign(1, {});
    eTSVariableRow& row = m_rows[0];
    row.kind = eTSRowKind::integer;
    row.name = "p0";
    row.label = "CANopen node ID (hex)";
    row.raw = nodeNumber;
    row.minimum = Keypad::firstNode;
    row.maximum = Keypad::lastNode;
}
