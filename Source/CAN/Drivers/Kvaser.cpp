// Stands in for the Kvaser adapters' driver library, with one channel. The program is linked against it.
#include "CAN/Drivers/CanPort.h"
#include "CAN/Kvaser/KvaserApi.h"

#include <algorithm>

namespace
{
constexpr int onlyHandle = 0;
constexpr uint32_t bitRates[] = {1'000'000, 500'000, 250'000, 125'000}; // From canBITRATE_1M downwards.

struct eChannel
{
    eCanPort port;
    bool onBus = false;
    unsigned filterCode = 0;
    unsigned filterMask = 0;
} channel;

int check(int handle)
{
    if (handle != onlyHandle)
        return canERR_INVHANDLE;
    return channel.port.isOpen() ? canOK : canERR_HARDWARE;
}

bool passesFilter(const eCanPort::eReceived& frame)
{
    return frame.error || frame.extended || ((frame.id ^ channel.filterCode) & channel.filterMask) == 0;
}
}

void canInitializeLibrary()
{
    channel = {};
}

int canUnloadLibrary()
{
    return canClose(onlyHandle);
}

int canOpenChannel(int number, int /*flags*/)
{
    switch (number == 0 ? channel.port.open("kvaser") : eCanPort::eStatus::NotPluggedIn)
    {
    case eCanPort::eStatus::Opened: return onlyHandle;
    case eCanPort::eStatus::Busy: return canERR_NOCHANNELS;
    default: return canERR_NOTFOUND;
    }
}

int canClose(int handle)
{
    if (handle != onlyHandle)
        return canERR_INVHANDLE;
    channel = {};
    return canOK;
}

int canBusOn(int handle)
{
    channel.onBus = check(handle) == canOK;
    return canFlushReceiveQueue(handle);
}

int canBusOff(int handle)
{
    channel.onBus = false;
    return check(handle);
}

int canSetBusOutputControl(int handle, unsigned mode)
{
    channel.port.setListenOnly(mode == canDRIVER_SILENT);
    return check(handle);
}

int canSetBusParams(int handle, long bitRate, unsigned, unsigned, unsigned, unsigned, unsigned)
{
    if (bitRate > canBITRATE_1M || bitRate < canBITRATE_125K)
        return canERR_PARAM;
    channel.port.setBitRate(bitRates[canBITRATE_1M - bitRate]);
    return check(handle);
}

int canSetAcceptanceFilter(int handle, unsigned code, unsigned mask, int extended)
{
    if (extended)
        return canERR_PARAM;
    channel.filterCode = code;
    channel.filterMask = mask;
    return check(handle);
}

int canWrite(int handle, long id, void* data, unsigned dlc, unsigned flags)
{
    if (const int status = check(handle); status != canOK)
        return status;
    const bool sent = channel.onBus && channel.port.write(static_cast<uint32_t>(id), flags & canMSG_EXT,
                                                          flags & canMSG_RTR, static_cast<const uint8_t*>(data), dlc);
    return sent ? canOK : canERR_HARDWARE;
}

// A frame has left by the time that canWrite returns.
int canWriteSync(int handle, unsigned long /*timeoutMs*/)
{
    return check(handle);
}

int canWriteWait(int handle, long id, void* data, unsigned dlc, unsigned flags, unsigned long /*timeoutMs*/)
{
    return canWrite(handle, id, data, dlc, flags);
}

int canRead(int handle, long* id, void* data, unsigned* dlc, unsigned* flags, unsigned long* timeMs)
{
    if (const int status = check(handle); status != canOK)
        return status;
    auto frame = channel.port.read();
    while (frame && !passesFilter(*frame))
        frame = channel.port.read();
    if (!frame)
        return canERR_NOMSG;

    *id = frame->id;
    *dlc = frame->length;
    *flags = frame->error ? canMSG_ERROR_FRAME
                          : (frame->extended ? canMSG_EXT : canMSG_STD) | (frame->remote ? canMSG_RTR : 0);
    *timeMs = frame->timestampUs / 1000;
    std::copy_n(frame->data.begin(), frame->length, static_cast<uint8_t*>(data));
    return canOK;
}

int canFlushReceiveQueue(int handle)
{
    channel.port.flush();
    return check(handle);
}

int canFlushTransmitQueue(int handle)
{
    return check(handle);
}
