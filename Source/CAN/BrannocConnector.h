#pragma once

#include "CAN/BrannocDriver.h"
#include "CAN/Connector.h"

// The maker's own adapter. Opening it also offers the driver's download and keeps the adapter's software up to date.
class BrannocConnector : public eConnector
{
public:
    static constexpr uint16_t usbVendor = 0x0483;
    static constexpr uint16_t usbProduct = 0x5740;

    explicit BrannocConnector(eBrannocDriver driver = eBrannocDriver::load());
    ~BrannocConnector() override;

    eOpenResult open() override;
    void close() override;
    size_t maxTransferSize() const override { return largeTransferSize; }
    bool writeBuffer(uint32_t id, eByteSpan bytes, bool restOnNextId) override;
    void flush() override;
    wxString getStatusText() override;
    wxString getName() const override { return "Brannoc"; }

    void closeUnlessUpdating();
    void reopenUnlessUpdating();

    void setCanbusListener(eICanbusListener* listener) { m_listener = listener; }

private:
    bool transmit(const eCanFrame& frame, eWrite operation) override;
    eReceive receive(eCanFrame& frame, eReadResult& progress) override;
    void applySpeed() override;
    void applyListenOnly() override;

    int initialize();
    eOpenResult initializeOrExplain();
    bool keepSoftwareUpToDate();
    int updateSoftware();

    eBrannocDriver m_driver;
    eICanbusListener* m_listener = nullptr;
    bool m_updating = false;
    bool m_firstOpen = true;
    uint16_t m_busStatus = 0;
    bool m_adapterGone = false; // The driver's last read or write found no adapter behind it.
    uint32_t m_lastTimestamp = 0;
    uint32_t m_timestampWraps = 0;
};
