#pragma once

#include "Simulator/UnitFeature.h"

#include <array>
#include <string>

// The two electronic throttles of the car as the unit drives and measures them: a motor against a return spring that
// holds the flap at its limp position, with friction, and a position sensor with a main and a check signal. The unit
// streams one of them (blob kind 2, parameter 0 or 257) and takes the throttle overrides 0xB7: a duty cycle, a target
// (with the oscillation measured under mode 0x0E), the limp position, or none, when its own controller holds the limp
// position. The position that it reports follows the main signal calibration in its memory.
//
// A throttle whose output is the S65 module (101) is that module over CAN: its position comes from the module, not
// from the main signal, limp lies near closed, and the test sets its status bits.
class eUnitThrottle : public eUnitFeature
{
public:
    static constexpr uint32_t secondThrottleParameter = 257;

    // The mechanics and the sensor of one throttle. Positions are fractions of the travel, 0 closed, 1 open; duty in %.
    struct eMechanics
    {
        double limp = 0.2;
        double springAtLimp = 15;        // The duty that holds the flap just off limp, either way.
        double springOpen = 40;          // ... fully open.
        double springClosed = 35;        // ... fully closed (pushing it shut).
        double friction = 5;             // Half the band of duty in which the flap does not move.
        double travelPerFrame = 0.1;     // The fastest the flap moves in one log frame of 40 ms.
        bool motorWiredReversed = false; // Positive duty closes it unless invertMotor is set.
        double mainClosedVolts = 0.5;
        double mainOpenVolts = 4.5;
        double checkClosedVolts = 4.5;
        double checkOpenVolts = 1.5;
        bool stuck = false; // The flap does not move at all.
        // What the unit measures under mode 0x0E: ticks of 2 ms and raw amplitude.
        uint16_t oscillationPeriod = 250;
        uint16_t oscillationAmplitude = 100;
    };

    eUnitThrottle();

    std::array<eMechanics, 2> mechanics;
    bool engineRunning = false;
    uint16_t s65Status = 0; // Bits 0-2 the first throttle's module, 3-5 the second's.
    static constexpr double s65Limp = 0.02;

    double position(int throttle) const { return m_state[throttle].position; }
    // Mode, value A, value B of the override in force; mode 0 for none.
    struct eOverride
    {
        uint8_t mode = 0;
        uint16_t a = 0;
        uint16_t b = 0;
    };
    const eOverride& override(int throttle) const { return m_state[throttle].override; }
    // The throttle streamed, if any.
    std::optional<int> streamed() const { return m_streamed; }

    std::optional<bool> applyItem(eItem item, eByteReader& payload) override;
    void streamBlobs(const std::optional<eBlobStreamRequest>& request) override;
    void beginFrame(const eUnitMemory& memory) override;
    void appendCustomData(eByteWriter& out) override;
    void boot() override;

private:
    struct eSettings
    {
        int output = 0;
        bool invertMotor = false;
        int main0Counts = 0;
        int main100Counts = 0;
    };
    struct eState
    {
        double position = 0.2;
        eOverride override;
        int framesInMode = 0;
    };

    void move(int throttle);
    double dutyTowards(int throttle) const;
    bool isS65(int throttle) const { return (m_settings[throttle].output & 0xFF) == 101; }
    uint16_t reportedPosition(int throttle, uint16_t mainCounts) const;

    std::array<eSettings, 2> m_settings{};
    std::array<eState, 2> m_state{};
    std::optional<int> m_streamed;
};
