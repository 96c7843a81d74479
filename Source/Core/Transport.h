#pragma once

#include "Common/Single.h"
#include "Protocol/ItemCodes.h"
#include "Protocol/LinkFrames.h"

#include <atomic>
#include <functional>

class ePacketBuilder;

// The exchanges with a unit: requests with their sequence numbers, acknowledgements and retries. Only `sendPacket`
// takes the adapter lock; the callers of the rest hold it.
class eTransport
{
public:
    static constexpr uint8_t defaultFlags = 1;

    // Sends the builder's items and empties it. True when there were none, or the unit acknowledged them all; false,
    // and nothing is sent, while no unit is connected.
    bool sendPacket(ePacketBuilder& builder, uint8_t flags = defaultFlags);
    bool sendPacketNoLock(ePacketBuilder& builder, uint8_t flags = defaultFlags);

    // Sends a packet of one item without payload.
    bool sendCommandPacket(eItem command, uint8_t flags = defaultFlags);

    // Sends a raw command frame and waits for its acknowledgement.
    bool sendCommand(uint8_t command);

    // Fills `destination` from one of the unit's buffers (`deviceBuffer`), in chunks that the adapter can take.
    bool requestBuffer(uint8_t buffer, eMutableByteSpan destination, uint16_t offset = 0);
    bool readRecord8(uint16_t record, eFrameBytes& destination);

    // Waits for a buffer reply that the unit sends without a request of its own, and which cannot be asked for again.
    std::optional<eBytes> receiveBuffer(uint8_t sequence, size_t maxLength);

    // The announcements of all units on the bus; nothing when the adapter would not send the request.
    std::optional<std::vector<eFrameBytes>> enumerateDevices();

    // Makes the unit the one that listens. Nothing when it did not answer in time.
    std::optional<eVersionFrame> selectDevice(const eFrameBytes& announcement, int timeoutMs);

    // Selects the unit and reads its identity block.
    std::optional<eIdentityBlock> readDeviceIdentity(const eFrameBytes& announcement);

    enum class ePollResult
    {
        Frame,
        NothingReady,
        NoAnswer,
    };

    // Asks for one log frame and queues it.
    ePollResult pollLogFrame();

    // Packets and buffer requests are refused here unless a session is open: from the start of the connect sequence
    // to the end of the connection.
    // Opening or closing it drops the packets still queued for the unit that listened.
    void setSessionOpen(bool open);
    // Whether a request would go out: a session is open on an open adapter, and the link has not given up on the unit.
    bool isUsable() const;

    // What a unit with a password masks its configuration with.
    void setReplyMask(std::optional<eFrameBytes> mask) { m_replyMask = mask; }

    // Whether the last request failed because the unit understood it and said no.
    bool wasRefused() const { return m_refused; }

    // True once after the unit has refused a write: its configuration then differs from ours.
    // Any thread that holds the adapter lock may send; the communication timer takes it without the lock.
    bool takeRefusedPacket() { return m_refusedPacket.exchange(false); }

    unsigned getRetryCount() const { return m_retries; }

private:
    enum class eOutcome
    {
        Done,
        Refused,
        Retry,
    };

    bool exchange(int tries, const std::function<eOutcome()>& attempt);
    bool exchangeOrFailLink(const std::function<eOutcome()>& attempt);
    eOutcome awaitAcknowledgement(uint8_t sequence);
    eOutcome tryReadChunk(uint8_t buffer, eMutableByteSpan destination, uint16_t offset);
    std::optional<eBytes> readReplyData(const eFrameBytes& headerBytes, size_t length);
    std::optional<eFrameBytes> awaitReplyHeader(uint8_t sequence);
    std::optional<eCanFrame> readReplyFrame(int timeoutMs);
    std::optional<ePollResult> takeLogFrame(const eCanFrame& frame);
    void discardPendingReplies();

    uint8_t m_sequence = 1;
    uint8_t m_secondSequence = 0;
    unsigned m_retries = 0;
    std::atomic<bool> m_sessionOpen = false;
    bool m_refused = false;
    std::atomic<bool> m_refusedPacket = false;
    std::optional<eFrameBytes> m_replyMask;
    eBytes m_logFrame; // The part of a log frame that has come so far.
};

inline eSingle<eTransport> theTransport;
