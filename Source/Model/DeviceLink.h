// How the model reaches the device. The live link implements it; without one, nothing is sent.
#pragma once

#include "Common/Bytes.h"
#include "Common/Single.h"

#include <wx/string.h>

#include <functional>

class ePacketBuilder;

// On the GUI thread, when the unit did not acknowledge a queued packet: with how many of those queued after it were not
// sent either.
using eSendFailure = std::function<void(int unsent)>;

// What the user is told of the packets that were not sent after one that failed, on lines of its own: nothing when
// there were none.
wxString describeUnsent(int unsent);

class eIDeviceLink
{
public:
    virtual bool isConnected() const = 0;

    // Use eAdapterLock. The lock nests: a thread that holds it may take it again. No events may be pumped while it is
    // held. Taking it first waits for the queued packets, so that no exchange overtakes an edit made before it.
    virtual void lockAdapter() = 0;
    virtual void unlockAdapter() = 0;

    // Both empty the builder. True when it was empty or the device acknowledged it; false when offline.
    virtual bool sendPacket(ePacketBuilder& builder) = 0;
    virtual bool sendPacketNoLock(ePacketBuilder& builder) = 0;
    // For the user's edits: the packet goes behind those not yet acknowledged, and the GUI thread goes on at once. True
    // when it was queued or sent, or was empty, or when a packet of this connection has already failed and the user
    // is told of this one with it; false when offline. A failure comes later, as an event, to `onFailure`. Where no
    // event loop turns it is sent at once: the result is then the unit's acknowledgement, and `onFailure` is not
    // called.
    virtual bool queuePacket(ePacketBuilder& builder, eSendFailure onFailure = {}) = 0;
    // Without the lock; afterwards records the name buffer in the running log if the memory map's layout changed.
    virtual bool sendPacketAndRefreshLogBase(ePacketBuilder& builder) = 0;

    // With the lock held: hands the received log packets to the log store, or drops them and all pending frames.
    virtual void drainLogQueue() = 0;
    virtual void discardPendingLogFrames() = 0;
    virtual void waitForReadQueueEmpty() = 0;

    // Records the working image's name buffer, or its log request, in the running log.
    virtual void addBaseBufferToLogPackets() = 0;
    virtual void addRequestBufferToLogPackets() = 0;

    // The password is its 16 stored bytes.
    virtual void setPasswordKey(bool enabled, eByteSpan password) = 0;
    virtual void clearPasswordKey() = 0;

    // Closes the adapters and connects no more by itself.
    virtual void goOffline() = 0;

protected:
    ~eIDeviceLink() = default;
};

// A link with no device behind it.
class eOfflineLink : public eIDeviceLink
{
public:
    virtual ~eOfflineLink() = default;

    bool isConnected() const override { return false; }
    void lockAdapter() override {}
    void unlockAdapter() override {}
    bool sendPacket(ePacketBuilder& builder) override { return sendPacketNoLock(builder); }
    bool sendPacketNoLock(ePacketBuilder& builder) override;
    bool queuePacket(ePacketBuilder& builder, eSendFailure) override { return sendPacketNoLock(builder); }
    bool sendPacketAndRefreshLogBase(ePacketBuilder& builder) override { return sendPacketNoLock(builder); }
    void drainLogQueue() override {}
    void discardPendingLogFrames() override {}
    void waitForReadQueueEmpty() override {}
    void addBaseBufferToLogPackets() override {}
    void addRequestBufferToLogPackets() override {}
    void setPasswordKey(bool, eByteSpan) override {}
    void clearPasswordKey() override {}
    void goOffline() override {}
};

// Holds the link in use.
struct eDeviceLinkSlot
{
    eOfflineLink offline;
    eIDeviceLink* link = &offline;
};

inline eSingle<eDeviceLinkSlot> theDeviceLinkSlot;

inline eIDeviceLink& deviceLink()
{
    return *theDeviceLinkSlot->link;
}

// Makes a link the one in use for as long as it lives.
class eDeviceLinkAttachment
{
public:
    explicit eDeviceLinkAttachment(eIDeviceLink& link);
    ~eDeviceLinkAttachment();
    eDeviceLinkAttachment(const eDeviceLinkAttachment&) = delete;
    eDeviceLinkAttachment& operator=(const eDeviceLinkAttachment&) = delete;

private:
    eIDeviceLink* m_previous;
};

// Keeps the receive thread off the adapter for as long as it lives.
class eAdapterLock
{
public:
    eAdapterLock() : m_link{deviceLink()} { m_link.lockAdapter(); }
    ~eAdapterLock() { m_link.unlockAdapter(); }
    eAdapterLock(const eAdapterLock&) = delete;
    eAdapterLock& operator=(const eAdapterLock&) = delete;

private:
    eIDeviceLink& m_link;
};
