// The rows of the small-device window and which one is active: it finds the bus's bit rate and the devices and
// keypads on it, lists them again on "&Refresh", mounts a device from a project file, makes a row current and tells
// the window what it may offer for it, and releases the addressed device at the end.
#pragma once

#include "SmallDevice/SessionState.h"

#include <optional>

class eTSBusRate;
class eTSDeviceVariables;
class eTSDeviceUpgrade;

struct eTSActivation
{
    bool ok = false;
    bool ready = false;      // May use the project commands.
    bool canUpgrade = false; // For "&Upgrade".
    bool hasTools = false;   // A live device with tools.
    bool smallDevice = false;
    // Why an upgrade failed, for the window to tell once it shows what the device holds now.
    wxString failure;
};

// What an upgrade and a tool ask of the rows once they have changed what a device holds.
class eITSDeviceActivator
{
public:
    virtual ~eITSDeviceActivator() = default;
    // Makes `row` current again and reads its device anew; `offerFirmware` as for `activateDevice`.
    virtual eTSActivation readAgain(int row, bool offerFirmware, int timeoutMs, wxString& error) = 0;
};

class eTSDeviceActivation final : public eITSDeviceActivator
{
public:
    eTSDeviceActivation(eTSSessionState& state, eTSBusRate& rate, eTSDeviceVariables& variables,
                        eTSDeviceUpgrade& upgrade);

    // Connects as the start-up dialog chose, and enumerates. False: no adapter, nothing answered at any rate, or no
    // small device at the fixed rate.
    bool build(bool autodetect, bool offline, int rateIndex);
    bool enumAllDevicesAndKeypads();
    // "&Refresh": enumerates again, and names the keypads that were listed and answer no more.
    bool refresh();
    void clearDevices();

    // Makes a row current. `offerFirmware` installs firmware on a device that has none, when the user agrees.
    eTSActivation activateDevice(int row, bool reread, bool offerFirmware, wxString& error,
                                 int timeoutMs = eTSTransport::selectTimeoutMs);
    // Activates a row as a double click does, telling the user why it failed.
    eTSActivation activateRow(int row);
    eTSActivation readAgain(int row, bool offerFirmware, int timeoutMs, wxString& error) override;
    // What the window offers for the current row: the buttons and project tools that it enables.
    eTSActivation currentActivation() const;

    // "Mount device from file...": `mountDeviceFile`, telling the user why the file was refused. What the window
    // offers for the mounted row; none when it was refused.
    std::optional<eTSActivation> mountProject(const wxString& path);
    // Reads a project file into a new device row, after the other devices and before the keypads, and makes it the
    // active row. A mounted device is never live: nothing goes to the bus for it. False with the reader's text in
    // `error`; the rows then stay as they were.
    bool mountDeviceFile(const wxString& path, wxString& error);

    // Releases the device that was addressed last, once.
    void unfinalize();

private:
    // `build`'s search for the bus's bit rate: by listening, or else by asking at each rate. Whether anything answered;
    // none when no adapter opened.
    std::optional<bool> detectBitRate();
    // The enumeration and the identity reads of `enumAllDevicesAndKeypads`, before any row is activated.
    bool findDevicesAndKeypads();
    // The identity and description of each device that answered the enumeration, in a row each.
    void readDevices(const std::vector<eTSAddress>& addresses);
    // Tells the user when a device needs a newer client than this one.
    void checkClientVersion();
    // Selects the live device and reads it again when `reread`, behind the activation's progress.
    bool selectDevice(eTSDevice& device, bool reread, int timeoutMs, wxString& error);
    void waitForHealthyBus();

    eTSSessionState& m_state;
    eTSBusRate& m_rate;
    eTSDeviceVariables& m_variables;
    eTSDeviceUpgrade& m_upgrade;
};
