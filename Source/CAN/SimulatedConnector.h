#pragma once

#include "CAN/Connector.h"

// An adapter on a bus where nobody else is: it takes every frame and receives none. The probe never chooses it.
class SimulatedConnector : public eConnector
{
public:
    eOpenResult open() override
    {
        m_open = true;
        return eOpenResult::Opened;
    }
    void close() override { m_open = false; }
    size_t maxTransferSize() const override { return largeTransferSize; }
    void flush() override {}
    wxString getStatusText() override { return "OK"; }
    wxString getName() const override { return "Simulated"; }

private:
    bool transmit(const eCanFrame&, eWrite) override { return m_open; }
    eReceive receive(eCanFrame&, eReadResult&) override { return eReceive::Nothing; }
    void applySpeed() override {}
    void applyListenOnly() override {}
};
