#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

// One frame on a CAN bus.
struct eCanFrame
{
    static constexpr size_t maxLength = 8;
    static constexpr uint32_t idMask = 0x1FFFFFFF;
    static constexpr uint32_t extendedFlag = 0x20000000;

    // A data frame that carries the first eight of `bytes` at most.
    static eCanFrame withData(uint32_t id, std::span<const uint8_t> bytes)
    {
        eCanFrame frame{.id = id, .dlc = static_cast<uint8_t>(std::min(bytes.size(), maxLength))};
        std::copy_n(bytes.begin(), frame.dlc, frame.data.begin());
        return frame;
    }

    uint32_t plainId() const { return id & idMask; }
    bool isExtended() const { return (id & extendedFlag) != 0; }
    bool operator==(const eCanFrame&) const = default;

    uint32_t id = 0; // The identifier, with `extendedFlag` when it has 29 bits.
    uint8_t dlc = 0;
    bool remote = false;
    std::array<uint8_t, maxLength> data{}; // Zero beyond `dlc`.
    uint64_t timestampUs = 0;              // Of a received frame, by the adapter's clock.
};
