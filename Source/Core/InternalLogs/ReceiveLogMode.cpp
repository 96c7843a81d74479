#include "Core/InternalLogs/ReceiveLogMode.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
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

constexpr const char* progressTitle = "Logs in STRELL-L Memory";

bool sendCommand(eItem command)
{
    const eAdapterLock lock;
    return theTransport->sendCommandPacket(command);
}

// Runs `exchange` on a thread of its own behind a modal progress, so that a unit that has stopped answering or takes
// its time to get ready freezes no window and takes no input meanwhile. Nothing, when another exchange was under way.
template <class Result>
std::optional<Result> awaitDevice(const wxString& text, const std::function<Result()>& exchange)
{
    std::optional<Result> result;
    awaitBehindProgress(progressTitle, text, [&] {
        result = exchange();
        return true;
    });
    return result;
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
    awaitDevice<bool>("Entering Receive Log Mode...", [] { return sendCommand(eItem::enterReceiveLog); });
}

eReceiveLogMode::~eReceiveLogMode()
{
    awaitDevice<bool>("Leaving Receive Log Mode...", [] { return sendCommand(eItem::leaveReceiveLog); });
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
    eBytes directory(internalLog::entryCount * internalLog::entrySize);
    const std::optional<uint32_t> status = awaitDevice<uint32_t>("Reading the list of logs...", [&] {
        const eAdapterLock lock;
        const uint32_t ready = waitUntilReady();
        if (ready != internalLog::statusReady)
            return ready;
        return theTransport->requestBuffer(deviceBuffer::logDirectory, directory) ? ready : noStatus;
    });
    if (status == internalLog::statusReady)
        logs = parseInternalLogDirectory(directory);
    return status.value_or(noStatus);
}

bool eReceiveLogMode::eraseAll()
{
    return awaitBehindProgress(
        "Erasing All Log Files...", "In progress...", internalLog::eraseSteps, false, [&](eExchangeProgress& progress) {
            if (!sendCommand(eItem::eraseInternalLogs))
                return false;
            uint16_t reached = 0;
            for (uint64_t lastHeadway = getPerfCounter(); getElapsedSeconds(lastHeadway) < m_patienceSeconds;)
            {
                const std::optional<uint16_t> step = readEraseProgress();
                if (!step || *step == internalLog::eraseDone)
                    return step.has_value();
                // Only headway is shown: each report waits for the GUI thread.
                if (*step > reached)
                {
                    reached = *step;
                    lastHeadway = getPerfCounter();
                    progress.report(std::min<int>(reached, internalLog::eraseSteps - 1), {});
                }
                std::this_thread::sleep_for(pollInterval);
            }
            return false;
        });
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
