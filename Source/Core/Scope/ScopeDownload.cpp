#include "Core/Scope/ScopeDownload.h"

#include "Common/Prompter.h"
#include "Core/BackgroundExchanges.h"
#include "Core/Scope/ScopeData.h"
#include "Core/Transport.h"
#include "Model/DeviceLink.h"
#include "Protocol/PacketBuilder.h"

#include <optional>
#include <thread>

using namespace std::chrono_literals;
using scopeBuffer::ringSamples;

namespace
{
constexpr size_t streamBlockSamples = 128;

// A request's offset has 16 bits.
constexpr size_t addressableSamples = (0x10000 - scopeHeader::size) / eScopeSample::size;

// The progress bar moves one step for this many samples.
constexpr size_t samplesPerStep = 2;

constexpr uint32_t longestFirstDelay = 100 * eScopeSample::ticksPerMs;

size_t targetSamples(eScopeMode mode)
{
    return mode == eScopeMode::Single ? ringSamples : eScopeData::maxSamples;
}

// The first edge is timed from one before the capture, which may be from the last time that the engine ran.
void normaliseFirstSample(eScopeSample& sample)
{
    if (sample.isEvent())
        return;
    const uint32_t delay = std::min(sample.delay(), longestFirstDelay);
    sample = {eScopeSample::pack(std::min(sample.duration(), delay), sample.word0),
              eScopeSample::pack(delay, sample.word1)};
}

// Runs on a thread of its own under the adapter lock, and touches nothing but the transport and what it collects.
class eScopeCollector
{
public:
    eScopeCollector(eScopeMode mode, eExchangeProgress& progress) : m_mode{mode}, m_progress{progress} {}

    bool collect()
    {
        if (!start() || !watchRecording() || !theTransport->sendCommandPacket(eItem::endScope))
            return false;
        if (isSingle() && !fetch(0, std::min(m_position, addressableSamples)))
            return false;
        if (!m_samples.empty())
            normaliseFirstSample(m_samples.front());
        return true;
    }

    // On the GUI thread, once `collect` has succeeded.
    void takeInto(eScopeData& scope) { scope.assign(m_header, std::move(m_samples)); }

private:
    bool isSingle() const { return m_mode == eScopeMode::Single; }
    size_t target() const { return targetSamples(m_mode); }
    size_t awaiting() const { return (m_position - m_samples.size()) % ringSamples; }

    bool start() const
    {
        const uint8_t mode[] = {static_cast<uint8_t>(m_mode)};
        ePacketBuilder packet;
        packet.addItem(eItem::startScope, mode);
        return theTransport->sendPacketNoLock(packet);
    }

    // Until the unit or the user ends it.
    bool watchRecording()
    {
        if (!theTransport->requestBuffer(deviceBuffer::scope, m_header))
            return false;
        for (eFrameBytes status; theTransport->readRecord8(scopeBuffer::statusRecord, status);)
        {
            m_position = loadU16(&status[scopeBuffer::statusPosition]);
            if (!status[scopeBuffer::statusRunning] || !(isSingle() || streamOn()) || !report())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    // False when the stream is complete or broken.
    bool streamOn()
    {
        if (awaiting() >= streamBlockSamples)
            return fetch(m_samples.size() % ringSamples, streamBlockSamples) && m_samples.size() < target();
        std::this_thread::sleep_for(10ms);
        return true;
    }

    bool report() const
    {
        const size_t recorded = isSingle() ? m_position : m_samples.size() + awaiting();
        const wxString text = isSingle() ? wxString::Format("%i samples...", int(m_position))
                                         : wxString::Format("%i / %i samples downloaded, %3i samples awaiting...",
                                                            int(m_samples.size()), int(target()), int(awaiting()));
        return m_progress.report(static_cast<int>(std::min(recorded, target()) / samplesPerStep), text);
    }

    bool fetch(size_t firstSlot, size_t count)
    {
        eBytes bytes(count * eScopeSample::size);
        if (!theTransport->requestBuffer(deviceBuffer::scope, bytes,
                                         scopeHeader::size + firstSlot * eScopeSample::size))
            return false;
        std::ranges::copy(readScopeSamples(bytes), std::back_inserter(m_samples));
        return true;
    }

    const eScopeMode m_mode;
    eExchangeProgress& m_progress;
    eScopeHeader m_header{};
    std::vector<eScopeSample> m_samples;
    size_t m_position = 0; // The slot that the unit writes next.
};
}

bool collectScope(eScopeData& scope, eScopeMode mode)
{
    // Shown from the first request on, so that the user waits behind it while a silent unit is asked again.
    std::optional<eScopeCollector> collector;
    if (!awaitBehindProgress("Collecting scope...", "In progress...",
                             static_cast<int>(targetSamples(mode) / samplesPerStep + 1), true,
                             [&](eExchangeProgress& progress) {
                                 const eAdapterLock lock;
                                 return collector.emplace(mode, progress).collect();
                             }))
        return false;
    collector->takeInto(scope);
    return true;
}
