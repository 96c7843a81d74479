#include "Application/Splash.h"

#include "Common/Product.h"
#include "Core/Communication.h"
#include "UI/wx/SplashScreen.h"

wxWindow* showSplash(int timeoutMs, wxWindow* parent)
{
    std::vector<wxString> lines = {wxString::Format("Client: %d.%d", clientVersionMajor, clientVersionMinor)};
    if (const eConnectedDevice* device = theCommManager->getCurrentDevice(); device && theCommManager->isConnected())
    {
        lines.push_back("Device: " + device->getDeviceName());
        lines.push_back("Serial number: " + device->getSerialNumberText());
        lines.push_back("Firmware: " + theCommManager->getFirmwareVersionText());
        lines.push_back(wxString::Format("Bootloader: %u", device->getVersion().bootloaderVersion));
    }

    auto* splash = new TextSplashScreen{timeoutMs, parent};
    splash->setText(std::move(lines));
    return splash;
}
