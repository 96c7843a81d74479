/*
 * Composes the lines of text for the splash window, first the client's and then the connected
 * device's, and hands them to a new window.
 */
#include "Application/Splash.h"

#include "Common/Product.h"
#include "Core/Communication.h"
#include "Core/Firmware/BuildVersion.h"
#include "Protocol/Blowfish.h"
#include "UI/wx/SplashScreen.h"

namespace
{
wxString clientLine()
{
    wxString line = wxString::Format("Client: %d.%d", clientVersionMajor, clientVersionMinor);
    // A final build shows the bare number, such as "Client: 3.2" for 3 and 2; other kinds add
    // their type and version text.
    if (theBuildVersion->kind != eBuildVersion::eKind::Final)
        line += " (" + theBuildVersion->typeText + theBuildVersion->versionText + ") ";
    if (theBlowfishContext->blowfish_isEncrypted)
        line += " (with KEY)";
    return line;
}
}

wxWindow* showSplash(int timeoutMs, wxWindow* parent)
{
    std::vector<wxString> lines = {clientLine()};
    // Without both a current device and a live connection, only the client line is shown.
    if (const eConnectedDevice* device = theCommManager->getCurrentDevice(); device && theCommManager->isConnected())
    {
        lines.push_back("Device: " + device->getDeviceName());
        lines.push_back("Serial number: " + device->getSerialNumberText());
        lines.push_back("Revision: " + device->getRevisionText());
        lines.push_back("Firmware: " + theCommManager->getFirmwareVersionText());
        lines.push_back(wxString::Format("Bootloader: %u", device->getVersion().bootloaderVersion));
    }

    // The window deletes itself, so the caller must not delete the returned pointer.
    auto* splash = new TextSplashScreen{timeoutMs, parent};
    splash->setText(std::move(lines));
    return splash;
}
