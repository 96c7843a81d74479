// The few functions of the Kvaser adapters' driver library that the connector calls. A negative result is a failure.
#pragma once

constexpr int canOK = 0;
constexpr int canERR_PARAM = -1;
constexpr int canERR_NOMSG = -2;
constexpr int canERR_NOTFOUND = -3;
constexpr int canERR_NOCHANNELS = -5;
constexpr int canERR_INVHANDLE = -10;
constexpr int canERR_TXBUFOFL = -13;
constexpr int canERR_HARDWARE = -15;

constexpr int canOPEN_EXCLUSIVE = 8;

constexpr long canBITRATE_1M = -1;
constexpr long canBITRATE_500K = -2;
constexpr long canBITRATE_250K = -3;
constexpr long canBITRATE_125K = -4;

constexpr unsigned canDRIVER_SILENT = 1;
constexpr unsigned canDRIVER_NORMAL = 4;

constexpr unsigned canMSG_RTR = 0x1;
constexpr unsigned canMSG_STD = 0x2;
constexpr unsigned canMSG_EXT = 0x4;
constexpr unsigned canMSG_ERROR_FRAME = 0x20;
constexpr unsigned canMSGERR_OVERRUN = 0x600;

extern "C"
{
    void canInitializeLibrary();
    int canUnloadLibrary();
    int canOpenChannel(int channel, int flags);
    int canClose(int handle);
    int canBusOn(int handle);
    int canBusOff(int handle);
    int canSetBusOutputControl(int handle, unsigned mode);
    int canSetBusParams(int handle, long bitRate, unsigned tseg1, unsigned tseg2, unsigned sjw, unsigned samples,
                        unsigned syncMode);
    int canSetAcceptanceFilter(int handle, unsigned code, unsigned mask, int extended);
    int canWrite(int handle, long id, void* data, unsigned dlc, unsigned flags);
    int canWriteSync(int handle, unsigned long timeoutMs);
    int canWriteWait(int handle, long id, void* data, unsigned dlc, unsigned flags, unsigned long timeoutMs);
    int canRead(int handle, long* id, void* data, unsigned* dlc, unsigned* flags, unsigned long* timeMs);
    int canFlushReceiveQueue(int handle);
    int canFlushTransmitQueue(int handle);
}
