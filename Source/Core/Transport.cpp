/*
 * Turns requests into attempts that end as done, refused or worth another try; exchange repeats
 * them and then moves the sequence numbers on. Reading is layered: readReplyFrame passes replies
 * up and hands other frames to takeLogFrame, so a log frame can be put together in m_logFrame
 * while a different request waits. A packet or buffer request that runs out of tries sets the
 * receive error of theCommThread, after which isUsable turns the following ones away. Enumeration,
 * selection and the identity read do not ask for an open session.
 */
#include "Core/Transport.h"

#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Core/Adapters.h"
#include "Core/CommThread.h"
#include "Core/ConnectedDevice.h"
#include "Core/PacketQueue.h"
#include "Model/DeviceLink.h"
#include "Platform/Clock.h"
#include "Protocol/PacketBuilder.h"

namespace
{
constexpr int maxTries = 8;
constexpr int replyTimeoutMs = 500;
constexpr int logHeaderTimeoutMs = 60;
constexpr int logRestTimeoutMs = 50;
constexpr int enumerationSilenceMs = 50;
constexpr int confirmTimeoutMs = 20;
constexpr int identityTries = 3;

// These bound the loops that a babbling node could keep going.
constexpr int maxEnumerationFrames = 256;
constexpr int maxStrayFrames = 16384;

constexpr size_t logSizeOffset = 2;

// Skips 0 when it wraps: 254 gives 255, and 255 gives 1.
uint8_t following(uint8_t sequence)
{
    return sequence == UINT8_MAX ? 1 : sequence + 1;
}

UsbInterface& adapter()
{
    return theAdapters->current();
}

int remainingMs(uint64_t start, int timeoutMs)
{
    return timeoutMs - static_cast<int>(getElapsedSeconds(start) * 1000);
}

std::optional<eCanFrame> readFrame(int timeoutMs)
{
    eCanFrame frame;
    return adapter().read({&frame, 1}, false, timeoutMs) ? std::optional{frame} : std::nullopt;
}
}

void eTransport::setSessionOpen(bool open)
{
    // A unit that falls silent leaves the receive thread's error behind; a connection that is ended leaves none.
    if (m_sessionOpen.exchange(open) != open && thePacketQueue)
        thePacketQueue->endSession(!open && theCommThread->hasReceiveError());
}

bool eTransport::isUsable() const
{
    return m_sessionOpen && theAdapters->isOpen() && !theCommThread->hasReceiveError();
}

// One request, with one pair of sequence numbers for all its tries.
bool eTransport::exchange(int tries, const std::function<eOutcome()>& attempt)
{
    eOutcome outcome = attempt();
    for (int tried = 1; outcome == eOutcome::Retry && tried < tries; ++tried)
    {
        ++m_retries;
        debugTrace("WARNING: theTransport: request %i not answered, trying again\n", m_sequence);
        outcome = attempt();
    }
    // The numbers move on after a failure too, so a late reply to this request does not match the
    // next one.
    m_sequence = following(m_sequence);
    m_secondSequence = following(m_secondSequence);
    m_refused = outcome == eOutcome::Refused;
    return outcome == eOutcome::Done;
}

bool eTransport::exchangeOrFailLink(const std::function<eOutcome()>& attempt)
{
    // Cleared before the check, so that a request turned away for want of a session does not pass
    // for one that the unit refused.
    m_refused = false;
    if (!isUsable())
        return false;
    if (exchange(maxTries, attempt))
        return true;
    debugTrace("ERROR: theTransport: request %s\n", m_refused ? "refused" : "failed");
    // A refusal proves that the link works. Running out of tries sets the error, and later
    // requests then fail at once instead of each waiting through up to eight timeouts.
    if (!m_refused)
        theCommThread->setReceiveError();
    return false;
}

bool eTransport::sendPacket(ePacketBuilder& builder, uint8_t flags)
{
    const eAdapterLock lock;
    return sendPacketNoLock(builder, flags);
}

bool eTransport::sendPacketNoLock(ePacketBuilder& builder, uint8_t flags)
{
    // Empties the builder on every way out. After a failure the packets not yet sent are gone too,
    // while those before it have already been acknowledged.
    const eScopeExit empty{[&] { builder.clear(); }};
    for (size_t packet = 0; packet < builder.packetCount(); ++packet)
    {
        // Built outside the attempt: each packet takes the numbers current at its turn, and its
        // repeats are the same bytes.
        const eBytes bytes = builder.finalize(m_sequence, m_secondSequence, flags, packet);
        const bool acknowledged = exchangeOrFailLink([&] {
            return adapter().writeBuffer(canId::request, bytes, true) ? awaitAcknowledgement(m_sequence)
                                                                      : eOutcome::Retry;
        });
        if (m_refused)
            m_refusedPacket = true;
        if (!acknowledged)
            return false;
    }
    return true;
}

bool eTransport::sendCommandPacket(eItem command, uint8_t flags)
{
    ePacketBuilder builder;
    builder.addItem(command);
    return sendPacketNoLock(builder, flags);
}

bool eTransport::sendCommand(uint8_t command)
{
    return exchangeOrFailLink([&] {
        // Every raw command is acknowledged alike, so an earlier one's must not be left waiting.
        discardPendingReplies();
        return adapter().writeCommand(command) ? awaitAcknowledgement(eReplyHeader::rawCommandSequence)
                                               : eOutcome::Retry;
    });
}

eTransport::eOutcome eTransport::awaitAcknowledgement(uint8_t sequence)
{
    const auto header = awaitReplyHeader(sequence);
    if (!header || !eReplyHeader::hasValidCrc(*header, {}))
        return eOutcome::Retry;
    switch (eReplyHeader::decode(*header)->status)
    {
    case eReplyStatus::Accepted: return eOutcome::Done;
    case eReplyStatus::Refused: return eOutcome::Refused;
    default: return eOutcome::Retry;
    }
}

std::optional<eFrameBytes> eTransport::awaitReplyHeader(uint8_t sequence)
{
    const uint64_t start = getPerfCounter();
    // One time limit covers the whole wait, however many replies with other sequence numbers are
    // passed over. The frame returned has already been decoded once, which is why the callers
    // dereference the result of decode without a test.
    for (int stray = 0; stray < maxStrayFrames; ++stray)
    {
        const auto frame = readReplyFrame(remainingMs(start, replyTimeoutMs));
        if (!frame)
            break;
        const auto header = eReplyHeader::decode(frame->data);
        if (frame->id == canId::reply && header && header->sequence == sequence)
            return frame->data;
    }
    return std::nullopt;
}

bool eTransport::requestBuffer(uint8_t buffer, eMutableByteSpan destination, uint16_t offset)
{
    // Where the offset numbers a block, the block cannot be read in pieces.
    const size_t chunkSize = buffer == deviceBuffer::logBlocks ? destination.size() : adapter().maxTransferSize();
    // Each chunk is a request with its own tries. 600 bytes at 256 a transfer are read from
    // offsets 0, 256 and 512, the last with 88 bytes. When a chunk fails, the ones before it stay
    // in the destination.
    for (size_t done = 0; done < destination.size(); done += chunkSize)
    {
        const auto chunk = destination.subspan(done, std::min(chunkSize, destination.size() - done));
        if (!exchangeOrFailLink([&] { return tryReadChunk(buffer, chunk, static_cast<uint16_t>(offset + done)); }))
            return false;
    }
    return true;
}

bool eTransport::readRecord8(uint16_t record, eFrameBytes& destination)
{
    return requestBuffer(deviceBuffer::records, destination, record);
}

eTransport::eOutcome eTransport::tryReadChunk(uint8_t buffer, eMutableByteSpan destination, uint16_t offset)
{
    const auto length = static_cast<uint16_t>(destination.size());
    const eBufferRequest request{m_sequence, m_secondSequence, buffer, offset, length};
    if (!adapter().writeBuffer(canId::request, request.encode(), false))
        return eOutcome::Retry;
    const auto headerBytes = awaitReplyHeader(m_sequence);
    if (!headerBytes)
        return eOutcome::Retry;
    const eReplyHeader header = *eReplyHeader::decode(*headerBytes);
    // A refusal ends the tries, so it is believed only with a valid checksum. The checksum of a
    // data reply also covers the data and is tested in readReplyData.
    if (header.status == eReplyStatus::Refused && eReplyHeader::hasValidCrc(*headerBytes, {}))
        return eOutcome::Refused;
    if (header.status != eReplyStatus::Data || header.length != length)
        return eOutcome::Retry;

    std::optional<eBytes> data = readReplyData(*headerBytes, length);
    if (!data)
        return eOutcome::Retry;
    // Unmasked only now, as the checksum applies to the bytes as they were received.
    if (m_replyMask && deviceBuffer::isProtected(buffer))
        applyReplyMask(*data, *m_replyMask);
    std::ranges::copy(*data, destination.begin());
    return eOutcome::Done;
}

std::optional<eBytes> eTransport::receiveBuffer(uint8_t sequence, size_t maxLength)
{
    const auto headerBytes = isUsable() ? awaitReplyHeader(sequence) : std::nullopt;
    if (!headerBytes)
        return std::nullopt;
    const eReplyHeader header = *eReplyHeader::decode(*headerBytes);
    // The length comes from the unit, so it is held to the caller's limit before any data is
    // gathered.
    if (header.status != eReplyStatus::Data || header.length > maxLength)
        return std::nullopt;
    return readReplyData(*headerBytes, header.length);
}

std::optional<eBytes> eTransport::readReplyData(const eFrameBytes& headerBytes, size_t length)
{
    eBytes data;
    while (data.size() < length)
    {
        // Each frame has the full timeout to itself. A reply header arriving in between ends the
        // read, and tryReadChunk then has the chunk asked for again.
        const auto frame = readReplyFrame(replyTimeoutMs);
        if (!frame || frame->id != canId::replyRest)
            return std::nullopt;
        data.insert(data.end(), frame->data.begin(), frame->data.end());
    }
    // CAN frames are appended whole: with 8 bytes in each, 13 bytes take two frames, and the 3
    // surplus bytes must go before the checksum is computed.
    data.resize(length);
    return eReplyHeader::hasValidCrc(headerBytes, data) ? std::optional{std::move(data)} : std::nullopt;
}

// The late answer to a poll may come during any exchange, and is kept.
std::optional<eCanFrame> eTransport::readReplyFrame(int timeoutMs)
{
    const uint64_t start = getPerfCounter();
    for (int stray = 0; stray < maxStrayFrames; ++stray)
    {
        const auto frame = readFrame(remainingMs(start, timeoutMs));
        if (!frame || frame->id == canId::reply || frame->id == canId::replyRest)
            return frame;
        takeLogFrame(*frame);
    }
    return std::nullopt;
}

void eTransport::discardPendingReplies()
{
    // A timeout of zero is meant for what has already arrived; log frames among it are still
    // collected.
    for (int stray = 0; stray < maxStrayFrames && readReplyFrame(0); ++stray)
    {
    }
}

std::optional<std::vector<eFrameBytes>> eTransport::enumerateDevices()
{
    adapter().flush();
    const uint8_t request[rawCommand::frameLength] = {rawCommand::enumerate, rawCommand::enumerateArgument};
    if (!adapter().writeDataN(eCanFrame::withData(canId::request, request)))
        return std::nullopt;

    std::vector<eFrameBytes> announcements;
    for (int count = 0; count < maxEnumerationFrames; ++count)
    {
        // The time starts anew with each frame, so the search ends after 50 ms of silence and not
        // 50 ms after the request.
        const auto frame = readFrame(enumerationSilenceMs);
        if (!frame)
            break;
        const bool valid = frame->id == canId::reply && frame->data[0] == frameKind::announcement;
        const bool duplicate = std::ranges::find(announcements, frame->data) != announcements.end();
        debugTrace("%s%s\n", formatFrameBytes(frame->data), !valid ? " -- INVALID" : duplicate ? " -- DUPLICATE" : "");
        if (valid && !duplicate)
            announcements.push_back(frame->data);
    }
    return announcements;
}

std::optional<eVersionFrame> eTransport::selectDevice(const eFrameBytes& announcement, int timeoutMs)
{
    discardPendingReplies();
    // Must follow the discarding, which can itself begin a log frame. A part left from the unit
    // selected before would be continued with the new unit's frames.
    m_logFrame.clear();
    if (!adapter().writeDataN(eCanFrame::withData(canId::request, selectFrame(announcement))))
        return std::nullopt;

    // The version frame has no mark of its own: it is the reply that is nothing else.
    const uint64_t start = getPerfCounter();
    for (int stray = 0; stray < maxStrayFrames; ++stray)
    {
        const auto frame = readReplyFrame(remainingMs(start, timeoutMs));
        if (!frame)
            break;
        if (frame->id == canId::reply && frame->data[0] != frameKind::reply &&
            frame->data[0] != frameKind::announcement)
            return eVersionFrame::decode(frame->data);
    }
    return std::nullopt;
}

std::optional<eIdentityBlock> eTransport::readDeviceIdentity(const eFrameBytes& announcement)
{
    eIdentityBlock identity{};
    // Goes through exchange directly, so three failures do not mark the link as broken. Each try
    // selects the unit again.
    const bool read = exchange(identityTries, [&] {
        if (!selectDevice(announcement, confirmTimeoutMs))
            return eOutcome::Retry;
        const eOutcome outcome = tryReadChunk(deviceBuffer::identity, identity, 0);
        // A block that is not the announcing unit's was damaged on the way, and is asked for again.
        return outcome == eOutcome::Done && announcementFrame(identity) != announcement ? eOutcome::Retry : outcome;
    });
    return read ? std::optional{identity} : std::nullopt;
}

eTransport::ePollResult eTransport::pollLogFrame()
{
    discardPendingReplies();
    if (!adapter().writeCommand(rawCommand::poll))
        return ePollResult::NoAnswer;
    for (int count = 0; count < maxStrayFrames; ++count)
    {
        // Reads raw frames, because readReplyFrame would swallow the result that ends this loop.
        // The timeout applies to each frame, and is longer until a log frame has begun.
        const auto frame = readFrame(m_logFrame.empty() ? logHeaderTimeoutMs : logRestTimeoutMs);
        if (!frame)
            break;
        if (const auto result = takeLogFrame(*frame))
            return *result;
    }
    return ePollResult::NoAnswer;
}

// Gives a result when the CAN frame completes the answer to a poll.
std::optional<eTransport::ePollResult> eTransport::takeLogFrame(const eCanFrame& frame)
{
    // A first frame starts afresh and drops an unfinished one; a continuation with nothing begun
    // is ignored.
    if (frame.id == canId::log)
        m_logFrame.clear();
    else if (frame.id != canId::logRest || m_logFrame.empty())
        return std::nullopt;
    m_logFrame.insert(m_logFrame.end(), frame.data.begin(), frame.data.end());

    const size_t size = loadU16(&m_logFrame[logSizeOffset]);
    // The length counts the first CAN frame too, so it cannot be smaller than one. Anything that
    // is no log frame, or has an impossible length, ends the poll with nothing queued.
    if (m_logFrame[0] != frameKind::logFrame || size < eCanFrame::maxLength || size > maxLogFrameSize)
    {
        m_logFrame.clear();
        return ePollResult::NothingReady;
    }
    // With 8-byte frames a length of 20 is complete at the third, and all 24 bytes are queued.
    if (m_logFrame.size() < size)
        return std::nullopt;
    theCommThread->queuePacket(std::exchange(m_logFrame, {}));
    return ePollResult::Frame;
}
