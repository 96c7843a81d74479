#include "SmallDevice/ChannelList.h"

#include "Model/Channels/UnitRegistry.h"

#include "Common/Trace.h"

using namespace SmallDevice;

void eTSChannelList::clear()
{
    m_rows.clear();
    m_rowOfItem.clear();
    for (eSlotIndex& slot : m_slots)
        slot = {};
    m_builtFor = nullptr;
    m_changed = true;
}

void eTSChannelList::build(eTSStreamState& state)
{
    clear();
    for (eTSStreamSlot& slot : state.slots)
    {
        slot.frameCount = 0;
        slot.compound = false;
    }
    const eTSDescriptor* descriptor = state.descriptor();
    if (!descriptor)
        return;
    m_builtFor = descriptor;

    size_t itemCount = 0;
    for (const eTSStreamItem& item : descriptor->streamItems())
        itemCount = std::max(itemCount, item.index + 1);
    m_rowOfItem.assign(itemCount, -1);

    for (const eTSStreamItem& item : descriptor->streamItems())
    {
        if (item.bank != state.activeBank)
            continue;
        eTSStreamSlot& slot = state.slots[item.slot()];
        slot.frameCount = std::max<uint16_t>(slot.frameCount, static_cast<uint16_t>(item.frameNumber() + 1));
        const bool valid = state.ruleHolds(item.rule);
        // The device writes its units in plain ASCII ("degC"); the list shows them as the client does ("°C").
        eTSChannelRow row{item.index,       item.name, {}, eUnitRegistry::exchangeUnitName(item.unit),
                          !item.hasValue(), valid};
        if (!valid)
        {
            row.value = notAvailable;
            row.unit.clear();
        }
        else if (item.hasValue())
            row.value = unknownValue;
        if (item.isCompound())
            slot.compound = true;
        m_rowOfItem[item.index] = static_cast<int>(m_rows.size());
        m_rows.push_back(std::move(row));
    }

    // The index that the decoder walks: only items with a value, in descriptor order.
    for (const eTSStreamItem& item : descriptor->streamItems())
    {
        if (item.bank != state.activeBank || !item.hasValue())
            continue;
        eSlotIndex& index = m_slots[item.slot()];
        const eIndexedItem indexed{&item, static_cast<size_t>(m_rowOfItem[item.index])};
        if (state.slots[item.slot()].compound)
            index.inOrder.push_back(indexed);
        else
        {
            if (index.byFrame.size() <= static_cast<size_t>(item.frameNumber()))
                index.byFrame.resize(static_cast<size_t>(item.frameNumber()) + 1);
            index.byFrame[static_cast<size_t>(item.frameNumber())].push_back(indexed);
        }
    }
}

void eTSChannelList::refreshValues(const eTSStreamState& state)
{
    const eTSDescriptor* descriptor = state.descriptor();
    if (!descriptor || descriptor != m_builtFor)
        return;
    for (const eTSStreamItem& item : descriptor->streamItems())
    {
        const int row = rowOf(item.index);
        if (row < 0)
            continue;
        if (!state.ruleHolds(item.rule))
            setValue(static_cast<size_t>(row), notAvailable);
        else
            setValue(static_cast<size_t>(row), item.hasValue() ? unknownValue : "");
    }
}

void eTSChannelList::setValue(size_t row, std::string_view text)
{
    if (row >= m_rows.size())
        return debugTrace("WARNING: _listCtrlLog item index out of range.\n");
    if (m_rows[row].value == text)
        return;
    m_rows[row].value.assign(text);
    m_changed = true;
}

void eTSChannelList::decodeItem(const eTSStreamState& state, const eIndexedItem& indexed, const eCanFrame& frame)
{
    const eTSStreamItem& item = *indexed.item;
    if (!state.ruleHolds(item.rule))
        return setValue(indexed.row, notAvailable);
    if (item.isArray())
    {
        if (!m_arrayNoticeGiven)
            m_arrayNoticeDue = m_arrayNoticeGiven = true;
        return setValue(indexed.row, "");
    }
    const int32_t raw = decodeStreamItemValue(item, frame.data);
    if (item.isEnumerated())
        return setValue(indexed.row, streamValueText(*m_builtFor, item, raw).utf8_string());
    char text[maxPlainValueText];
    setValue(indexed.row, {text, formatPlainStreamValue(item, raw, text)});
}

void eTSChannelList::decodeStreamFrame(const eTSStreamState& state, const eCanFrame& frame)
{
    if (!m_builtFor || state.descriptor() != m_builtFor || frame.remote)
        return;
    for (size_t s = 0; s < streamSlotCount; ++s)
    {
        const eTSStreamSlot& slot = state.slots[s];
        if (!slot.hasBaseId())
            continue;
        const uint32_t d = frame.id - slot.idOffset - static_cast<uint32_t>(slot.baseId);
        if (d >= slot.frameCount)
            continue;
        const eSlotIndex& index = m_slots[s];
        if (index.inOrder.empty())
        {
            if (d < index.byFrame.size())
                for (const eIndexedItem& indexed : index.byFrame[d])
                    decodeItem(state, indexed, frame);
            continue;
        }
        // No frame number is known until the compound-indexed item names it.
        uint32_t frameNumber = 0xFFFFFFFF;
        for (const eIndexedItem& indexed : index.inOrder)
        {
            const eTSStreamItem& item = *indexed.item;
            const auto f = static_cast<uint32_t>(item.frameNumber());
            if (item.isCompound())
            {
                const int32_t raw = decodeStreamItemValue(item, frame.data);
                if (static_cast<int64_t>(f) + slot.compoundIndex == raw)
                    frameNumber = static_cast<uint32_t>(raw) - slot.compoundIndex;
            }
            if (f == (frameNumber & 0xFF))
                decodeItem(state, indexed, frame);
        }
    }
}
