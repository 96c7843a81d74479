// Puts a new firmware into a small device: checks a loaded file against the device's name and type, sends the
// verification block to the running firmware, and programs the pages into the bootloader.
#pragma once

#include "SmallDevice/Transport.h"

#include "Core/Firmware/FirmwareUpgraderBase.h"

#include <functional>

class eTSDevice;
class eIProgress;
class eTSDescriptor;

// Type code of a kind name in the table of device kinds; 0xFF when the name is not there.
uint8_t typeCodeOfKind(const wxString& kindName);

// What a firmware file is checked against for this device: the running firmware's descriptor gives the
// architecture.
eFirmwareTarget smallDeviceTarget(const eTSDevice& device, const eTSDescriptor& descriptor);

class eFirmwareUpgraderTarsel : public eFirmwareUpgraderBase
{
public:
    static constexpr size_t minPageSize = 8;
    static constexpr size_t maxPageSize = 32768;
    static constexpr size_t maxPages = 65535; // The page index is sent as 16 bits.
    static constexpr int startSteps = 20;     // One second for the device to start its new firmware.
    static constexpr int startStepMs = 50;

    explicit eFirmwareUpgraderTarsel(eISmallDeviceClock& clock) : m_clock(clock) {}

    bool checkCompatibility(wxString& message, const eFirmwareTarget& target) const override;
    bool sendVerificationBlock(size_t size, eTSTransport& transport, wxString& message);
    // Shows its progress through the prompter.
    bool programFirmware(size_t pageSize, eTSTransport& transport, wxString& message);

    // What the progress of the programming says.
    static const wxString programmingText;
    // The pages of `pageSize` that the payload fills; false with the reason when the device cannot take them.
    bool preparePages(size_t pageSize, wxString& message);
    // The steps of the progress of the prepared pages: one a page, and the start of the new firmware.
    int programmingSteps() const;
    // Programs the prepared pages and waits for the new firmware to start, telling `report` each step. It may run
    // on a thread of its own: it shows nothing.
    bool programPages(eTSTransport& transport, wxString& message, const std::function<void(int)>& report);

private:
    void progremTextFlash(bool& ok, int& position, const std::function<void(int)>& report, eTSTransport& transport,
                          wxString& message);

    eISmallDeviceClock& m_clock;
    eBytes m_pages;
    size_t m_pageSize = 0;
};
