#pragma once

#include "CAN/UsbInterface.h"

// What all connectors do alike: cutting a buffer into frames, and the loop that reads, filters and waits.
class eConnector : public UsbInterface
{
public:
    bool writeBuffer(uint32_t id, eByteSpan bytes, bool restOnNextId) override;
    bool writeCommand(uint8_t command) override;
    bool writeDataN(const eCanFrame& frame) override;
    eReadResult read(std::span<eCanFrame> frames, bool anyDlc, int timeoutMs) override;
    void setAcceptanceRange(uint32_t lo, uint32_t hi) override;
    void setSpeed(unsigned bitRateIndex) override;
    void setListenOnly(bool on) override;
    bool isOpen() const override { return m_open; }

protected:
    static constexpr size_t largeTransferSize = 61440;

    enum class eWrite
    {
        Buffer,
        Command,
        DataN,
    };

    enum class eReceive
    {
        Frame,
        Report, // Something other than a frame; more may be waiting.
        Nothing,
    };

    static const char* operationName(eWrite operation);

    virtual bool transmit(const eCanFrame& frame, eWrite operation) = 0;

    // `progress` is the read so far. The connector keeps its `busError`.
    virtual eReceive receive(eCanFrame& frame, eReadResult& progress) = 0;

    // Called when the setting changes while the adapter is open.
    virtual void applySpeed() = 0;
    virtual void applyListenOnly() = 0;

    bool m_open = false;
    bool m_listenOnly = false;
    unsigned m_bitRateIndex = 0;
    uint32_t m_acceptLo = 0;
    uint32_t m_acceptHi = UINT32_MAX;
};
