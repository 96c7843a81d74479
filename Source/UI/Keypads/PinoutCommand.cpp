#include "UI/Keypads/PinoutCommand.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/Communication.h"
#include "Core/DeviceManager.h"
#include "Core/Firmware/BuildVersion.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/DisabledAdapters.h"
#include "Platform/Desktop.h"

#include <wx/filename.h>
#include <wx/utils.h>

namespace
{
constexpr const char* templateName = "pinoutTemplate.html";
constexpr const char* pageName = "pinout.html";
constexpr int shownKeyboards = 2;
} // namespace

wxString getClientVersionText()
{
    wxString text = wxString::Format("%d.%d", clientVersionMajor, clientVersionMinor);
    if (theBuildVersion && theBuildVersion->kind != eBuildVersion::eKind::Final)
        text += wxString::Format(" (%s %s) ", theBuildVersion->typeText, theBuildVersion->versionText);
    return text;
}

ePinoutValues currentPinoutValues()
{
    ePinoutValues values;
    const auto& keyboards = static_cast<const eCanbusKeyboardAdapter&>(theAdapterRegistry->kind(elementKind::keyboard));
    for (int i = 0; i < shownKeyboards && i < keyboards.count(); ++i)
        values.keyboards.push_back(
            {keyboards.describeFormula(i), keyboards.name(i), keyboards.canBus(i), keyboards.canId(i)});
    values.can2Speed = pinoutCan2Speed();
    values.can2Terminator = pinoutCan2Terminator();
    values.created = wxDateTime::Now();
    values.clientVersion = getClientVersionText();
    values.serial = theCommManager->getSerialNumberText();
    values.model = theProductName;
    values.firmwareVersion = theCommManager->getFirmwareVersionText();
    return values;
}

wxString writePinoutPage(const std::function<bool(const wxString&)>& openBrowser)
{
    const wxString templatePath = xmlDataPath(templateName);
    const auto page = tryReadFile(templatePath);
    if (!page)
    {
        showErrorBox(wxString::Format("Could not read the pinout template '%s'.\n%s", templatePath,
                                      whyFileCannotBeRead(templatePath)));
        return {};
    }
    const wxString filled = fillPinoutPlaceholders(fromUtf8(*page), currentPinoutValues());

    const wxString folder = theDeviceManager->getCurrentDeviceDir();
    const wxString path = joinPath(folder, pageName);
    if (!createFolders(folder) || !tryWriteFile(path, toUtf8(filled)))
    {
        showErrorBox(wxString::Format("Could not write the pinout page '%s'.", path));
        return {};
    }
    const wxBusyCursor busy;
    if (!openBrowser(wxFileName::FileNameToURL(wxFileName(path))))
        showErrorBox(wxString::Format("The pinout page was written to '%s', but no browser could show it.", path));
    return path;
}

void writePinoutPage()
{
    writePinoutPage(openInBrowser);
}
