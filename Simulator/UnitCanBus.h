#pragma once

#include "Common/CanFrame.h"
#include "Simulator/UnitCanFrames.h"
#include "Simulator/UnitFeature.h"

#include <deque>
#include <functional>
#include <map>

// The unit's two CAN buses as its firmware sees them: what other units send it (a script stands in for them), the
// capture of one of those frames for the client, and the frames that the unit sends itself. CAN1 is the bus of the
// link; what the unit sends there goes out on the virtual bus.
class eUnitCanBus : public eUnitFeature
{
public:
    // A frame of the script: its id (with eCanFrame::extendedFlag), its bus, its period and its bytes at the n-th
    // sending.
    struct eScriptedFrame
    {
        uint32_t id;
        int bus;
        int periodMs;
        std::function<eCanFrame(uint32_t n)> make;
    };

    static constexpr uint32_t rampId = 0x100;                                    // CAN1, 25 Hz
    static constexpr uint32_t extendedId = 0x18FF0010 | eCanFrame::extendedFlag; // CAN1, 10 Hz
    static constexpr uint32_t multiplexedId = 0x200;                             // CAN2, 50 Hz, mux in byte 0
    static constexpr uint32_t silentId = 0x300;                                  // never sent
    // The value that the frame 0x100 carries big-endian in bytes 0 and 1 at its n-th sending: a ramp of 0 to 990.
    static uint16_t rampValue(uint32_t n) { return static_cast<uint16_t>(n * 10 % 1000); }

    explicit eUnitCanBus(const eUnitDescription& description);

    void streamBlobs(const std::optional<eBlobStreamRequest>& request) override;
    // Takes the received and transmitted frames from the unit's own uberBuffer, as the client wrote it.
    void beginFrame(const eUnitMemory& memory) override;
    void tick(eChannelValues& values) override;
    void appendCustomData(eByteWriter& out) override;
    void boot() override;

    // A frame that another unit sends on a bus now: captured when it is the one asked for, and decoded into the
    // channels of the received frame elements that name it.
    void receive(int bus, const eCanFrame& frame, eChannelValues& values);

    // What the unit sent since the last call: on CAN1 to go on the virtual bus, on CAN2 to be looked at.
    std::vector<eCanFrame> takeSent(int bus);

    // The frame being captured: its id (bit 29 for extended) and bus; nothing when no capture runs.
    std::optional<std::pair<uint32_t, int>> capturing() const;

    std::vector<eScriptedFrame> script;
    // The user's frames, as the unit read them from its configuration.
    std::vector<eUnitReceiveFrame> receiveFrames;
    std::vector<eUnitTransmitFrame> transmitFrames;

private:
    const eUnitDescription& m_description;

    struct eCapture
    {
        uint32_t id;
        int bus;
        std::optional<eCanFrame> latest;
        uint32_t counter = 0;
    };

    uint64_t m_timeMs = 0;
    std::optional<eCapture> m_capture;
    std::array<std::deque<eCanFrame>, 2> m_sent;
    std::map<std::pair<uint32_t, int>, uint64_t> m_lastSeenMs; // By id and bus.
    // Whether the trigger of each triggered transmit frame was non-zero at the last tick, by id and bus.
    std::map<std::pair<uint32_t, int>, bool> m_triggerWasSet;
};
