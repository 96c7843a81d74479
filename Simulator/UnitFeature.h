#pragma once

#include "Protocol/ItemCodes.h"
#include "Protocol/LinkFrames.h"
#include "Simulator/UnitDescription.h"

#include <functional>
#include <memory>

class eUnitMemory;

// What the client asked with 0x9D: one blob of this kind in each log frame.
struct eBlobStreamRequest
{
    uint8_t kind = 0;
    uint32_t parameter = 0;
};

// One job of the simulated firmware. The unit offers each item and buffer request to its features in turn.
class eUnitFeature
{
public:
    virtual ~eUnitFeature() = default;

    // Nothing for an item that is another feature's; false refuses the packet, and so does reading past the payload.
    virtual std::optional<bool> applyItem(eItem /*item*/, eByteReader& /*payload*/) { return std::nullopt; }

    // Every feature hears each 0x9D (the request) and 0x9E (nothing): a new request replaces the one before.
    virtual void streamBlobs(const std::optional<eBlobStreamRequest>& /*request*/) {}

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

// Appends a blob to a log frame's custom data: its opening byte (kind of custom item 1, length of the kind and the
// payload), the kind, the payload of at most 30 bytes.
void appendBlob(eByteWriter& out, uint8_t kind, eByteSpan payload);

// For `readBuffer`.
bool copyRange(eByteSpan buffer, size_t offset, eMutableByteSpan bytes);
