#pragma once

#include "Simulator/UnitFeature.h"

#include <array>

// The unit's variable valve timing on four camshafts, with what the client's override 0xB8 asks of it: mode 0 gives
// the control back, 1 holds a duty cycle, 17 ramps the duty cycle from a start and back to find the camshaft's
// range and the duty that holds it still, 6 runs the camshaft under relay feedback around a target, 9 makes a duty
// step towards a target. The camshaft moves with the duty cycle's distance from the one that holds it still, between
// its two stops. The unit streams one camshaft while the client asks for blob kind 3 with its number as parameter.
class eUnitVvt : public eUnitFeature
{
public:
    static constexpr uint8_t blobKind = 3;
    static constexpr size_t camshafts = 4;

    enum class eMode : uint8_t
    {
        Released = 0,
        DutyCycle = 1,
        Relay = 6,
        Step = 9,
        Ramp = 17,
    };

    // The actuator of every camshaft; positions in 0.1 °ADV, duty cycles in 0.1 %.
    int16_t retardedStop = 100;
    int16_t advancedStop = 500;
    int16_t holdingDuty = 400;
    // What relay feedback and a duty step show on this engine: period in ms and amplitude in 0.1 °; dead time in
    // 0.5 ms and time constant in ms.
    uint16_t relayPeriod = 500;
    uint16_t relayAmplitude = 50;
    uint16_t stepDeadTime = 100;
    uint16_t stepTimeConstant = 200;
    // How far the ramp goes above its start, and how many ticks of 2 ms it takes each way.
    int16_t rampSpan = 600;
    int rampTicks = 500;

    uint16_t engineSpeed = 3000;
    // Bit 7 set: the control is not active; as a signed byte the reason.
    uint8_t status = 0;

    struct eCamshaft
    {
        eMode mode = eMode::Released;
        int16_t value1 = 0;
        int16_t value2 = 0;
        int ticksInMode = 0;
        double position = 300;
        int16_t dutyCycle = 400;
        // Results, 0 until there is one.
        int16_t positionAtLowDuty = 0;
        int16_t positionAtHighDuty = 0;
        uint16_t steadyStateDuty = 0;
        uint16_t measuredPeriod = 0;
        uint16_t measuredAmplitude = 0;
        uint16_t measuredDeadTime = 0;
        uint16_t measuredTimeConstant = 0;
    };
    const eCamshaft& camshaft(size_t index) const { return m_camshafts.at(index); }
    std::optional<size_t> streamedCamshaft() const { return m_streamed; }

    std::optional<bool> applyItem(eItem item, eByteReader& payload) override;
    void streamBlobs(const std::optional<eBlobStreamRequest>& request) override;
    void tick(eChannelValues& values) override;
    void appendCustomData(eByteWriter& out) override;
    void boot() override;

private:
    void move(eCamshaft& camshaft) const;
    void ramp(eCamshaft& camshaft) const;
    void relay(eCamshaft& camshaft) const;
    void step(eCamshaft& camshaft) const;

    std::array<eCamshaft, camshafts> m_camshafts{};
    std::optional<size_t> m_streamed;
};
