#pragma once

#include "Core/ConnectedDevice.h"
#include "Core/LinkStatus.h"

#include <vector>

class eConnectionHostSlot;
class eLinkState;
struct eLinkEvents;

// The units found on the bus, the one that the link works with, and why one that answers was left alone. Built on the
// link's state, for the GUI thread only.
class eDeviceList
{
public:
    static constexpr size_t maxDevices = 2;

    using eRefusal = eDeviceRefusal;

    eDeviceList(eLinkState& state, eLinkEvents& events, const eConnectionHostSlot& host)
        : m_state{state}, m_events{events}, m_host{host}
    {
    }

    const std::vector<eConnectedDevice>& getDevices() const { return m_devices; }
    size_t getCurrentDeviceIndex() const { return m_currentDevice; }
    // Null when no unit was found.
    const eConnectedDevice* getCurrentDevice() const;
    eConnectedDevice* getCurrentDevice();
    // "#1: Car", or "#2: -" for an empty slot.
    wxString getDeviceButtonLabel(size_t index) const;
    void updateDeviceButtons();

    // Of the current device; empty or zero without one.
    wxString getDeviceName() const;
    wxString getSerialNumberText() const;
    wxString getFirmwareVersionText() const;
    uint16_t firmwareVersion() const;
    uint8_t deviceFlags() const;
    bool isInBootloader() const;

    // Rebuilds the device table from the bus. False when the adapter does not work.
    bool enumerateDevices();
    // Keeps the work that the user stored with a unit that goes away, for when it comes back.
    void replaceDevices(std::vector<eConnectedDevice> found);
    bool selectDevice(size_t index, int timeoutMs);
    // `selectDevice`, remembered as the unit to prefer from now on.
    bool switchToDevice(size_t index, int timeoutMs);
    void storeDeviceState(size_t slot);
    void restoreDeviceState(size_t slot);
    // The unit that the open configuration belongs to: `eDeviceManager::keyOf`.
    void setLastConnectedDevice(const wxString& key) { m_lastConnectedDevice = key; }

    eRefusal refusal() const { return m_refusal; }
    void setRefusal(eRefusal refusal) { m_refusal = refusal; }
    // Whether the current device answers but was left unconnected because its layout is not our description's.
    bool isCurrentDeviceIncompatible() const { return m_refusal == eRefusal::Incompatible; }

private:
    size_t preferredDeviceIndex() const;

    eLinkState& m_state;
    eLinkEvents& m_events;
    const eConnectionHostSlot& m_host;
    std::vector<eConnectedDevice> m_devices;
    std::vector<eConnectedDevice> m_absentDevices; // Gone from the bus, with work of the user's stored.
    size_t m_currentDevice = 0;
    wxString m_lastConnectedDevice;
    eRefusal m_refusal = eRefusal::None;
};
