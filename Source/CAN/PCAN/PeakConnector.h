#pragma once

#include "CAN/Connector.h"
#include "CAN/DriverLibrary.h"
#include "CAN/PCAN/PeakApi.h"

// The first PEAK adapter on USB or, failing that, on the network. Its library is loaded at run time.
class PeakConnector : public eConnector
{
public:
    PeakConnector();
    ~PeakConnector() override;

    eOpenResult open() override;
    void close() override;
    size_t maxTransferSize() const override { return largeTransferSize; }
    void flush() override;
    wxString getStatusText() override;
    wxString getName() const override { return m_channel == peakApi::lanChannel ? "PCAN-LAN" : "PCAN-USB"; }

private:
    bool transmit(const eCanFrame& frame, eWrite operation) override;
    eReceive receive(eCanFrame& frame, eReadResult& progress) override;
    void applySpeed() override;
    void applyListenOnly() override;

    eDriverLibrary m_library{"pcanbasic"};
    decltype(&CAN_Initialize) m_initialize = nullptr;
    decltype(&CAN_Uninitialize) m_uninitialize = nullptr;
    decltype(&CAN_Reset) m_reset = nullptr;
    decltype(&CAN_GetStatus) m_getStatus = nullptr;
    decltype(&CAN_Read) m_read = nullptr;
    decltype(&CAN_Write) m_write = nullptr;
    decltype(&CAN_SetValue) m_setValue = nullptr;
    bool m_loaded = false;
    uint16_t m_channel = peakApi::usbChannel;
};
