// The unit's live log. A frame is made when it is asked for, so it always follows the request in force.
#include "Simulator/LogEncoder.h"
#include "Simulator/SimulatedUnit.h"

namespace
{
// What a client does not fetch within this time is never made: the engine waits for it.
constexpr uint64_t longestBacklogMs = 60'000;
}

void eSimulatedUnit::driveChannel(uint16_t id, std::function<int32_t(int64_t tick)> value)
{
    m_drivenChannels[id] = std::move(value);
}

bool eSimulatedUnit::isLogFrameDue() const
{
    return m_clock() >= m_frameStartMs + logFrameMs;
}

int eSimulatedUnit::activeProfile() const
{
    const uint16_t reference = eByteReader{memory.variable("logger/customProfileEnableChan")}.u16();
    const auto channel = m_description.channelsByReference.find(reference);
    return channel != m_description.channelsByReference.end() && m_values[channel->second] != 0 ? 1 : 0;
}

std::optional<eBytes> eSimulatedUnit::makeLogFrame()
{
    if (!isLogFrameDue())
        return std::nullopt;
    m_frameStartMs = std::max(m_frameStartMs + logFrameMs, m_clock() - std::min(m_clock(), longestBacklogMs));
    m_values[channelRef::one] = 1;
    auto encoder = eLogEncoder::begin(memory, activeProfile(), m_framesSent);
    if (!encoder)
        return std::nullopt;

    for (const auto& feature : m_features)
        feature->beginFrame(memory);
    for (int tick = 0; tick < ticksPerLogFrame; ++tick)
    {
        for (const auto& feature : m_features)
            feature->tick(m_values);
        const int64_t drivenTick = static_cast<int64_t>(m_framesSent) * ticksPerLogFrame + tick;
        for (const auto& [id, value] : m_drivenChannels)
            m_values[id] = value(drivenTick);
        for (const auto& feature : m_features)
            feature->compute(m_values);
        // What the firmware works out from a driven channel follows it; a driven channel that it works out stays as
        // driven.
        for (const auto& [id, value] : m_drivenChannels)
            m_values[id] = value(drivenTick);
        encoder->addTick(m_values);
    }
    ++m_framesSent;

    eBytes customData;
    eByteWriter out{customData};
    for (const auto& feature : m_features)
        feature->appendCustomData(out);
    return encoder->finish(customData);
}
