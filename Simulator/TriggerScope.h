#pragma once

#include "Protocol/ScopeLayout.h"
#include "Simulator/UnitFeature.h"

// The unit's trigger scope, on a four-cylinder engine with a 60-2 crank wheel and four camshafts. A capture keeps the
// speed, ignition angle and injection time that the engine had when it began, and advances each time the client asks
// for its status.
class eTriggerScope : public eUnitFeature
{
public:
    eTriggerScope(const eUnitDescription& description, std::function<eIdentityBlock()> identity);

    std::optional<bool> applyItem(eItem item, eByteReader& payload) override;
    bool readBuffer(uint8_t buffer, size_t offset, eMutableByteSpan bytes) override;
    void tick(eChannelValues& values) override;
    void boot() override { m_running = false; }

    // In crank degrees after tooth 0: the secondary trigger, then the intake and the exhaust camshafts.
    std::array<std::vector<double>, 5> camTeeth{{{75}, {87, 267, 447, 627}, {123, 303, 483}, {165, 525}, {249}}};

private:
    // Something that happens once a cycle.
    struct eMark
    {
        double angle;
        double width; // In degrees.
        uint32_t flags0;
        uint32_t flags1;
    };

    struct eMeasured
    {
        const eUnitDescription::eChannel* channel;
        double value;
    };

    void start(eScopeMode mode);
    eBytes makeHeader() const;
    void markTeeth();
    void markEvent(eScopeEventKind kind, int index, double from, double to);
    double ticksAt(double angle) const;
    void recordSample();
    eFrameBytes advance();

    std::function<eIdentityBlock()> m_identity;
    eMeasured m_rpm;
    eMeasured m_ignitionAngle;
    eMeasured m_injectionMs;

    eScopeMode m_mode = eScopeMode::Single;
    bool m_running = false;
    double m_degreesPerMs = 1;
    std::vector<eMark> m_marks; // By angle.
    size_t m_nextMark = 0;      // Counts on through the cycles.
    double m_lastToothTicks = 0;
    size_t m_recorded = 0;
    eBytes m_buffer;
};
