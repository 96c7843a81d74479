// Stands in for the PEAK adapters' driver library, with one USB channel.
#include "CAN/Drivers/CanPort.h"

#pragma GCC visibility push(default)
#include "CAN/PCAN/PeakApi.h"
#pragma GCC visibility pop

#include <algorithm>

namespace
{
constexpr uint32_t bitRates[] = {1'000'000, 500'000, 250'000, 125'000};

eCanPort port;
uint32_t busStatus = peakStatus::ok;

bool isOpen(uint16_t channel)
{
    return channel == peakApi::usbChannel && port.isOpen();
}
}

uint32_t CAN_Initialize(uint16_t channel, uint16_t bitTiming, uint8_t, uint32_t, uint16_t)
{
    const auto timing = std::ranges::find(peakApi::bitTimings, bitTiming);
    if (channel != peakApi::usbChannel)
        return peakStatus::noHardware;
    if (timing == std::end(peakApi::bitTimings))
        return peakStatus::badParameter;
    port.setBitRate(bitRates[timing - peakApi::bitTimings]);
    busStatus = peakStatus::ok;
    switch (port.open("peak"))
    {
    case eCanPort::eStatus::Opened: return peakStatus::ok;
    case eCanPort::eStatus::Busy: return peakStatus::notInitialized;
    default: return peakStatus::noHardware;
    }
}

uint32_t CAN_Uninitialize(uint16_t channel)
{
    if (channel == peakApi::usbChannel)
        port.close();
    return peakStatus::ok;
}

uint32_t CAN_Reset(uint16_t channel)
{
    if (!isOpen(channel))
        return peakStatus::notInitialized;
    port.flush();
    return peakStatus::ok;
}

uint32_t CAN_GetStatus(uint16_t channel)
{
    return isOpen(channel) ? busStatus : peakStatus::notInitialized;
}

uint32_t CAN_Read(uint16_t channel, ePeakMessage* message, ePeakTimestamp* timestamp)
{
    if (!isOpen(channel))
        return peakStatus::notInitialized;
    const auto received = port.read();
    if (!received)
        return peakStatus::receiveEmpty;
    if (received->error)
        return busStatus = received->unacknowledged ? peakStatus::busPassive : peakStatus::busLight;

    busStatus = peakStatus::ok;
    const int type =
        (received->remote ? peakApi::remoteMessage : 0) | (received->extended ? peakApi::extendedMessage : 0);
    *message = {received->id, static_cast<uint8_t>(type), received->length, {}};
    std::ranges::copy(received->data, message->data);
    const uint64_t milliseconds = received->timestampUs / 1000;
    *timestamp = {static_cast<uint32_t>(milliseconds), static_cast<uint16_t>(milliseconds >> 32),
                  static_cast<uint16_t>(received->timestampUs % 1000)};
    return peakStatus::ok;
}

uint32_t CAN_Write(uint16_t channel, ePeakMessage* message)
{
    if (!isOpen(channel))
        return peakStatus::notInitialized;
    return port.write(message->id, message->type & peakApi::extendedMessage, message->type & peakApi::remoteMessage,
                      message->data, message->length)
               ? peakStatus::ok
               : peakStatus::transmitFull;
}

uint32_t CAN_SetValue(uint16_t channel, uint8_t parameter, void* value, uint32_t size)
{
    if (channel != peakApi::usbChannel || parameter != peakApi::listenOnlyParameter || size != sizeof(uint32_t))
        return peakStatus::badParameter;
    port.setListenOnly(*static_cast<const uint32_t*>(value) != 0);
    return peakStatus::ok;
}
