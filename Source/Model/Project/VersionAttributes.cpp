/*
 * Converts versions between numbers and text with three digits after the dot, and stamps an
 * element with the versions of the working image and the client.
 */
#include "Model/Project/VersionAttributes.h"

#include "Common/Numbers.h"
#include "Common/Product.h"
#include "Common/Xml.h"
#include "Model/Image/MemoryMap.h"

namespace
{

wxString versionText(int version)
{
    return wxString::Format("0.%03d", version);
}

}

uint16_t parseVersionAttribute(const wxXmlNode* element, const wxString& name, const wxString& defaultText)
{
    constexpr int highestMajor = 6;
    constexpr int minorsInMajor = 1000;
    constexpr size_t minorDigits = 3;

    const wxString text = getXmlAttr(element, name, defaultText);
    // Only three characters after the first dot count, so "0.090.12" gives 90 and "1.234" gives
    // 1234.
    const wxString afterDot = text.AfterFirst('.').Left(minorDigits);
    int major = 0;
    int minor = 0;
    if (!tryParseInt(text.BeforeFirst('.'), major) || major < 0 || major > highestMajor ||
        !tryParseInt(afterDot.substr(0, afterDot.find_first_not_of("0123456789")), minor))
        return unknownVersion;
    // With a major of at most 6 the result is at most 6999, which fits 16 bits and cannot be
    // mistaken for unknownVersion.
    return static_cast<uint16_t>(major * minorsInMajor + minor);
}

void writeVersionAttributes(wxXmlNode* element)
{
    element->AddAttribute("version", versionText(theMemoryMap->configurationVersion));
    element->AddAttribute("family", versionText(theMemoryMap->family));
    element->AddAttribute("minimumClientVersion", versionText(newestFirmwareConfiguration));
    element->AddAttribute("clientVersion", wxString::Format("0.%03d.%d", clientVersionMajor, clientVersionMinor));
}
