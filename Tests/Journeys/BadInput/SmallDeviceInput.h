// What the damaged input of the small-device mode is made of and judged by.
#pragma once

#include "Mutator.h"
#include "SmallDevice/Device.h"
#include "SmallDevices/SmallDeviceBus.h"

#include <map>
#include <string>

// What the device window shows of a device, and what a save would store.
std::string deviceState(const eTSDevice& device);

// A project file is a zip of named entries.
using eEntries = std::map<std::string, eBytes>;
eEntries unzipped(const wxString& path);
void zip(const wxString& path, const eEntries& entries);

// Damages a project as a disk or a transfer does: its entries, now and then one lost, and now and then the whole zip.
void damageProject(eMutator& mutator, eEntries entries, const wxString& path);

// Passes the devices' replies on, damaged as the mutator likes.
class eDamagingPort final : public eISmallDevicePort
{
public:
    explicit eDamagingPort(eSmallDeviceTestBus& bus) : m_bus(bus) {}

    bool write(const eCanFrame& frame) override { return m_bus.write(frame); }
    std::optional<eCanFrame> read(int timeoutMs, uint16_t& errors) override;
    void setAcceptanceRange(uint32_t lowest, uint32_t highest) override { m_bus.setAcceptanceRange(lowest, highest); }
    void setBitRate(int bitRateIndex) override { m_bus.setBitRate(bitRateIndex); }

    eMutator* mutator = nullptr;
    size_t damageOneIn = 20;

private:
    eSmallDeviceTestBus& m_bus;
};
