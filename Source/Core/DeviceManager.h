#pragma once

#include "Common/Single.h"

#include <wx/string.h>

#include <optional>
#include <vector>

class eConnectedDevice;

// The list of the units that this user has connected to ("devices.xml"), each with a folder of its own.
class eDeviceManager
{
public:
    // Reads the list. A missing file is an empty list.
    eDeviceManager();

    // Makes the unit the current one, under the name that it has now. True when it was not in the list before.
    bool identify(const eConnectedDevice& device);

    bool hasCurrentDevice() const { return m_current.has_value(); }

    // Always fit to be the name of a folder. "Default" without a current device.
    const wxString& getCurrentDeviceName() const;

    // The current device's folder, which may not exist yet. It ends in a separator.
    wxString getCurrentDeviceDir() const;

    // A new file name, by the time of day, for a copy of the current device's project. Its folder is created.
    wxString makeQuickSavePath() const;
    // The same for a copy of the project that holds changes the device did not receive: not a known good configuration.
    wxString makeUnsentChangesPath() const;
    // Empty when there is none.
    wxString findNewestQuickSave() const;

    // The key of the unit that the user last switched to.
    const wxString& getLastUsedDevice() const { return m_lastUsedDevice; }
    void setLastUsedDevice(const eConnectedDevice& device);

    // What tells units apart: the serial number, or the processor id of a unit that has none.
    static wxString keyOf(const eConnectedDevice& device);

    // Whether this release's firmware has yet to be offered for the current device.
    bool isUpgradePromptDue() const;
    void markUpgradePromptShown();

private:
    struct eEntry
    {
        wxString key;
        wxString name;
        wxString upgradePromptClient;
    };

    void load();
    void save() const;
    wxString folderNameFor(const eConnectedDevice& device) const;

    std::vector<eEntry> m_devices;
    std::optional<size_t> m_current;
    wxString m_lastUsedDevice;
};

inline eSingle<eDeviceManager> theDeviceManager;
