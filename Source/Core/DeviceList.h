#pragma once

#include "Core/ConnectedDevice.h"
#include "Core/LinkStatus.h"

#include <functional>
#include <optional>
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
    // The same in three steps, for a caller that runs the exchange on a thread of its own: what the GUI thread decides
    // first, the exchange, which touches nothing but the adapter and what it is given, and, on the GUI thread again,
    // the taking over of what it found.
    struct eSearch
    {
        std::optional<eConnectedDevice> givenUp; // Only listened for: its announcement says that it is still there.
    };
    struct eSearchResult
    {
        bool adapterWorks = false;
        std::vector<eConnectedDevice> found;
    };
    eSearch beginSearch();
    static eSearchResult searchBus(const eSearch& search);
    bool finishSearch(eSearchResult result);
    // Keeps the work that the user stored with a unit that goes away, for when it comes back.
    void replaceDevices(std::vector<eConnectedDevice> found);
    // The exchange goes through `run`, which may hand it to a thread of its own: it touches nothing but the adapter.
    using eExchangeRunner = std::function<bool(const std::function<bool()>&)>;
    bool selectDevice(size_t index, int timeoutMs, const eExchangeRunner& run = {});
    // `selectDevice` in the same three steps. The first gives the frame that selects the unit, none for no unit.
    std::optional<eFrameBytes> beginSelect(size_t index);
    static std::optional<eVersionFrame> selectOnBus(const eFrameBytes& announcement, int timeoutMs);
    bool finishSelect(size_t index, const std::optional<eVersionFrame>& version);
    // `selectDevice`, remembered as the unit to prefer from now on.
    bool switchToDevice(size_t index, int timeoutMs, const eExchangeRunner& run = {});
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
