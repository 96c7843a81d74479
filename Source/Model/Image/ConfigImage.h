// One copy of the device's configuration memory, byte for byte as the device holds it.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace imageLayout
{
constexpr int projectVersion = 0;
constexpr int combinedCRC16 = 2;
constexpr int firstVariable = 4;
constexpr int maxVariableEnd = 25600;

constexpr int logSettings = 25600;
constexpr int logSettingsSize = 16652;
constexpr int logRequest = 25620;
constexpr int logRequestSize = 12504;
constexpr int channelFrequencies = 38124; // Two codes a channel: profile one, profile two.
constexpr int channelFrequenciesSize = 4096;
constexpr int groupFrequencies = 42220;
constexpr int groupFrequenciesSize = 32;

constexpr int uberBuffer = 42252;
constexpr int uberBufferSize = 20480;
constexpr int size = uberBuffer + uberBufferSize;
}

class eConfigImage
{
public:
    uint8_t* data() { return bytes.data(); }
    const uint8_t* data() const { return bytes.data(); }

    auto logSettings() { return std::span{bytes}.subspan<imageLayout::logSettings, imageLayout::logSettingsSize>(); }
    auto logSettings() const
    {
        return std::span{bytes}.subspan<imageLayout::logSettings, imageLayout::logSettingsSize>();
    }
    auto uberBuffer() { return std::span{bytes}.subspan<imageLayout::uberBuffer>(); }
    auto uberBuffer() const { return std::span{bytes}.subspan<imageLayout::uberBuffer>(); }

    // The uberBuffer's bytes up to its run-time regions, and up to the end of all regions; its header is counted.
    int getStaticUberSize() const;
    int getUsedUberSize() const;
    int getTableRegionSize() const;

    alignas(8) std::array<uint8_t, imageLayout::size> bytes{};
};
