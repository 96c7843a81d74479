/*
 * Runs the client's output tests in simulated time and reports their progress. `applyItem` reads a
 * request and starts the test unless the configuration uses the same wires; `tick` ends it when
 * its pulses are done, and `progress` and `drivenOutput` derive their answers from the elapsed
 * time. The outputs in use and the number of cylinders come from the latest `beginFrame`, so a
 * request is judged by that frame.
 */
#include "Simulator/UnitOutputTest.h"

#include "Simulator/LogEncoder.h"
#include "Simulator/UnitMemory.h"

namespace
{
constexpr int tickMs = logFrameMs / ticksPerLogFrame;
constexpr uint8_t outputTestKind = 4;
constexpr uint8_t switchedMode = 0x10;
constexpr uint8_t sequenceMode = 0x80;
constexpr uint8_t noPositionStatus = 0x10;
constexpr uint8_t firstGroup = 128;
constexpr uint8_t conflictMark = 0x80;
constexpr uint8_t firstHalfA = 43;
constexpr uint8_t firstHalfB = 47;
constexpr uint8_t firstBridge = 51;
constexpr uint8_t bridges = 4;
constexpr uint8_t lastOutput = 54;
constexpr uint8_t lastCoilGroup = 145;
} // namespace

eUnitOutputTest::eUnitOutputTest(const eUnitDescription& description) : m_description{description} {}

std::optional<bool> eUnitOutputTest::applyItem(eItem item, eByteReader& payload)
{
    // The stored commands check and acknowledge the request; this only runs the test.
    if (item != eItem::testOutput)
        return std::nullopt;
    constexpr size_t requestSize = 9;
    // A copy of the reader, so that the bytes are still there for the feature that takes the item.
    eByteReader request = payload;
    if (request.remaining() != requestSize)
        return std::nullopt;
    eTest test;
    test.mode = request.u8();
    test.output = request.u8();
    test.count = request.u8();
    test.onMs = request.u16();
    test.offMs = request.u16();
    test.delayMs = request.u16();
    start(test);
    return std::nullopt;
}

void eUnitOutputTest::streamBlobs(const std::optional<eBlobStreamRequest>& request)
{
    m_streaming = request && request->kind == outputTestKind;
}

void eUnitOutputTest::start(const eTest& test)
{
    // Any well-formed request ends the running test, even one that is then refused.
    m_test.reset();
    // Output 0 is the stop request, and what may not be tested is not started.
    const bool known =
        (test.output > 0 && test.output <= lastOutput) || (test.output >= firstGroup && test.output <= lastCoilGroup);
    if (!known || !mayTest(test.output))
        return;
    const bool switched = (test.mode & switchedMode) != 0 && test.output < firstGroup;
    // A pulsed test needs a count and an on time. The latter also keeps the length of a pulse, by
    // which `progress` and `drivenOutput` divide, from being 0.
    if (!switched && (test.count == 0 || test.onMs == 0))
        return;
    m_test = test;
    m_test->outputsInGroup = test.output >= firstGroup ? m_cylinders : 1;
}

// A whole bridge and its halves are the same wires: the one the configuration uses rules out the other.
bool eUnitOutputTest::mayTest(uint8_t output) const
{
    // Bridge 51 shares its wires with the halves 43 and 47. The other way round, half 48 gives (48
    // - 43) % 4 = 1, which is bridge 52.
    if (output >= firstBridge && output < firstBridge + bridges)
        return !m_used[output - firstBridge + firstHalfA] && !m_used[output - firstBridge + firstHalfB];
    if (output >= firstHalfA && output < firstBridge)
        return !m_used[firstBridge + (output - firstHalfA) % bridges];
    return true;
}

void eUnitOutputTest::beginFrame(const eUnitMemory& memory)
{
    m_used.fill(false);
    for (const eUnitDescription::eVariable& selector : m_description.outputSelectors)
    {
        // The top bit is a mark and not part of the output number: 0x80 | 51 counts as 51.
        if (selector.size == 1 && selector.offset < memory.variables.size())
            m_used[memory.variables[selector.offset] & ~conflictMark] = true;
    }
    const eByteSpan cylinders = memory.variable("engine/cylindersCount");
    // Without a usable number four cylinders are assumed, so that a group has outputs to pulse.
    m_cylinders = cylinders.empty() || cylinders[0] == 0 ? 4 : cylinders[0];
}

void eUnitOutputTest::tick(eChannelValues& /*values*/)
{
    // A switched test has no length: it lasts until the next request or restart.
    if (!m_test || (m_test->mode & switchedMode && m_test->output < firstGroup))
        return;
    m_test->elapsedMs += tickMs;
    const uint32_t pulseMs = m_test->onMs + m_test->offMs;
    // With 2 ms on, 98 ms off, 4 outputs and a delay of 100 ms, a sequence takes 4 * 100 + 100 =
    // 500 ms, so a count of 3 ends after 1500 ms.
    const uint32_t sequenceMs =
        m_test->output >= firstGroup ? pulseMs * m_test->outputsInGroup + m_test->delayMs : pulseMs;
    if (m_test->elapsedMs >= sequenceMs * m_test->count)
        m_test.reset();
}

eUnitOutputTest::eProgress eUnitOutputTest::progress() const
{
    eProgress progress{};
    if (!m_test)
        return progress;
    const eTest& test = *m_test;
    progress[3] = 1;
    if (test.mode & switchedMode && test.output < firstGroup)
    {
        progress[1] = noPositionStatus;
        progress[2] = test.mode;
        return progress;
    }
    const uint32_t pulseMs = test.onMs + test.offMs;
    if (test.output < firstGroup)
    {
        progress[2] = test.mode;
        progress[4] = static_cast<uint8_t>(test.elapsedMs / pulseMs);
        progress[5] = test.count;
        return progress;
    }
    // With pulses of 100 ms, 4 outputs and a delay of 100 ms, 730 ms lies 230 ms into the second
    // sequence: index 1, sub-index 2. At 950 ms the sub-index is 4.
    const uint32_t sequenceMs = pulseMs * test.outputsInGroup + test.delayMs;
    progress[2] = static_cast<uint8_t>(sequenceMode | test.mode);
    progress[4] = static_cast<uint8_t>(test.elapsedMs / sequenceMs);
    progress[5] = test.count;
    // Past the last pulse of a sequence the sub-index equals the sub-count: the delay.
    progress[6] = static_cast<uint8_t>(std::min<uint32_t>(test.elapsedMs % sequenceMs / pulseMs, test.outputsInGroup));
    progress[7] = test.outputsInGroup;
    return progress;
}

std::optional<std::pair<uint8_t, bool>> eUnitOutputTest::drivenOutput() const
{
    if (!m_test)
        return std::nullopt;
    // For a switched test, bit 0x04 of the mode is the state of the output. A pulsed one is on
    // during the first `onMs` of each pulse.
    if (m_test->mode & switchedMode && m_test->output < firstGroup)
        return std::pair{m_test->output, (m_test->mode & 0x04) != 0};
    const uint32_t pulseMs = m_test->onMs + m_test->offMs;
    return std::pair{m_test->output, m_test->elapsedMs % pulseMs < m_test->onMs};
}

void eUnitOutputTest::appendCustomData(eByteWriter& out)
{
    if (!m_streaming)
        return;
    appendBlob(out, outputTestKind, progress());
}

void eUnitOutputTest::boot()
{
    // Neither the test nor the stream request outlives a restart: the client has to ask for both
    // again.
    m_test.reset();
    m_streaming = false;
}
