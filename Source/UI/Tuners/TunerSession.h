// The one live session of a tuner while its dialog is open: holds the timer's automatic connecting off, asks the unit
// for a blob stream, is the log store's blob listener and a timer-updatable object, and tells its client when the
// link is gone. Destroying it stops the stream, clears any throttle override and leaves the log store without a
// listener, whatever the run ended with.
//
// Blobs are never handed on inside the log store's call: `onLogBlob` only copies them into a queue, and `drain`,
// called after the delivery (from the idle time that follows it, or from the refresh tick), hands them to the client.
// The client may therefore change the listener, undo, upload, wait and open message boxes from its blob handler.
#pragma once

#include "Common/Bytes.h"
#include "Model/Log/LogStore.h"
#include "Model/Tuners/TunerBlob.h"
#include "UI/Panes/TimerUpdatable.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>

class eCommunication;
class eTunerRunRollback;
class wxEvtHandler;

// What a tuner's logic hears from its session. All of it on the GUI thread, outside the log store's call.
class eITunerSessionClient
{
public:
    virtual void onTunerBlob(uint8_t kind, eByteSpan data) = 0;
    // Every refresh tick (47 ms) but the one that tells of a lost link.
    virtual void onTunerTick(bool /*connected*/) {}
    // The unit is no longer connected. Told once, until it is connected again; not while a reconnection is allowed.
    virtual void onLinkLost() = 0;

protected:
    ~eITunerSessionClient() = default;
};

class eTunerSession : private eILogBlobListener, private eITimerUpdatable
{
public:
    // Registers with the desktop manager when there is one; a test calls `tick` itself.
    eTunerSession(eITunerSessionClient& client, eCommunication& comm, eLogStore& store);
    ~eTunerSession();
    eTunerSession(const eTunerSession&) = delete;
    eTunerSession& operator=(const eTunerSession&) = delete;

    // Replaces the stream that the unit sends. False when it was not acknowledged.
    bool startStream(uint8_t kind, uint32_t parameter);
    // The last stream asked for, if it still runs.
    std::optional<std::pair<uint8_t, uint32_t>> stream() const { return m_stream; }

    // Whether the session is the log store's blob listener. Clearing it drops what waits in the queue: a cleared
    // listener gets nothing more.
    void listen(bool on);
    // Takes `run` back, if there is one, with the session deaf meanwhile, and forgets it: a second call does nothing.
    // False only when a run could not be put back.
    bool takeBack(std::unique_ptr<eTunerRunRollback>& run);

    // The timer's own connecting and its questions about a lost adapter: off while the session lives, unless the
    // tuner lets the unit go away and come back (a power cycle).
    void allowReconnect(bool on);

    // Hands the queued blobs to the client. Does nothing inside another drain, or while the adapter lock is held (a
    // progress dialog that pumps events during an exchange): they wait for the next call.
    void drain();
    size_t waiting() const { return m_queue.size(); }

    // The blob counts of a tuner's timed steps. A step starts after the blobs that wait when it begins: they were
    // measured before its override reached the unit, so a client that lags behind the stream does not count them.
    uint16_t stepStart(uint16_t counter) const { return static_cast<uint16_t>(counter + m_queue.size()); }
    // Blobs counted since the step's start; 0 while those that waited are still handed on. The counter may wrap.
    static int blobsSince(uint16_t start, uint16_t counter) { return tunerBlobsSince(start, counter); }

    // One refresh tick: the waiting blobs, then the client's tick, or the news that the link is gone.
    void tick();

    // The session's override, cleared by the destructor: the throttle override request is sent again then.
    void noteDbwOverride() { m_dbwOverride = true; }

private:
    struct eQueuedBlob
    {
        uint8_t kind;
        eBytes data;
    };

    void onLogBlob(uint8_t blobId, eByteSpan data) override;
    void onTimerUpdate() override { tick(); }
    bool deliveryHeld() const;

    eITunerSessionClient& m_client;
    eCommunication& m_comm;
    eLogStore& m_store;
    std::deque<eQueuedBlob> m_queue;
    std::unique_ptr<wxEvtHandler> m_idle; // Owns the calls posted for after the log store's delivery.
    std::optional<std::pair<uint8_t, uint32_t>> m_stream;
    bool m_listening = false;
    bool m_draining = false;
    bool m_drainPosted = false;
    bool m_linkLostTold = false;
    bool m_reconnectAllowed = false;
    bool m_dbwOverride = false;
    bool m_timerRegistered = false;
};
