#pragma once

#include "Simulator/UnitFeature.h"

#include <optional>

// The unit's output test: item 0xB9 (which the stored commands acknowledge) drives one output, or a group, for a number
// of pulses or sequences, or holds a switched output at a level until it is stopped. While the client asks for blobs of
// kind 4, each log frame carries the test's progress.
class eUnitOutputTest : public eUnitFeature
{
public:
    // The blob's bytes as the unit sends them: tag, status, mode, active, index, count, sub-index, sub-count.
    using eProgress = std::array<uint8_t, 8>;

    explicit eUnitOutputTest(const eUnitDescription& description);

    std::optional<bool> applyItem(eItem item, eByteReader& payload) override;
    void streamBlobs(const std::optional<eBlobStreamRequest>& request) override;
    void beginFrame(const eUnitMemory& memory) override;
    void tick(eChannelValues& values) override;
    void appendCustomData(eByteWriter& out) override;
    void boot() override;

    eProgress progress() const;
    bool isStreaming() const { return m_streaming; }
    // The output being driven and whether it is on; nothing while no test runs.
    std::optional<std::pair<uint8_t, bool>> drivenOutput() const;

private:
    struct eTest
    {
        uint8_t mode = 0;
        uint8_t output = 0;
        uint8_t count = 0;
        uint16_t onMs = 0;
        uint16_t offMs = 0;
        uint16_t delayMs = 0;
        uint8_t outputsInGroup = 1;
        uint32_t elapsedMs = 0;
    };

    bool mayTest(uint8_t output) const;
    void start(const eTest& test);

    const eUnitDescription& m_description;
    std::array<bool, 128> m_used{};
    uint8_t m_cylinders = 4;
    std::optional<eTest> m_test;
    bool m_streaming = false;
};
