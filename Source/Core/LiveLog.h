#pragma once

#include "Common/Bytes.h"

#include <memory>
#include <optional>

class eDeviceList;
class eLinkState;
class eLogRecorder;
struct eLinkEvents;

// The live log: frames from the receive thread into the log store and the recording, the names and the request that
// they are read by, bookmarks, and log files. What the unit appends to its frames, such as the blobs of a blob stream,
// leaves the log store for its listener from here. Built on the link's state and its device list, for the GUI thread
// only.
class eLiveLog
{
public:
    eLiveLog(const eLinkState& state, const eDeviceList& devices, eLinkEvents& events);
    ~eLiveLog();

    // Whether the visible end of the log follows the live data.
    bool liveLogging = true;

    // A unit was connected: records from its next frame on.
    void startRecording();
    // The unit is gone. The recording stays.
    void endSession();
    // After a batch of frames, once no lock is held: hands out the blobs and shows the session's first problem.
    void deliverPending();

    void drainLogQueue();
    // Throws away the frames that the receive thread holds; the gap that they leave is no loss on the way.
    void discardPendingLogFrames();
    void addBaseBufferToLogPackets();
    void addRequestBufferToLogPackets();
    void addBookmarkPacket(int startTick, int endTick, const wxString& text, uint8_t kind = 0);
    void clearRealtimeLog();
    // Drops the recording and the loaded files at once.
    void emptyLog();
    bool isLogClearPending() const { return m_logClearPending; }
    // While a log file is loaded, live frames are neither shown nor recorded.
    bool isLogFileLoaded() const;
    bool prepareRealtimeRecording();
    bool loadLog(const wxString& path, wxString& error, bool append);
    // Tells the user when it fails.
    bool saveLog(const wxString& path);
    // The bytes of all recorded packets.
    size_t getRecordedBytes() const;
    // The live frames of this connection that arrived damaged and were dropped, and those that never arrived whole.
    size_t getDamagedLogFrames() const;

private:
    void recordRequest();
    // A frame whose CAN frames did not all come is dropped before it gets here: the unit's frame counter skips it.
    void countSkippedFrames(eByteSpan frame);

    const eLinkState& m_state;
    const eDeviceList& m_devices;
    eLinkEvents& m_events;
    std::unique_ptr<eLogRecorder> m_recorder;
    bool m_logClearPending = false;
    uint16_t m_recordedRequestCrc = 0;
    std::optional<int> m_lastSequence; // Of the last frame that arrived whole, in this connection.
    size_t m_damagedAtLastSequence = 0;
    size_t m_skippedFrames = 0;
};
