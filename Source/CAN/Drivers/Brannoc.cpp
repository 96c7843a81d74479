// Stands in for the Brannoc adapter's driver library. The adapter that it presents is always up to date.
#include "CAN/Drivers/CanPort.h"

#pragma GCC visibility push(default)
#include "CAN/BrannocApi.h"
#pragma GCC visibility pop

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{
constexpr uint32_t bitRates[] = {1'000'000, 500'000, 250'000, 125'000};
constexpr eBrannocVersion softwareVersion{15, 1};

// A status byte holds the error's number above three state bits.
constexpr uint8_t passiveAfterMissingAcknowledge = 3 << 3 | 2;
constexpr uint8_t warningAfterFormError = 2 << 3 | 1;

eCanPort port;
bool listenOnly = false;
std::ofstream logFile;

int openPort(int speedCode, int interfaceVersion)
{
    if (interfaceVersion != brannocApi::interfaceVersion)
        return brannocStatus::wrongApiVersion;
    if (const int status = BRANNOC_setSpeed(speedCode); status != brannocStatus::ok)
        return status;
    switch (port.open("brannoc"))
    {
    case eCanPort::eStatus::Opened: return brannocStatus::ok;
    case eCanPort::eStatus::Busy: return brannocStatus::createFileError;
    default: return brannocStatus::deviceNotFound;
    }
}
}

int BRANNOC_initialize(int speedCode, int interfaceVersion)
{
    const int status = openPort(speedCode, interfaceVersion);
    if (status != brannocStatus::deviceNotFound)
        logFile << "initialize: speed code " << speedCode << ", status " << status << std::endl;
    return status;
}

int BRANNOC_uninitialize()
{
    port.close();
    return BRANNOC_setParameter(brannocApi::listenOnlyParameter, 0);
}

int BRANNOC_createLogFile(const wchar_t* path)
try
{
    logFile = std::ofstream{std::filesystem::path{std::u32string{path, path + std::wcslen(path)}}};
    return logFile ? brannocStatus::ok : brannocStatus::createFileError;
}
catch (const std::exception&)
{
    return brannocStatus::createFileError;
}

int BRANNOC_getVersion(char* mode, uint16_t* reserved, eBrannocVersion* version)
{
    *mode = brannocApi::applicationMode;
    *reserved = 0;
    *version = softwareVersion;
    return port.isOpen() ? brannocStatus::ok : brannocStatus::notInitialized;
}

int BRANNOC_setSpeed(int speedCode)
{
    const auto code = std::ranges::find(brannocApi::speedCodes, speedCode);
    if (code == std::end(brannocApi::speedCodes))
        return brannocStatus::parameterOutOfRange;
    port.setBitRate(bitRates[code - brannocApi::speedCodes]);
    return brannocStatus::ok;
}

int BRANNOC_setParameter(int parameter, int value)
{
    if (parameter != brannocApi::listenOnlyParameter)
        return brannocStatus::parameterOutOfRange;
    listenOnly = value != 0;
    port.setListenOnly(listenOnly);
    return brannocStatus::ok;
}

int BRANNOC_getParameter(int parameter, int* value)
{
    *value = listenOnly;
    return parameter == brannocApi::listenOnlyParameter ? brannocStatus::ok : brannocStatus::parameterOutOfRange;
}

int BRANNOC_flush()
{
    port.flush();
    return brannocStatus::ok;
}

int BRANNOC_read(eBrannocFrame* frame, uint32_t* timestamp, uint8_t* busStatus)
{
    const auto received = port.read();
    if (!received)
        return port.isOpen() ? brannocStatus::receiveEmpty : brannocStatus::notInitialized;
    if (received->error)
    {
        *busStatus = received->unacknowledged ? passiveAfterMissingAcknowledge : warningAfterFormError;
        return brannocStatus::transferError;
    }
    *frame = {received->id, received->extended, received->remote, received->length, {}};
    std::ranges::copy(received->data, frame->data);
    *timestamp = static_cast<uint32_t>(received->timestampUs);
    return brannocStatus::ok;
}

int BRANNOC_write(const eBrannocFrame* frame)
{
    if (!port.isOpen())
        return brannocStatus::notInitialized;
    return port.write(frame->id, frame->extended, frame->remote, frame->data, frame->dlc)
               ? brannocStatus::ok
               : brannocStatus::serialPortError;
}

// A frame has left by the time that BRANNOC_write returns.
int BRANNOC_waitWriteFinish(int /*timeoutMs*/)
{
    return brannocStatus::ok;
}

// A socket has no software to replace, and the file is never sent anywhere.
int BRANNOC_startBootloader()
{
    return brannocStatus::startBootloaderError;
}

int BRANNOC_updateSoftware(const wchar_t* /*path*/, eBrannocProgress /*progress*/, void* /*context*/)
{
    return brannocStatus::updateNotAcknowledged;
}
