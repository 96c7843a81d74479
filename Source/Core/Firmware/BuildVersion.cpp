#include "Core/Firmware/BuildVersion.h"

#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Common/Xml.h"

void eBuildVersion::load()
{
    *this = {};
    const auto warn = [](const wxString& text) { showMessageBox(text, wxOK | wxICON_WARNING); };
    const wxString path = xmlDataPath("buildVersion.xml");
    const auto document = loadXmlFile(path);
    if (!document)
        return warn(wxString::Format("File '%s' could not be loaded.", path));
    const wxXmlNode* type = findXmlChild(document->GetRoot(), "type");
    if (!type)
        return warn("buildVersion.xml: node 'type' not found.");

    typeText = getXmlAttr(type, "value", "exp");
    versionText = getXmlAttr(type, "version");
    if (typeText == "final")
        kind = eKind::Final;
    else if (typeText == "beta" || typeText.StartsWith("rc"))
        kind = eKind::Beta;
    else if (typeText != "exp")
        warn("buildVersion.xml: attribute 'value' of node 'type' not recognized: can be 'exp', 'beta', 'rcX' or "
             "'final'.");
}
