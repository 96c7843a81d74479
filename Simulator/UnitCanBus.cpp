/*
 * Simulates the unit's two CAN buses on a clock that tick advances. tick feeds the scripted frames
 * through receive into the channel values, replaces the values of frames that stay away, and
 * encodes the due transmit frames from the result into one queue per bus, which takeSent empties.
 * beginFrame reads the receive and transmit frames from the unit's memory, so a change there
 * counts from its next call. streamBlobs picks one id, whose latest frame receive keeps and
 * appendCustomData reports.
 */
#include "Simulator/UnitCanBus.h"

#include "Simulator/LogEncoder.h"

namespace
{
constexpr int tickMs = logFrameMs / ticksPerLogFrame;
constexpr uint8_t frameCaptureKind = 1;
constexpr uint32_t can2Flag = 1u << 31;
constexpr uint32_t captureIdMask = 0x3FFFFFFF; // The id with bit 29 for an extended one.
constexpr uint8_t captureBlobId = 1;
constexpr uint8_t noFrameLength = 0xF;
constexpr int millisecondsPerSecond = 1000;
constexpr size_t maxKeptFrames = 1000; // That nobody has taken: those of CAN2, or while the link is silent.

eCanFrame frameOf(uint32_t id, std::initializer_list<uint8_t> bytes)
{
    return eCanFrame::withData(id, std::span<const uint8_t>{bytes.begin(), bytes.size()});
}
}

eUnitCanBus::eUnitCanBus(const eUnitDescription& description) : m_description{description}
{
    script = {
        {rampId, 0, 40,
         [](uint32_t n) {
             const uint16_t value = rampValue(n);
             return frameOf(rampId, {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value),
                                     static_cast<uint8_t>(n), 0x11, 0x22, 0x33, 0x44, 0x55});
         }},
        {extendedId, 0, 100,
         [](uint32_t n) {
             return frameOf(extendedId, {0xA0, static_cast<uint8_t>(n), 0x00, 0x7F});
         }},
        {multiplexedId, 1, 20,
         [](uint32_t n) {
             // Frames take turns between the two multiplexer values, and both of a pair carry the
             // same count: n = 6 gives 0 and 3, n = 7 gives 1 and 3.
             const auto mux = static_cast<uint8_t>(n % 2);
             return frameOf(multiplexedId,
                            {mux, static_cast<uint8_t>(mux == 0 ? 0x40 : 0x80), static_cast<uint8_t>(n / 2), 0x00});
         }},
    };
}

void eUnitCanBus::beginFrame(const eUnitMemory& memory)
{
    // A buffer whose regions do not agree runs no frames, as a firmware that checks its configuration would.
    const eUnitElementImage image = eUnitElementImage::read(m_description, memory).value_or(eUnitElementImage{});
    receiveFrames = readReceiveFrames(image);
    transmitFrames = readTransmitFrames(m_description, image);
}

void eUnitCanBus::streamBlobs(const std::optional<eBlobStreamRequest>& request)
{
    // A new request replaces the one before, and counts from 0 again.
    m_capture.reset();
    // 0xA0000123 has bits 31 and 29 set: it captures the extended id 0x123 on bus 1, kept as
    // 0x20000123.
    if (request && request->kind == frameCaptureKind)
        m_capture = eCapture{request->parameter & captureIdMask, (request->parameter & can2Flag) != 0 ? 1 : 0};
}

void eUnitCanBus::tick(eChannelValues& values)
{
    m_timeMs += tickMs;
    const auto isDue = [&](int periodMs) { return periodMs > 0 && m_timeMs % static_cast<uint64_t>(periodMs) == 0; };
    // The script comes first, so that a frame arriving in this tick counts as seen below and the
    // transmit frames carry its values.
    for (const eScriptedFrame& frame : script)
    {
        if (isDue(frame.periodMs))
            receive(frame.bus, frame.make(static_cast<uint32_t>(m_timeMs / static_cast<uint64_t>(frame.periodMs))),
                    values);
    }
    // Until a frame arrives its channels hold their default values, and once it stays away longer than its
    // timeout they take their timeout values, unless they keep the last one.
    for (const eUnitReceiveFrame& frame : receiveFrames)
    {
        const auto seen = m_lastSeenMs.find({frame.id, frame.bus});
        if (seen == m_lastSeenMs.end())
            setReceivedDefaults(frame, false, values);
        else if (m_timeMs - seen->second > static_cast<uint64_t>(frame.timeoutMs))
            setReceivedDefaults(frame, true, values);
    }
    for (const eUnitTransmitFrame& frame : transmitFrames)
    {
        if (frame.trigger)
        {
            const bool isSet = frame.trigger(values) != 0;
            // The first check of a frame just stores the state, so a condition already set then
            // sends nothing. After that a change sends when the new state equals risingEdge: false
            // to true if it is true, true to false if not.
            const auto [was, isFirst] = m_triggerWasSet.try_emplace({frame.id, frame.bus}, isSet);
            const bool edge = !isFirst && was->second != isSet && isSet == frame.risingEdge;
            was->second = isSet;
            if (!edge)
                continue;
        }
        else if (frame.frequency <= 0 || !isDue(std::max(millisecondsPerSecond / frame.frequency, tickMs)))
            continue;
        auto& sent = m_sent.at(frame.bus == 0 ? 0 : 1);
        sent.push_back(encodeTransmitFrame(frame, values));
        if (sent.size() > maxKeptFrames)
            sent.pop_front();
    }
}

void eUnitCanBus::receive(int bus, const eCanFrame& frame, eChannelValues& values)
{
    if (m_capture && m_capture->id == frame.id && m_capture->bus == bus)
    {
        m_capture->latest = frame;
        ++m_capture->counter;
    }
    // Noted even when no receive frame uses the id, so that one configured later finds when it
    // last came.
    m_lastSeenMs[{frame.id, bus}] = m_timeMs;
    for (const eUnitReceiveFrame& element : receiveFrames)
    {
        if (element.id == frame.id && element.bus == bus)
            decodeReceivedFrame(element, frame, values);
    }
}

void eUnitCanBus::appendCustomData(eByteWriter& out)
{
    if (!m_capture)
        return;
    // The high half of the second byte holds the length: 0x80 for 8 bytes, 0xF0 while nothing has
    // been captured.
    const uint8_t length = m_capture->latest ? m_capture->latest->dlc : noFrameLength;
    const std::array<uint8_t, 8> data = m_capture->latest ? m_capture->latest->data : std::array<uint8_t, 8>{};
    eBytes payload;
    eByteWriter{payload}.u8(0).u8(static_cast<uint8_t>(length << 4)).bytes(data).u32(m_capture->counter);
    appendBlob(out, captureBlobId, payload);
}

void eUnitCanBus::boot()
{
    m_capture.reset();
    m_timeMs = 0;
    // Has to be cleared along with the clock: a time left from before would exceed m_timeMs, and
    // the unsigned difference in tick would wrap to a huge age and a timeout.
    m_lastSeenMs.clear();
    m_triggerWasSet.clear();
    for (auto& sent : m_sent)
        sent.clear();
}

std::vector<eCanFrame> eUnitCanBus::takeSent(int bus)
{
    // The queue is copied and emptied, so a frame is handed out once; at throws for a bus without
    // a queue.
    auto& sent = m_sent.at(static_cast<size_t>(bus));
    std::vector<eCanFrame> frames(sent.begin(), sent.end());
    sent.clear();
    return frames;
}

std::optional<std::pair<uint32_t, int>> eUnitCanBus::capturing() const
{
    if (!m_capture)
        return std::nullopt;
    return std::pair{m_capture->id, m_capture->bus};
}
