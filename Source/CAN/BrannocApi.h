// The functions of the Brannoc adapter's driver library, as the connector calls them.
#pragma once

#include <cstdint>

namespace brannocStatus
{
constexpr int ok = 0;
constexpr int error = 1;
constexpr int notInitialized = 3;
constexpr int libraryLoadError = 4;
constexpr int wrongApiVersion = 5;
constexpr int parameterOutOfRange = 6;
constexpr int deviceNotFound = 17;
constexpr int createFileError = 18; // Another program has the adapter open.
constexpr int driverError = 23;
constexpr int serialPortError = 31;
constexpr int receiveEmpty = 32;
constexpr int transferError = 33; // A read gave a bus status byte in place of a frame.
constexpr int startBootloaderError = 232;
constexpr int updateFileOpenError = 240;
constexpr int updateFileReadError = 242;
constexpr int updateNotAcknowledged = 243;
}

namespace brannocApi
{
constexpr int interfaceVersion = 1510;
constexpr int listenOnlyParameter = 1;
constexpr char applicationMode = 'F';
constexpr int speedCodes[] = {14, 10, 7, 4}; // By bit-rate index.
}

struct [[gnu::packed]] eBrannocFrame
{
    uint32_t id;
    uint8_t extended;
    uint8_t remote;
    uint8_t dlc;
    uint8_t data[8];
};

struct eBrannocVersion
{
    uint8_t major;
    uint8_t minor;
};

using eBrannocProgress = void (*)(int percent, void* context);

extern "C"
{
    int BRANNOC_initialize(int speedCode, int interfaceVersion);
    int BRANNOC_uninitialize();
    int BRANNOC_createLogFile(const wchar_t* path);
    int BRANNOC_getVersion(char* mode, uint16_t* reserved, eBrannocVersion* version);
    int BRANNOC_setSpeed(int speedCode);
    int BRANNOC_setParameter(int parameter, int value);
    int BRANNOC_getParameter(int parameter, int* value);
    int BRANNOC_flush();
    int BRANNOC_read(eBrannocFrame* frame, uint32_t* timestamp, uint8_t* busStatus);
    int BRANNOC_write(const eBrannocFrame* frame);
    int BRANNOC_waitWriteFinish(int timeoutMs);
    int BRANNOC_startBootloader();
    int BRANNOC_updateSoftware(const wchar_t* path, eBrannocProgress progress, void* context);
}
