#include "CAN/Connector.h"

#include "Platform/Clock.h"

#include <wx/utils.h>

bool eConnector::writeBuffer(uint32_t id, eByteSpan bytes, bool restOnNextId)
{
    const uint32_t restId = restOnNextId ? id + 1 : id;
    size_t sent = 0;
    do
    {
        if (!transmit(eCanFrame::withData(sent == 0 ? id : restId, bytes.subspan(sent)), eWrite::Buffer))
            return false;
        sent += eCanFrame::maxLength;
    } while (sent < bytes.size());
    return true;
}

bool eConnector::writeCommand(uint8_t command)
{
    const uint8_t bytes[] = {command, 0, 0, 0};
    return transmit(eCanFrame::withData(commandId, bytes), eWrite::Command);
}

bool eConnector::writeDataN(const eCanFrame& frame)
{
    return transmit(frame, eWrite::DataN);
}

eReadResult eConnector::read(std::span<eCanFrame> frames, bool anyDlc, int timeoutMs)
{
    eReadResult result;
    uint64_t waitingSince = getPerfCounter();
    while (result.count < frames.size())
    {
        eCanFrame frame;
        const eReceive got = receive(frame, result);
        if (got == eReceive::Frame && frame.plainId() >= m_acceptLo && frame.plainId() <= m_acceptHi &&
            (anyDlc || frame.dlc == eCanFrame::maxLength))
        {
            frames[result.count++] = frame;
            waitingSince = getPerfCounter();
        }
        else if (getElapsedSeconds(waitingSince) * 1000 >= timeoutMs)
            return result;
        else if (got == eReceive::Nothing)
            wxMilliSleep(1);
    }
    result.complete = true;
    return result;
}

void eConnector::setAcceptanceRange(uint32_t lo, uint32_t hi)
{
    m_acceptLo = lo;
    m_acceptHi = hi;
}

void eConnector::setSpeed(unsigned bitRateIndex)
{
    m_bitRateIndex = bitRateIndex < bitRateCount ? bitRateIndex : 0;
    if (m_open)
        applySpeed();
}

void eConnector::setListenOnly(bool on)
{
    m_listenOnly = on;
    if (m_open)
        applyListenOnly();
}

const char* eConnector::operationName(eWrite operation)
{
    return operation == eWrite::Buffer ? "writeBuffer" : operation == eWrite::Command ? "writeCommand" : "writeDataN";
}
