#include "SmallDevice/CommunicationPort.h"

#include "Core/Communication.h"

bool eTSCommunicationPort::write(const eCanFrame& frame)
{
    return m_comm.sendDataID_N(frame, true);
}

std::optional<eCanFrame> eTSCommunicationPort::read(int timeoutMs, uint16_t& errors)
{
    eCanFrame frame;
    const eReadResult result = m_comm.readFrames({&frame, 1}, true, timeoutMs);
    if (result.busError)
        errors |= busErrorBit;
    if (!result)
        return std::nullopt;
    return frame;
}

void eTSCommunicationPort::setAcceptanceRange(uint32_t lowest, uint32_t highest)
{
    m_comm.setAcceptanceRange(lowest, highest);
}

void eTSCommunicationPort::setBitRate(int bitRateIndex)
{
    m_comm.setBitRateAllAdapters(static_cast<unsigned>(bitRateIndex));
}
