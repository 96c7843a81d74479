// Another unit on the bus of the link, such as a gearbox controller: it sends its frames at their periods, whatever
// it hears, and acknowledges the frames of the others. A test or the simulator program sets the bytes it sends.
#pragma once

#include "Simulator/BusNode.h"

#include <cstdint>
#include <optional>

class eSimPeerUnit : public eBusNode
{
public:
    struct eFrame
    {
        eCanFrame frame; // The bytes of each sending, until they are changed.
        int periodMs = 100;
        std::optional<uint64_t> nextMs;
    };

    explicit eSimPeerUnit(uint32_t bitRate = 1'000'000) : m_bitRate{bitRate} {}

    std::vector<eCanFrame> receive(const eCanFrame&) override { return {}; }
    bool isOnBus() const override { return onBus; }
    uint32_t bitRate() const override { return m_bitRate; }

    // Sends the frame every period from now on; a frame of the same id is replaced.
    void send(const eCanFrame& frame, int periodMs);
    // The frames due by that time, by the simulator's clock in milliseconds.
    std::vector<eCanFrame> dueFrames(uint64_t nowMs);

    bool onBus = true;

private:
    uint32_t m_bitRate;
    std::vector<eFrame> m_frames;
};
