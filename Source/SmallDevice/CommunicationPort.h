// The small-device port over the communication object's current adapter. The mode holds the adapter lock while it
// runs; no other thread exchanges frames then.
#pragma once

#include "SmallDevice/Port.h"

class eCommunication;

class eTSCommunicationPort final : public eISmallDevicePort
{
public:
    explicit eTSCommunicationPort(eCommunication& comm) : m_comm(comm) {}

    bool write(const eCanFrame& frame) override;
    std::optional<eCanFrame> read(int timeoutMs, uint16_t& errors) override;
    void setAcceptanceRange(uint32_t lowest, uint32_t highest) override;
    void setBitRate(int bitRateIndex) override;

    static constexpr uint16_t busErrorBit = 1;

private:
    eCommunication& m_comm;
};
