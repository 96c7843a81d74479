#include "CAN/PCAN/PeakConnector.h"

#include "Common/Trace.h"

#include <wx/utils.h>

namespace
{
constexpr int fullQueueTimeoutMs = 2000;

// The worst first.
constexpr std::pair<uint32_t, const char*> statusNames[] = {
    {peakStatus::notInitialized, "not initialized"},
    {peakStatus::noDriver, "no driver"},
    {peakStatus::noHardware, "no hardware"},
    {peakStatus::busOff, "busoff"},
    {peakStatus::busPassive, "passive"},
    {peakStatus::busHeavy, "heavy"},
    {peakStatus::busLight, "light"},
    {peakStatus::transmitFull | peakStatus::transmitQueueFull, "transmit queue full"},
};

constexpr uint32_t busErrors =
    peakStatus::busOff | peakStatus::busPassive | peakStatus::busHeavy | peakStatus::busLight;

const char* statusName(uint32_t status)
{
    for (const auto& [bits, name] : statusNames)
        if (status & bits)
            return name;
    return status == peakStatus::ok ? "OK" : "Error";
}

void traceFailure(const char* operation, uint32_t status)
{
    debugTrace("pcan.%s, %s (0x%X)\n", operation, statusName(status), status);
}
}

PeakConnector::PeakConnector()
{
    m_loaded = m_library.resolve(m_initialize, "CAN_Initialize") &&
               m_library.resolve(m_uninitialize, "CAN_Uninitialize") && m_library.resolve(m_reset, "CAN_Reset") &&
               m_library.resolve(m_getStatus, "CAN_GetStatus") && m_library.resolve(m_read, "CAN_Read") &&
               m_library.resolve(m_write, "CAN_Write") && m_library.resolve(m_setValue, "CAN_SetValue");
}

PeakConnector::~PeakConnector()
{
    PeakConnector::close();
}

eOpenResult PeakConnector::open()
{
    close();
    if (!m_loaded)
        return eOpenResult::Failed;

    for (const uint16_t channel : {peakApi::usbChannel, peakApi::lanChannel})
    {
        m_channel = channel;
        applyListenOnly();
        const uint32_t status = m_initialize(channel, peakApi::bitTimings[m_bitRateIndex], 0, 0, 0);
        m_open = status == peakStatus::ok;
        if (m_open)
            return eOpenResult::Opened;
        traceFailure("initialize", status);
        if (status & peakStatus::notInitialized)
            return eOpenResult::Busy;
    }
    m_channel = peakApi::usbChannel;
    return eOpenResult::Failed;
}

void PeakConnector::close()
{
    if (std::exchange(m_open, false))
        m_uninitialize(m_channel);
}

// The library takes a bit rate only when it initialises a channel.
void PeakConnector::applySpeed()
{
    open();
}

void PeakConnector::applyListenOnly()
{
    uint32_t value = m_listenOnly;
    m_setValue(m_channel, peakApi::listenOnlyParameter, &value, sizeof value);
}

bool PeakConnector::transmit(const eCanFrame& frame, eWrite operation)
{
    const int type = (frame.remote ? peakApi::remoteMessage : 0) | (frame.isExtended() ? peakApi::extendedMessage : 0);
    ePeakMessage message{frame.plainId(), static_cast<uint8_t>(type), frame.dlc, {}};
    std::ranges::copy(frame.data, message.data);

    uint32_t status = m_open ? m_write(m_channel, &message) : peakStatus::notInitialized;
    for (int waited = 0; status == peakStatus::transmitQueueFull && waited < fullQueueTimeoutMs; ++waited)
    {
        wxMilliSleep(1);
        status = m_write(m_channel, &message);
    }
    if (status != peakStatus::ok)
        traceFailure(operationName(operation), status);
    return status == peakStatus::ok;
}

eConnector::eReceive PeakConnector::receive(eCanFrame& frame, eReadResult& progress)
{
    ePeakMessage message{};
    ePeakTimestamp time{};
    const uint32_t status = m_open ? m_read(m_channel, &message, &time) : peakStatus::notInitialized;
    if ((status & busErrors) || (message.type & (peakApi::errorMessage | peakApi::statusMessage)))
    {
        progress.busError = true;
        return status & peakStatus::receiveEmpty ? eReceive::Nothing : eReceive::Report;
    }
    if (status != peakStatus::ok)
        return eReceive::Nothing;

    const uint32_t id = message.id | (message.type & peakApi::extendedMessage ? eCanFrame::extendedFlag : 0);
    frame = eCanFrame::withData(id, {message.data, std::min<size_t>(message.length, sizeof message.data)});
    frame.remote = (message.type & peakApi::remoteMessage) != 0;
    frame.timestampUs = (uint64_t{time.millisecondWraps} << 32 | time.milliseconds) * 1000 + time.microseconds;
    return eReceive::Frame;
}

void PeakConnector::flush()
{
    if (m_open)
        m_reset(m_channel);
    wxMilliSleep(1);
}

wxString PeakConnector::getStatusText()
{
    return statusName(m_open ? m_getStatus(m_channel) : peakStatus::notInitialized);
}
