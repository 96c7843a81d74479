#pragma once

#include "Common/CanFrame.h"

#include <vector>

// A device on the virtual bus.
class eBusNode
{
public:
    virtual ~eBusNode() = default;

    // Returns what the node sends in answer.
    virtual std::vector<eCanFrame> receive(const eCanFrame& frame) = 0;

    // A node that is off the bus hears nothing, and acknowledges nothing.
    virtual bool isOnBus() const = 0;
    virtual uint32_t bitRate() const = 0;
};
