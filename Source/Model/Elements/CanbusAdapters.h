#pragma once

#include "Model/Elements/Adapter.h"

// A stored CAN id with this bit is a 29-bit id.
constexpr uint32_t extendedCanIdFlag = 1 << 29;

// "0x123", or eight digits for an extended id.
wxString formatCanId(uint32_t id);

// Where the fields lie in the records that the device reads.
namespace receiveFrameRecord
{
constexpr size_t canId = 0;
constexpr size_t bus = 9;
}

namespace receiveChannelRecord
{
constexpr size_t format = 8;
}

namespace transmitFrameRecord
{
constexpr size_t canId = 0;
constexpr size_t trigger = 4;
constexpr size_t channels = 6;
constexpr size_t multipliers = 22;
constexpr size_t length = 39;
constexpr size_t frequency = 40;
constexpr size_t bus = 41;
constexpr size_t edge = 42;
constexpr size_t formats = 44;
constexpr size_t channelCount = 8;
constexpr uint8_t bitCountMask = 0x1F; // Of a format byte: the number of bits less one.
}

// The frames that the device receives, each with its sub-frames and the channels decoded from those.
class eCanbusReceiveFrameAdapter : public eAdapter
{
public:
    eCanbusReceiveFrameAdapter();

    // noElement when there is none.
    int findFrame(uint8_t bus, uint32_t canId) const;

    uint8_t channelClass(size_t level, int32_t address) const override;
    // "receive 0x600 @ CAN1"
    wxString describeDetails(int index) const override;
};

// The frames that the device sends, periodically or on the edge of a channel.
class eCanbusTransmitAdapter : public eAdapter
{
public:
    eCanbusTransmitAdapter();

    uint32_t canId(int index) const;
    uint8_t canBus(int index) const;

    // The periodic frames a second on a bus, without those of one element.
    int countFramesOnBus(uint8_t bus, int skippedIndex) const;

    wxString describeFormula(int index) const override;
    wxString describeDetails(int index) const override;
};
