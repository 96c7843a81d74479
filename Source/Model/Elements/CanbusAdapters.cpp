#include "Model/Elements/CanbusAdapters.h"

#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"

namespace
{
// A field that the firmware's record is too short for reads as 0.
eByteReader field(eByteSpan record, size_t offset)
{
    eByteReader in{record};
    in.skip(offset);
    return in;
}

uint32_t triggerChannel(eByteSpan record)
{
    return decodeChannelRef(field(record, transmitFrameRecord::trigger).u16());
}
}

wxString formatCanId(uint32_t id)
{
    return id & extendedCanIdFlag ? wxString::Format("0x%08X", id & (extendedCanIdFlag - 1))
                                  : wxString::Format("0x%03X", id & 0x7FF);
}

eCanbusReceiveFrameAdapter::eCanbusReceiveFrameAdapter()
    : eAdapter{"CANbus Receive Frame (&rx)", "rx_frame", "strell_mob", 255}
{
    addBinding("canbusReceiveFrames", "CanbusReceiveFrames", false, "numSubFrames");
    addBinding("subFrames", "CanbusReceiveSubFrames", false, "numChannels");
    addBinding("channels", "CanbusReceiveChannels", true);
}

int eCanbusReceiveFrameAdapter::findFrame(uint8_t bus, uint32_t canId) const
{
    for (int index = 0; index < count(); ++index)
    {
        if (field(record(index), receiveFrameRecord::canId).u32() == canId &&
            field(record(index), receiveFrameRecord::bus).u8() == bus)
            return index;
    }
    return noElement;
}

uint8_t eCanbusReceiveFrameAdapter::channelClass(size_t level, int32_t address) const
{
    const eByteSpan channel{getValuePointer(address), bindings()[level].array->elementSize};
    return unifiedChannelClass(field(channel, receiveChannelRecord::format).u8());
}

wxString eCanbusReceiveFrameAdapter::describeDetails(int index) const
{
    const eByteSpan frame = record(index);
    return wxString::Format("receive %s @ CAN%i", formatCanId(field(frame, receiveFrameRecord::canId).u32()),
                            field(frame, receiveFrameRecord::bus).u8() + 1);
}

eCanbusTransmitAdapter::eCanbusTransmitAdapter()
    : eAdapter{"CANbus Transmit Frame (t&x)", "tx_export", "strell_outputCAN", 255}
{
    addBinding("canbusTransmitFrames", "CanbusTransmitFrames");
}

uint32_t eCanbusTransmitAdapter::canId(int index) const
{
    return field(record(index), transmitFrameRecord::canId).u32();
}

uint8_t eCanbusTransmitAdapter::canBus(int index) const
{
    return field(record(index), transmitFrameRecord::bus).u8();
}

int eCanbusTransmitAdapter::countFramesOnBus(uint8_t bus, int skippedIndex) const
{
    int frames = 0;
    for (int index = 0; index < count(); ++index)
    {
        if (index != skippedIndex && canBus(index) == bus && triggerChannel(record(index)) == channelRef::undefined)
            frames += field(record(index), transmitFrameRecord::frequency).u8();
    }
    return frames;
}

wxString eCanbusTransmitAdapter::describeFormula(int index) const
{
    using namespace transmitFrameRecord;
    const eByteSpan frame = record(index);
    wxString text = "   ";
    int freeBits = field(frame, length).u8() * 8;
    for (size_t slot = 0; slot < channelCount && (slot == 0 || freeBits > 0); ++slot)
    {
        if (slot > 0)
            text += ", ";
        text += txChannelText(decodeChannelRef(field(frame, channels + 2 * slot).u16()),
                              field(frame, multipliers + 2 * slot).u16());
        freeBits -= (field(frame, formats + slot).u8() & bitCountMask) + 1;
    }
    return text;
}

wxString eCanbusTransmitAdapter::describeDetails(int index) const
{
    const eByteSpan frame = record(index);
    const wxString text = wxString::Format("send %s @ CAN%i, ", formatCanId(canId(index)), canBus(index) + 1);
    const uint32_t trigger = triggerChannel(frame);
    if (trigger == channelRef::undefined)
        return text + wxString::Format("%i Hz", field(frame, transmitFrameRecord::frequency).u8());
    const bool rising = field(frame, transmitFrameRecord::edge).u8() == 1;
    return text + wxString::Format("%s.%s", channelRefToName(trigger), rising ? "rising" : "falling");
}
