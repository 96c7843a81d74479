// The bus's bit rate in the small-device window: the rate that the adapter is at and the texts that show it, the
// warning before a change that a fixed-rate device cannot follow, and the change of the adapter, and when asked of
// the small devices and the keypads, to another rate.
#pragma once

#include "SmallDevice/Device.h"
#include "SmallDevice/Keypads.h"

#include <functional>
#include <memory>
#include <vector>

extern const char* const bitRateNames[4];
constexpr int bitRateKbps[4] = {1000, 500, 250, 125};

// What the bit-rate dialog offers.
struct eTSBitRateOffer
{
    bool devicesPresent = false;    // May tell the devices too.
    bool threeColourKeypad = false; // Which cannot follow a change.
    int rateIndex = 0;              // Of `bitRateNames`, the rate now.
    bool fixedRateDevice = false;   // A device that keeps its own rate.
};

class eTSBusRate
{
public:
    // Runs a step that asks the bus behind a progress that says the text (`eTSSessionState::exchange`).
    using eExchange = std::function<bool(const wxString& text, const std::function<bool()>& step)>;

    eTSBusRate(eISmallDevicePort& port, eISmallDeviceClock& clock, eTSKeypadList& keypads,
               const std::vector<std::unique_ptr<eTSDevice>>& devices, eExchange exchange);

    int countFixedBitRateDevices() const;
    wxString fixedBitRateWarning() const; // Empty without such devices.
    // Asks before changing the rate of a bus with devices that keep their own; true to go on.
    bool confirmBitRateChange() const;
    // `rowsPresent`: the window lists a device or a keypad.
    eTSBitRateOffer offer(bool rowsPresent) const;
    // Moves the adapter, and the devices and keypads when asked, to `newIndex`. False when the devices could not be
    // told: the rate then stays.
    bool setSpeed(int newIndex, bool alsoDevices);
    wxString windowTitle() const;
    wxString bitRateText() const;

    int index = 0; // Of `bitRateNames`.
    bool offline = false;

private:
    // The bus's half of `setSpeed`. False when the devices could not be told; `missing` names the keypads that did
    // not follow.
    bool changeSpeed(int newIndex, bool alsoDevices, wxString& missing);

    eISmallDevicePort& m_port;
    eISmallDeviceClock& m_clock;
    eTSKeypadList& m_keypads;
    const std::vector<std::unique_ptr<eTSDevice>>& m_devices;
    eExchange m_exchange;
};
