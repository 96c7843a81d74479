// The fixture of the firmware tests: the link, with the simulator's firmware installed.
#pragma once

#include "Common/Files.h"
#include "Core/Firmware/FirmwareUpgraderBase.h"
#include "Platform/Folders.h"
#include "Support/ConnectedTest.h"

class eFirmwareTest : public eLinkTest
{
protected:
    static constexpr const char* displacement = "engine/displacement";

    // Points the data folder at the simulator's files, so installedFirmware() exists unless a test
    // changes the variable.
    eFirmwareTest() { setenv("VELLIX_DATA", (getProgramFolder() + "/../share/simulated").utf8_str(), 1); }

    static wxString installedFirmware() { return firmwareFilePath(clientVersionMajor, clientVersionMinor); }

    // Reads the client's image, whereas inDevice() reads the simulated unit's memory. The two
    // agree only after a transfer, so tests can tell which side a value came from.
    static int onScreen() { return variableAt(displacement).getRawValueAt(); }
    static void setOnScreen(int value)
    {
        variableAt(displacement).setRawValue(theMemoryMap->workingImage.data(), value);
    }
    int inDevice() { return loadU16(device()->memory.variable(displacement).data()); }
    void setInDevice(int value) { storeU16(device()->memory.variable(displacement).data(), value); }

    static bool disconnects()
    {
        return tickUntil([] { return !theCommManager->isConnected(); });
    }

    // Installs the shipped description under an older number as well.
    void installDescription(int version)
    {
        // The result of tryReadFile() is dereferenced unchecked, so the source has to exist in the
        // current data folder.
        const auto copy = [&](const wxString& from, const wxString& to) {
            writeFile("data/" + to, *tryReadFile(joinPath(getDataFolder(), from)));
        };
        // For version 89 the newest project and log descriptions are written both as 089 and under
        // their own number.
        for (const int number : {version, newestFirmwareConfiguration})
            for (const wxString name : {"Xml/VELLIX/project/project0_%03d.xml", "Xml/VELLIX/log/log0_%03d.xml"})
                copy(wxString::Format(name, newestFirmwareConfiguration), wxString::Format(name, number));
        for (const char* file :
             {"Resources/Firmware/VELLIX/vellix_90_3.bin", "Resources/Firmware/Brannoc/BRANNOC_FW_v15.1.0.bin"})
            copy(file, file);
        // Switched last, because the copies above still read from the old data folder.
        setenv("VELLIX_DATA", tempPath("data").utf8_str(), 1);
    }
};
