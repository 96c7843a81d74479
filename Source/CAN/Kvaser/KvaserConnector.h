#pragma once

#include "CAN/Connector.h"

// Channel 0 of a Kvaser adapter, opened for this program alone.
class KvaserConnector : public eConnector
{
public:
    ~KvaserConnector() override;

    eOpenResult open() override;
    void close() override;
    size_t maxTransferSize() const override { return 256; }
    void flush() override;
    wxString getStatusText() override;
    wxString getName() const override { return "Kvaser"; }
    void setAcceptanceRange(uint32_t lo, uint32_t hi) override;

private:
    bool transmit(const eCanFrame& frame, eWrite operation) override;
    eReceive receive(eCanFrame& frame, eReadResult& progress) override;
    void applySpeed() override;
    void applyListenOnly() override;

    int setBusParameters();
    int setOutputControl();

    int m_handle = -1;
    bool m_error = false; // Since the status text was last asked for.
};

const char* kvaserStatusName(int status);
