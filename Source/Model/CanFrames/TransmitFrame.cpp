#include "Model/CanFrames/TransmitFrame.h"

#include "Common/Bytes.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"

#include <algorithm>

namespace
{
using namespace transmitFrameField;

constexpr eTransmitFormatChoice formatChoices[] = {
    {"8-bit unsigned", transmitFormat::u8},   {"8-bit signed", transmitFormat::s8},
    {"16-bit unsigned", transmitFormat::u16}, {"16-bit signed", transmitFormat::s16},
    {"32-bit unsigned", transmitFormat::u32}, {"32-bit signed", transmitFormat::s32},
};

uint16_t field16(eByteSpan record, size_t at)
{
    eByteReader in{record};
    in.skip(at);
    return in.u16();
}

uint8_t field8(eByteSpan record, size_t at)
{
    return at < record.size() ? record[at] : 0;
}
}

std::span<const eTransmitFormatChoice> transmitFormatChoices()
{
    return formatChoices;
}

std::optional<int> fixedFormatIndex(uint8_t code)
{
    for (size_t i = 0; i < std::size(formatChoices); ++i)
        if (formatChoices[i].code == code)
            return static_cast<int>(i);
    return std::nullopt;
}

wxString customFormatText(uint8_t code)
{
    return wxString::Format(transmitFormat::isSigned(code) ? "%i-bit signed" : "%i-bit unsigned",
                            transmitFormat::bits(code));
}

bool isReservedCanId(uint32_t canId, int bus)
{
    // The whole value with bit 29 is compared, so an extended id is never reserved.
    return bus == 0 && ((canId >= 0x12 && canId <= 0x17) || (canId >= 0x32 && canId <= 0x35));
}

int slotStartBit(const eTransmitFrameSettings& settings, int slot)
{
    int start = 0;
    for (int i = 0; i < slot; ++i)
        start += transmitFormat::bits(settings.slots[static_cast<size_t>(i)].format);
    return start;
}

bool isSlotEnabled(const eTransmitFrameSettings& settings, int slot)
{
    return slotStartBit(settings, slot) < settings.dlc * 8;
}

bool isSlotOverflowing(const eTransmitFrameSettings& settings, int slot)
{
    const eTransmitSlot& s = settings.slots[static_cast<size_t>(slot)];
    return slotStartBit(settings, slot) + transmitFormat::bits(s.format) > settings.dlc * 8 && !s.channel.empty();
}

void prepareTransmitItem(eUberItem& item, bool isNew, const wxString& name)
{
    if (item.data().empty())
        item.initNew(nameKind::plain, 0, "object");
    if (!isNew)
        return;
    item.setName(nameKind::plain, 0, name);
    if (item.data().size() > groupId)
        item.data()[groupId] = 0;
}

eTransmitFrameSettings loadTransmitFrame(eByteSpan record, const wxString& name)
{
    eTransmitFrameSettings settings;
    settings.name = name;
    eByteReader in{record};
    settings.canId = in.u32();
    const uint32_t trigger = decodeChannelRef(field16(record, transmitFrameField::trigger));
    settings.triggered = trigger != channelRef::undefined;
    settings.trigger = settings.triggered ? channelRefToName(trigger) : wxString{};
    for (int i = 0; i < slotCount; ++i)
    {
        eTransmitSlot& slot = settings.slots[static_cast<size_t>(i)];
        const uint32_t channel = decodeChannelRef(field16(record, channels + 2 * static_cast<size_t>(i)));
        slot.channel = channel == channelRef::undefined ? wxString{} : channelRefToName(channel);
        slot.multiplier = field16(record, multipliers + 2 * static_cast<size_t>(i));
        slot.format = field8(record, formats + static_cast<size_t>(i));
    }
    settings.dlc = std::min<int>(field8(record, dlc), 8);
    settings.frequency = field8(record, frequency);
    settings.bus = field8(record, bus) == 0 ? 0 : 1;
    settings.risingEdge = field8(record, edge) == 1;
    settings.bigEndian = field8(record, bigEndian) != 0;
    return settings;
}

std::optional<eTransmitProblem> checkFrameRate(const eTransmitFrameSettings& settings,
                                               const std::function<int(int bus)>& otherFramesOnBus)
{
    if (settings.triggered)
        return std::nullopt;
    const int sum = otherFramesOnBus(settings.bus) + settings.frequency;
    if (sum <= maxFramesPerBus)
        return std::nullopt;
    return eTransmitProblem{
        wxString::Format("Too many frames exported to CAN%i: %i (500 frames maximum).", settings.bus + 1, sum),
        eTransmitField::frequency};
}

std::optional<eTransmitProblem> checkTransmitFrame(const eTransmitFrameSettings& settings, int elementIndex,
                                                   const std::function<bool()>& confirmZeroId,
                                                   const std::function<int(int bus)>& otherFramesOnBus,
                                                   eValidatedFrame& checked)
{
    checked = {};
    const eAdapter& kind = theAdapterRegistry->transmitFrames();
    if (const wxString problem = theAdapterRegistry->findNameProblem(&kind, elementIndex, settings.name, -1);
        !problem.empty())
        return eTransmitProblem{problem, eTransmitField::name};

    if (settings.triggered && !settings.trigger.empty())
    {
        wxString message;
        const uint32_t trigger = parseChannelRef(settings.trigger, &message);
        if (trigger == channelRef::none)
            return eTransmitProblem{message, eTransmitField::trigger};
        if (channelRef::isConstant(trigger))
            return eTransmitProblem{"Constant not allowed here.", eTransmitField::trigger};
        checked.trigger = trigger;
    }

    const int available = settings.dlc * 8;
    int used = 0;
    for (int i = 0; i < slotCount; ++i)
    {
        if (!isSlotEnabled(settings, i))
            break;
        const eTransmitSlot& slot = settings.slots[static_cast<size_t>(i)];
        eValidatedSlot& result = checked.slots[static_cast<size_t>(i)];
        const int bits = transmitFormat::bits(slot.format);
        if (!slot.channel.empty())
        {
            wxString message;
            const uint32_t channel = parseChannelRef(slot.channel, &message);
            if (channel == channelRef::none)
                return eTransmitProblem{message, eTransmitField::slot, i};
            if (used + bits > available)
                return eTransmitProblem{wxString::Format("No space in CAN frame for channel '%s'.", slot.channel),
                                        eTransmitField::slot, i};
            result.channel = channel;
        }
        result.format = slot.format;
        result.multiplier = std::min<uint16_t>(slot.multiplier, 1000);
        used += bits;
    }

    if (auto problem = checkFrameRate(settings, otherFramesOnBus))
        return problem;
    if (settings.canId == 0 && confirmZeroId && !confirmZeroId())
        return eTransmitProblem{{}, eTransmitField::canId};
    if (isReservedCanId(settings.canId, settings.bus))
        return eTransmitProblem{
            wxString::Format("ID=0x%X on CAN1 is used internally by PC<=>device communication.\nPlease choose "
                             "different CANbus ID.",
                             settings.canId),
            eTransmitField::canId};
    return std::nullopt;
}

void storeTransmitFrame(const eTransmitFrameSettings& settings, const eValidatedFrame& checked, eMutableByteSpan record)
{
    if (record.size() < minimumSize)
        return;
    record[dlc] = static_cast<uint8_t>(std::clamp(settings.dlc, 0, 8));
    record[bigEndian] = settings.bigEndian ? 1 : 0;
    for (size_t i = 0; i < slotCount; ++i)
    {
        record[formats + i] = checked.slots[i].format;
        storeU16(&record[channels + 2 * i], encodeChannelRef(checked.slots[i].channel));
        storeU16(&record[multipliers + 2 * i], checked.slots[i].multiplier);
    }
    record[bus] = static_cast<uint8_t>(settings.bus == 0 ? 0 : 1);
    storeU32(&record[canId], settings.canId);
    if (settings.triggered)
    {
        storeU16(&record[trigger], encodeChannelRef(checked.trigger));
        record[edge] = settings.risingEdge ? 1 : 0;
        record[frequency] = triggeredFrequency;
    }
    else
    {
        storeU16(&record[trigger], encodeChannelRef(channelRef::undefined));
        record[edge] = 1;
        record[frequency] = static_cast<uint8_t>(std::clamp(settings.frequency, 1, 100));
    }
}
