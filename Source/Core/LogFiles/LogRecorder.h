#pragma once

#include "Common/Bytes.h"
#include "Core/LogFiles/LogFile.h"

#include <wx/string.h>

#include <cstdint>
#include <deque>
#include <memory>

class eLogAutosave;
struct eLogRequest;

// Decides what the log store holds, the live stream or files, and keeps the live packets so that they can be saved.
// While a file is loaded live packets are passed over. For the GUI thread only.
class eLogRecorder
{
public:
    eLogRecorder();
    ~eLogRecorder();

    // A device was connected: opens a new autosave file with the next frame, allows one more warning and counts the
    // damaged frames afresh.
    void beginSession(const eLogSource& source);

    // The device is gone: completes the autosave file. The recording stays.
    void endSession();

    // The 0xE9 packet that names the user's channels from now on. Ignored when it has not changed.
    void addNameBuffer(eByteSpan packet);

    // The request that the device logs with from now on: binds it in the store and records it when it has changed.
    void addRequest(const eLogRequest& request);

    // A packet from the device: decodes, records and autosaves it, and trims the log to its greatest length.
    void addLivePacket(eByteSpan packet, bool updateVisibleEnd);

    // To be called after a batch of live packets once no lock is held: hands the blobs to their listener and shows
    // the session's first packet or autosave problem.
    void deliverPending();

    // Makes the recording keep a bookmark. The caller adds it to the store.
    void addBookmarkPacket(const eLogBookmark& bookmark);

    // Drops the recording, or the loaded files, and goes on with the live stream.
    void clear();

    // On success the file replaces the recording. See loadLogFile().
    bool loadLog(const wxString& path, bool append, wxString& error);

    // Writes the recording, or the one loaded file with the bookmarks added to it. The old file is replaced whole or
    // not at all.
    bool saveLog(const wxString& path, wxString& error);

    bool isLogFileLoaded() const;
    size_t recordedBytes() const { return m_recordedBytes; }
    // The live packets of this session that could not be decoded, and were dropped. Only the first is shown in a box.
    size_t damagedPackets() const { return m_damagedPackets; }

    // On by default; takes effect with the next session.
    void setAutosaveEnabled(bool enabled) { m_autosaveEnabled = enabled; }

    // Besides its length in time, the live log keeps no more than it can hold in these bytes: the store's pages and
    // the recorded packets. When it would take more it keeps fewer seconds. 0 sets no cap.
    void setMemoryCap(size_t bytes) { m_memoryCap = bytes; }
    // The bytes that the live log takes in memory, as the cap counts them.
    size_t liveBytes() const;
    // How many seconds of live data are kept now.
    int keptSeconds() const { return m_keptSeconds; }

private:
    // The packets that say how frames are to be read.
    struct eContext
    {
        eBytes names;
        eBytes request;

        void update(eByteSpan packets);
    };

    // A frame and the other packets that come before it, as stored in a file.
    using eRecordedFrame = eBytes;

    void recordBetweenFrames(eByteSpan packet);
    void recordFrame(eByteSpan packet);
    void dropOldestFrame();
    void keepWithinCaps();
    void dropRecording();
    void autosave(eByteSpan frame);
    void noteProblem(const wxString& problem);
    eBytes makeFileStart(uint32_t recordCount, const eContext& context) const;
    bool saveLoadedFile(const wxString& path, wxString& error);

    eLogSource m_source;
    eBytes m_deviceBaseBuffer; // When the stream began with one; it stands in for the client's.
    eContext m_first;          // In force before the oldest recorded frame.
    eContext m_current;        // In force now.
    std::deque<eRecordedFrame> m_frames;
    eBytes m_beforeNextFrame;
    size_t m_recordedBytes = 0;
    size_t m_memoryCap = 0;
    int m_keptSeconds = eLogStore::liveSeconds;

    std::optional<eLogFileInfo> m_loadedFile; // When the store holds that file and nothing else.
    std::vector<eLogBookmark> m_addedBookmarks;

    std::unique_ptr<eLogAutosave> m_autosave;
    bool m_autosaveEnabled = true;
    bool m_autosaveWanted = false;
    wxString m_problem;
    bool m_problemShown = false;
    size_t m_damagedPackets = 0;
    eSubscription m_descriptionClosing;
};
