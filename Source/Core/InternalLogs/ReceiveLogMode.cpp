#include "Core/InternalLogs/ReceiveLogMode.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/CommThread.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Platform/Clock.h"
#include "Protocol/InternalLogLayout.h"

namespace
{
constexpr std::chrono::milliseconds pollInterval{1};
constexpr uint32_t noStatus = 0;

// By their bit in the status word, from bit 8 on.
constexpr const char* statusFaults[] = {"HARDWARE_NOT_FOUND", "FLASH_ERASE_FAILED", "INPUT_OVERFLOW"};

bool sendCommand(eItem command)
{
    const eAdapterLock lock;
    return theTransport->sendCommandPacket(command);
}

std::optional<uint16_t> readEraseProgress()
{
    const eAdapterLock lock;
    eFrameBytes bytes{};
    return theTransport->requestBuffer(deviceBuffer::eraseProgress, bytes) ? std::optional{loadU16(bytes.data())}
                                                                           : std::nullopt;
}
}

eReceiveLogMode::eReceiveLogMode(double patienceSeconds) : m_patienceSeconds{patienceSeconds}
{
    theCommThread->setPollingAllowed(false);
    sendCommand(eItem::enterReceiveLog);
}

eReceiveLogMode::~eReceiveLogMode()
{
    sendCommand(eItem::leaveReceiveLog);
    theCommThread->setPollingAllowed(true);
}

uint32_t eReceiveLogMode::waitUntilReady() const
{
    const uint64_t start = getPerfCounter();
    for (eFrameBytes record{}; theTransport->readRecord8(internalLog::statusRecord, record);)
    {
        const uint32_t status = loadU32(record.data());
        debugTrace("error_sync=%i\n", static_cast<int>(status));
        if (status == internalLog::statusReady || getElapsedSeconds(start) > m_patienceSeconds)
            return status;
        std::this_thread::sleep_for(pollInterval);
    }
    return noStatus;
}

uint32_t eReceiveLogMode::readDirectory()
{
    logs.clear();
    const eAdapterLock lock;
    if (const uint32_t status = waitUntilReady(); status != internalLog::statusReady)
        return status;

    eBytes directory(internalLog::entryCount * internalLog::entrySize);
    if (!theTransport->requestBuffer(deviceBuffer::logDirectory, directory))
        return noStatus;
    logs = parseInternalLogDirectory(directory);
    return internalLog::statusReady;
}

bool eReceiveLogMode::eraseAll()
{
    if (!sendCommand(eItem::eraseInternalLogs))
        return false;

    const auto progress =
        thePrompter->startProgress("Erasing All Log Files...", "In progress...", internalLog::eraseSteps, false);
    uint16_t reached = 0;
    for (uint64_t lastHeadway = getPerfCounter(); getElapsedSeconds(lastHeadway) < m_patienceSeconds;)
    {
        const std::optional<uint16_t> step = readEraseProgress();
        if (!step || *step == internalLog::eraseDone)
            return step.has_value();
        if (*step > reached)
        {
            reached = *step;
            lastHeadway = getPerfCounter();
        }
        progress->update(std::min<int>(reached, internalLog::eraseSteps - 1));
        std::this_thread::sleep_for(pollInterval);
    }
    return false;
}

wxString eReceiveLogMode::describeStatus(uint32_t status)
{
    wxString text = "Unable to enter Receive Log Mode.\n";
    uint32_t faults = status >> 8;
    if (faults == 0)
        return text + "Make sure you are connected to device with Internal Memory.";

    for (uint32_t bit = 1; const char* name : statusFaults)
    {
        if (faults & bit)
            text += wxString::Format("  - (%s)\n", name);
        faults &= ~bit;
        bit <<= 1;
    }
    return faults == 0 ? text : text + wxString::Format("Unknown error code: 0x%02X.", faults);
}
