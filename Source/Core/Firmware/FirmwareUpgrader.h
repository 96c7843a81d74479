#pragma once

#include "Core/Firmware/FirmwareUpgraderBase.h"

#include <functional>

class eCommunication;
class eIFirmwareUpgraderWorker;
struct eUpgradeRun;

// Puts a firmware and the open configuration into the current device, or into a package. It tells the user why it
// fails.
class eFirmwareUpgrader : public eFirmwareUpgraderBase
{
public:
    explicit eFirmwareUpgrader(eCommunication& comm) : m_comm{comm} {}

    // Asks for the file when the path is empty. True when the device runs the new firmware and is connected.
    bool upgrade(wxString path);

    bool buildPackage(const wxString& outputPath);

private:
    bool canUpgradeCurrentDevice() const;
    bool checkDescriptionInstalled() const;
    bool prepareConfiguration();
    bool loadKeepingPassword(const wxString& project);
    bool unlock();
    bool gotoBootloader();
    bool flash();
    bool connectToNewFirmware();

    // `finish` takes `finishSteps` more steps under the same progress dialog.
    bool runWithWorker(eIFirmwareUpgraderWorker& worker, const wxString& message, int finishSteps = 0,
                       const std::function<void(eUpgradeRun&)>& finish = {});

    eCommunication& m_comm;
};
