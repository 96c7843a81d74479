#include "Core/LiveLog.h"

#include "Common/ClientSettings.h"
#include "Common/Prompter.h"
#include "Core/CommThread.h"
#include "Core/DeviceList.h"
#include "Core/LinkEvents.h"
#include "Core/LinkState.h"
#include "Core/LogFiles/LogRecorder.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogPacketCheck.h"
#include "Model/Log/LogRequestBlock.h"

namespace
{
constexpr size_t requestCrcOffset = 6;

// The CRC of the request that a frame was built for; nothing for a damaged frame.
std::optional<uint16_t> requestOf(eByteSpan frame)
{
    if (frame.size() < dataFrame::headerSize || frame[0] != logPacket::dataFrame)
        return std::nullopt;
    const size_t size = loadU16(&frame[logPacket::sizeOffset]);
    if (size > frame.size() || size < dataFrame::headerSize)
        return std::nullopt;
    if (computeLogPacketCrc(frame.first(size)) != loadU16(&frame[logPacket::crcOffset]))
        return std::nullopt;
    return loadU16(&frame[requestCrcOffset]);
}
}

eLiveLog::eLiveLog(const eLinkState& state, const eDeviceList& devices, eLinkEvents& events)
    : m_state{state}, m_devices{devices}, m_events{events}, m_recorder{std::make_unique<eLogRecorder>()}
{
}

eLiveLog::~eLiveLog() = default;

void eLiveLog::startRecording()
{
    discardPendingLogFrames();
    m_skippedFrames = 0;
    m_recorder->beginSession({m_devices.firmwareVersion(), m_devices.getCurrentDevice()->getIdentityStamp()});
    addBaseBufferToLogPackets();
    recordRequest();
}

void eLiveLog::drainLogQueue()
{
    if (m_logClearPending)
        emptyLog();
    m_recorder->setMemoryCap(liveLogMemoryCap(theSettings->getSettingValue(eSetting::liveLogMemory)));
    for (const eBytes& frame : theCommThread->takePackets())
    {
        const auto request = requestOf(frame);
        if (request)
            countSkippedFrames(frame);
        if (request && request != m_recordedRequestCrc)
        {
            // Under way while the request changed, which is no fault of the link's.
            if (request != workingLogSettings().request.crc())
                continue;
            recordRequest();
        }
        m_recorder->addLivePacket(frame, liveLogging);
        if (request)
            m_damagedAtLastSequence = m_recorder->damagedPackets();
    }
}

// The unit counts its frames modulo `framesPerSecond`. The frames missing between two that arrived whole are those
// that were dropped as damaged, which are counted already, and those that never arrived whole.
void eLiveLog::countSkippedFrames(eByteSpan frame)
{
    const int sequence = sequenceOf(frame[1]);
    // A frame that comes twice skips nothing.
    if (m_lastSequence && sequence != *m_lastSequence && !isLogFileLoaded())
    {
        const int missing = (sequence - *m_lastSequence - 1 + framesPerSecond) % framesPerSecond;
        const size_t damaged = m_recorder->damagedPackets() - m_damagedAtLastSequence;
        if (static_cast<size_t>(missing) > damaged)
            m_skippedFrames += missing - damaged;
    }
    m_lastSequence = sequence;
    m_damagedAtLastSequence = m_recorder->damagedPackets();
}

void eLiveLog::discardPendingLogFrames()
{
    m_lastSequence.reset();
    ::discardPendingLogFrames();
}

void eLiveLog::endSession()
{
    m_recorder->endSession();
}

void eLiveLog::deliverPending()
{
    m_recorder->deliverPending();
}

void eLiveLog::addBaseBufferToLogPackets()
{
    m_recorder->addNameBuffer(theMemoryMap->getNameBufferData());
}

void eLiveLog::addRequestBufferToLogPackets()
{
    drainLogQueue();
    // Whatever changed the request may have changed the names too. The same names are not recorded twice.
    addBaseBufferToLogPackets();
    recordRequest();
}

void eLiveLog::recordRequest()
{
    m_recorder->addRequest(workingLogSettings().request);
    m_recordedRequestCrc = workingLogSettings().request.crc();
}

void eLiveLog::addBookmarkPacket(int startTick, int endTick, const wxString& text, uint8_t kind)
{
    m_recorder->addBookmarkPacket({startTick, endTick, text, kind});
}

void eLiveLog::clearRealtimeLog()
{
    if (m_state.isConnected())
        m_logClearPending = true;
    else
        emptyLog();
}

void eLiveLog::emptyLog()
{
    m_logClearPending = false;
    // The frames taken here are thrown away, not lost on the way.
    m_lastSequence.reset();
    theCommThread->takePackets();
    m_recorder->clear();
    m_events.logCleared.emit();
}

bool eLiveLog::isLogFileLoaded() const
{
    return m_recorder->isLogFileLoaded();
}

bool eLiveLog::prepareRealtimeRecording()
{
    if (!m_state.isConnected())
    {
        showErrorBox("Not connected to device.");
        return false;
    }
    if (!isLogFileLoaded())
        return true;
    if (showMessageBox("The log file is loaded and realtime log is NOT recording.\nDo you want to start recording?",
                       wxOK | wxCANCEL | wxICON_QUESTION) != wxOK)
        return false;
    emptyLog();
    liveLogging = true;
    m_events.recordingRestarted.emit();
    return true;
}

bool eLiveLog::loadLog(const wxString& path, wxString& error, bool append)
{
    drainLogQueue();
    const bool wasRecording = m_state.isConnected() && !isLogFileLoaded();
    if (!m_recorder->loadLog(path, append, error))
        return false;
    m_events.logLoaded.emit();
    // What the unit sends from now on is not recorded: a tuner who only meant to look would lose the rest of the
    // session.
    if (wasRecording)
        showMessageBox(
            "The live recording has stopped while the graph log shows the log file: what the unit sends now "
            "is not recorded.\nPress Space in the graph log, or its Pause/Resume log tool, to close the file "
            "and record live again.",
            wxOK | wxICON_INFORMATION);
    return true;
}

bool eLiveLog::saveLog(const wxString& path)
{
    drainLogQueue();
    wxString error;
    if (m_recorder->saveLog(path, error))
        return true;
    showErrorBox(error);
    return false;
}

size_t eLiveLog::getRecordedBytes() const
{
    return m_recorder->recordedBytes();
}

size_t eLiveLog::getDamagedLogFrames() const
{
    return m_recorder->damagedPackets() + m_skippedFrames;
}
