#pragma once

#include "Protocol/ItemCodes.h"
#include "Protocol/LinkFrames.h"
#include "Simulator/UnitDescription.h"

#include <functional>
#include <memory>

class eUnitMemory;

// One job of the simulated firmware. The unit offers each item and buffer request to its features in turn.
class eUnitFeature
{
public:
    virtual ~eUnitFeature() = default;

    // Nothing for an item that is another feature's; false refuses the packet, and so does reading past the payload.
    virtual std::optional<bool> applyItem(eItem /*item*/, eByteReader& /*payload*/) { return std::nullopt; }

    // Fills `bytes`. False for a buffer that is another feature's, or a range outside it.
    virtual bool readBuffer(uint8_t /*buffer*/, size_t /*offset*/, eMutableByteSpan /*bytes*/) { return false; }

    // A log frame is made by one `beginFrame`, twenty ticks of 2 ms and one `appendCustomData`. The memory does not
    // change in between.
    virtual void beginFrame(const eUnitMemory& /*memory*/) {}
    virtual void tick(eChannelValues& /*values*/) {}
    // Then, in the same tick, what the firmware computes from the channels that were measured (or driven by a test).
    virtual void compute(eChannelValues& /*values*/) {}
    virtual void appendCustomData(eByteWriter& /*out*/) {}

    // The unit has restarted.
    virtual void boot() {}
};

// The features of a unit, in the order in which they are asked.
std::vector<std::unique_ptr<eUnitFeature>> makeUnitFeatures(const eUnitDescription& description,
                                                            std::function<eIdentityBlock()> identity);

// For `readBuffer`.
bool copyRange(eByteSpan buffer, size_t offset, eMutableByteSpan bytes);
