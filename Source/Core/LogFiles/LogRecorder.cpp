#include "Core/LogFiles/LogRecorder.h"

#include "Common/Trace.h"
#include "Core/LogFiles/LogAutosave.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogBuffer.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/ModelEvents.h"

#include <algorithm>

namespace
{
constexpr int maxFrames = eLogStore::liveSeconds * framesPerSecond;

// The packet as a file stores it: as long as its header says, and padded.
eBytes storedForm(eByteSpan packet)
{
    eBytes stored(packet.begin(), packet.end());
    stored.resize(getStoredLogPacketSize(packet).value_or(0));
    return stored;
}
}

void eLogRecorder::eContext::update(eByteSpan packets)
{
    while (const std::optional<size_t> size = getStoredLogPacketSize(packets))
    {
        if (packets[0] == logPacket::nameBuffer)
            names = storedForm(packets.first(*size));
        else if (packets[0] == logPacket::request)
            request = storedForm(packets.first(*size));
        packets = packets.subspan(*size);
    }
}

eLogRecorder::eLogRecorder()
{
    // The store is emptied too. The autosave file keeps what was recorded.
    m_descriptionClosing = theModelEvents->descriptionClosing.subscribe([this] {
        m_autosave.reset();
        m_deviceBaseBuffer.clear();
        m_current = {};
        dropRecording();
    });
}

eLogRecorder::~eLogRecorder() = default;

void eLogRecorder::beginSession(const eLogSource& source)
{
    endSession();
    m_source = source;
    m_autosaveWanted = m_autosaveEnabled;
    m_problemShown = false;
    m_damagedPackets = 0;
}

void eLogRecorder::endSession()
{
    m_autosave.reset();
    m_autosaveWanted = false;
}

void eLogRecorder::addNameBuffer(eByteSpan packet)
{
    if (const eBytes stored = storedForm(packet); stored != m_current.names)
        recordBetweenFrames(stored);
}

void eLogRecorder::addRequest(const eLogRequest& request)
{
    const eBytes stored = storedForm(request.toPacket());
    const bool changed = stored != m_current.request;
    debugTrace(changed ? "-- active add\n" : "-- skipped add\n");
    if (changed)
        recordBetweenFrames(stored);
    theLogStore->bindLogRequest(request);
}

void eLogRecorder::addLivePacket(eByteSpan packet, bool updateVisibleEnd)
{
    if (isLogFileLoaded() || packet.empty())
        return;

    // Names only matter to a reader of the saved log: live data already has the client's ids.
    if (packet[0] == logPacket::nameBuffer)
        return addNameBuffer(packet);

    if (!theLogStore->processPacket(packet, updateVisibleEnd))
    {
        // On a noisy bus this can be every frame: one box is enough, the status bar counts the rest.
        ++m_damagedPackets;
        const wxString problem = theLogStore->takePacketProblem();
        if (packet[0] != logPacket::selfDescribingFrame)
            noteProblem(problem + "\n\nThe frame was dropped. The status bar counts the damaged frames of this "
                                  "connection.");
    }
    else if (isLogFrame(packet))
    {
        // Its samples up to the cut are kept, but it lost the others: it is damaged all the same.
        if (theLogStore->lastFrameWasCutShort())
            ++m_damagedPackets;
        recordFrame(packet);
        keepWithinCaps();
    }
    else if (packet[0] == logPacket::baseBuffer && m_frames.empty())
    {
        m_deviceBaseBuffer = storedForm(packet);
    }
    else
    {
        recordBetweenFrames(storedForm(packet));
    }
}

void eLogRecorder::noteProblem(const wxString& problem)
{
    if (m_problem.empty() && !m_problemShown)
        m_problem = problem;
}

void eLogRecorder::deliverPending()
{
    theLogStore->deliverBlobs();
    if (m_problem.empty())
        return;
    m_problemShown = true;
    debugWarning(std::exchange(m_problem, {}));
}

void eLogRecorder::recordBetweenFrames(eByteSpan packet)
{
    m_current.update(packet);
    if (m_autosave)
        m_autosave->write(packet);

    // Until there is a frame, only the newest names and request are of use.
    if (m_frames.empty() && !packet.empty() && packet[0] != logPacket::bookmark)
    {
        m_first = m_current;
        return;
    }
    m_beforeNextFrame.insert(m_beforeNextFrame.end(), packet.begin(), packet.end());
    m_recordedBytes += packet.size();
}

void eLogRecorder::recordFrame(eByteSpan packet)
{
    const size_t size = *getStoredLogPacketSize(packet);
    eRecordedFrame& frame = m_frames.emplace_back(std::exchange(m_beforeNextFrame, {}));
    frame.resize(frame.size() + size);
    const eMutableByteSpan stored = eMutableByteSpan{frame}.last(size);
    std::ranges::copy(packet.first(std::min(size, packet.size())), stored.begin());
    m_recordedBytes += size;

    autosave(stored);
}

size_t eLogRecorder::liveBytes() const
{
    // Each recorded frame is a block of its own, with its bookkeeping.
    constexpr size_t blockOverhead = sizeof(eRecordedFrame) + 16;
    return static_cast<size_t>(theLogStore->numPages()) * eLogBuffer::pageSize + m_recordedBytes +
           m_frames.size() * blockOverhead;
}

// The store and the recording keep the same newest seconds. Once the memory cap is reached they keep a tenth fewer
// seconds than filled it, so that it is not met again with every frame.
void eLogRecorder::keepWithinCaps()
{
    const auto trim = [&] {
        theLogStore->keepLastSeconds(m_keptSeconds);
        while (m_frames.size() > static_cast<size_t>(m_keptSeconds) * framesPerSecond)
            dropOldestFrame();
    };
    trim();
    if (m_memoryCap == 0 || m_frames.size() < framesPerSecond)
        return;
    if (const size_t used = liveBytes(); used > m_memoryCap)
    {
        const double seconds = static_cast<double>(m_frames.size()) / framesPerSecond;
        m_keptSeconds = std::max(1, static_cast<int>(seconds * 0.9 * static_cast<double>(m_memoryCap) / used));
        trim();
    }
}

void eLogRecorder::dropOldestFrame()
{
    m_first.update(m_frames.front());
    m_recordedBytes -= m_frames.front().size();
    m_frames.pop_front();
}

void eLogRecorder::dropRecording()
{
    m_frames = std::deque<eRecordedFrame>{};
    m_beforeNextFrame.clear();
    m_first = m_current;
    m_recordedBytes = 0;
    m_keptSeconds = eLogStore::liveSeconds;
    m_loadedFile.reset();
    m_addedBookmarks.clear();
}

eBytes eLogRecorder::makeFileStart(uint32_t recordCount, const eContext& context) const
{
    eBytes bytes;
    eByteWriter{bytes}
        .bytes(makeLogFileHeader(m_source, recordCount))
        .bytes(m_deviceBaseBuffer.empty() ? theLogMap->baseMap.buffer : m_deviceBaseBuffer)
        .bytes(context.names)
        .bytes(context.request);
    return bytes;
}

void eLogRecorder::autosave(eByteSpan frame)
{
    if (!m_autosaveWanted)
        return;

    // No file grows longer than a live log.
    if (!m_autosave || m_autosave->frameCount() == maxFrames)
    {
        m_autosave = std::make_unique<eLogAutosave>();
        m_autosave->write(makeFileStart(logHeader::unknownRecordCount, m_current));
    }
    if (!m_autosave->writeFrame(frame))
    {
        noteProblem(wxString::Format("The log cannot be saved automatically to '%s'. It is still being recorded.",
                                     m_autosave->path()));
        endSession();
    }
}

void eLogRecorder::addBookmarkPacket(const eLogBookmark& bookmark)
{
    if (isLogFileLoaded())
        return m_addedBookmarks.push_back(bookmark);

    const eBytes packet = makeBookmarkPacket(bookmark);
    const size_t frame = std::max(bookmark.startTick, 0) / ticksPerFrame;
    eBytes& record = frame < m_frames.size() ? m_frames[frame] : m_beforeNextFrame;
    record.insert(record.begin(), packet.begin(), packet.end());
    m_recordedBytes += packet.size();
}

void eLogRecorder::clear()
{
    dropRecording();
    theLogStore->clear();
    if (const std::optional<eLogRequest> request = eLogRequest::fromPacket(m_current.request))
        theLogStore->bindLogRequest(*request);
}

bool eLogRecorder::loadLog(const wxString& path, bool append, wxString& error)
{
    const bool standsAlone = !append || theLogStore->endTick() == 0;
    if (!loadLogFile(path, append, error))
        return false;

    m_autosave.reset();
    dropRecording();
    if (standsAlone && isLogFileLoaded())
        m_loadedFile = theLogStore->files().back();
    return true;
}

bool eLogRecorder::saveLog(const wxString& path, wxString& error)
{
    if (isLogFileLoaded())
        return saveLoadedFile(path, error);

    const auto writePackets = [this](eLogFileWriter& writer) {
        writer.write(makeFileStart(static_cast<uint32_t>(m_frames.size()), m_first));
        for (const eRecordedFrame& frame : m_frames)
            writer.write(frame);
        writer.write(m_beforeNextFrame);
    };
    return writeLogFile(path, writePackets, error);
}

// The packets of a file are not held in memory, where they would double its size: they are read again.
bool eLogRecorder::saveLoadedFile(const wxString& path, wxString& error)
{
    if (!m_loadedFile)
    {
        error = "Not able to save multiple files.";
        return false;
    }
    if (!copyLogFile(*m_loadedFile, path, m_addedBookmarks, error))
        return false;

    m_loadedFile->fileName = path;
    m_addedBookmarks.clear();
    return true;
}

bool eLogRecorder::isLogFileLoaded() const
{
    return !theLogStore->files().empty();
}
