#include "SmallDevice/Session.h"

#include "Common/ScopeExit.h"
#include "Core/Communication.h"

#include <utility>

bool eTSCommunicationAdapter::connect()
{
    return m_comm.connectOnStartup(true) || m_comm.isAdapterOpen();
}

void eTSCommunicationAdapter::setListenOnly(bool on)
{
    m_comm.setListenOnlyAllAdapters(on);
}

wxString eTSCommunicationAdapter::statusText()
{
    return m_comm.getAdapterStatusText();
}

void eTSCommunicationAdapter::flush()
{
    m_comm.flushAdapter(true);
}

void eTSCommunicationAdapter::recoverIfLost()
{
    if (m_comm.isAdapterLost())
        m_comm.promptAdapterLost();
}

eTSDeviceSession::eTSDeviceSession(eISmallDevicePort& port, eITSAdapter& adapter, eISmallDeviceClock& clock,
                                   eSettingsStore& store, std::function<uint64_t()> microseconds)
    : eTSSessionState(port, adapter, clock),
      trace(
          // Offline nothing goes to the bus, whatever adapter is open.
          store, [this](const eCanFrame& frame) { return !rate.offline && this->port.write(frame); },
          std::move(microseconds))
{
}

eTSDeviceSession::eTickResult eTSDeviceSession::tick()
{
    eTickResult result;
    // The exchange's thread has the bus; what is due goes at the next tick after it.
    if (rate.offline || exchanging())
        return result;
    result.transmitChanged = trace.transmitList.tick();
    if (tickBusy)
        return result;
    tickBusy = true;
    const eScopeExit done{[this] { tickBusy = false; }};

    if (!pendingMessage.empty())
        smallDeviceMessage(std::exchange(pendingMessage, {}), wxOK | wxICON_WARNING);
    adapter.recoverIfLost();

    const bool hasDevice = currentDevice() != nullptr;
    result.receivedChanged = trace.frames.age();
    uint16_t errors = 0;
    while (const std::optional<eCanFrame> frame = port.read(0, errors))
    {
        trace.recordReceived(*frame);
        result.receivedChanged = true;
        if (hasDevice)
            channels.decodeStreamFrame(streamState, *frame);
    }
    result.channelsChanged = channels.takeChanged();
    if (channels.takeArrayNotice())
        smallDeviceMessage(eTSChannelList::arraysNotSupported, wxOK);

    const wxString status = "Status: " + adapter.statusText();
    if (status != m_status)
        result.status = m_status = status;
    return result;
}
