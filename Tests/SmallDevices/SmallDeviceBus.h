// A bus with simulated small devices on it, reached through the mode's port, and a clock that only counts.
#pragma once

#include "SmallDevice/Port.h"
#include "SmallDevice/Transport.h"

#include "Simulator/SmallDeviceDescriptors.h"
#include "Simulator/SmallDeviceUnit.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class eCountingClock final : public eISmallDeviceClock
{
public:
    void sleepMs(int milliseconds) override { now += milliseconds; }
    uint64_t nowMs() override { return now; }
    uint64_t now = 0;
};

class eSmallDeviceTestBus final : public eISmallDevicePort
{
public:
    explicit eSmallDeviceTestBus(eCountingClock& clock) : m_clock(clock) {}

    eSimSmallDevice& add(std::array<uint8_t, 8> address, const eSimDescriptorBuilder& builder)
    {
        return *devices.emplace_back(
            std::make_unique<eSimSmallDevice>(address, builder.build(), simDefaultVariables(builder)));
    }

    bool write(const eCanFrame& frame) override
    {
        if (refuseWrites)
            return false;
        written.push_back(frame);
        if (lineIsDead && lineIsDead())
            return true;
        if (m_nextAnswer)
            m_pending.push_back(*std::exchange(m_nextAnswer, std::nullopt));
        for (auto& device : devices)
            for (const eCanFrame& reply : device->receive(frame))
                if (!dropReply || !dropReply(reply))
                {
                    m_pending.push_back(reply);
                    if (repeatReply && repeatReply(reply))
                        m_pending.push_back(reply);
                }
        for (eBusNode* node : nodes)
            for (const eCanFrame& reply : node->receive(frame))
                m_pending.push_back(reply);
        return true;
    }

    std::optional<eCanFrame> read(int timeoutMs, uint16_t& errors) override
    {
        errors |= errorBits;
        while (!m_pending.empty())
        {
            const eCanFrame frame = m_pending.front();
            m_pending.pop_front();
            if (frame.plainId() >= m_lowest && frame.plainId() <= m_highest)
                return frame;
        }
        m_clock.sleepMs(timeoutMs);
        ++timeouts;
        return std::nullopt;
    }

    void setAcceptanceRange(uint32_t lowest, uint32_t highest) override
    {
        m_lowest = lowest;
        m_highest = highest;
    }

    void setBitRate(int bitRateIndex) override { bitRate = bitRateIndex; }

    std::vector<std::unique_ptr<eSimSmallDevice>> devices;
    std::vector<eBusNode*> nodes; // Others, such as keypads.
    std::vector<eCanFrame> written;
    bool refuseWrites = false;
    // While it says so, frames leave the adapter and reach nobody.
    std::function<bool()> lineIsDead;
    // A device's reply that the adapter never receives.
    std::function<bool(const eCanFrame&)> dropReply;
    // A device's reply that arrives twice.
    std::function<bool(const eCanFrame&)> repeatReply;
    uint16_t errorBits = 0;
    int bitRate = 1;
    int timeouts = 0;
    uint32_t lowest() const { return m_lowest; }
    uint32_t highest() const { return m_highest; }

    // Lets a test put a reply of its own in front of the device's.
    void inject(const eCanFrame& frame) { m_pending.push_front(frame); }
    void dropPending() { m_pending.clear(); }
    // A reply of the test's own that arrives with the answers to the next frame written, in front of them.
    void answerNextWith(const eCanFrame& frame) { m_nextAnswer = frame; }

private:
    eCountingClock& m_clock;
    std::deque<eCanFrame> m_pending;
    std::optional<eCanFrame> m_nextAnswer;
    uint32_t m_lowest = 0;
    uint32_t m_highest = 0xFFFFFFFF;
};

constexpr std::array<uint8_t, 8> firstAddress{0xA0, 0x01, 0x02, 0x00, 0x12, 0x34, 0x56, 0x78};
constexpr std::array<uint8_t, 8> secondAddress{0xA0, 0x1B, 0x00, 0x00, 0x20, 0x74, 0x00, 0x01};
