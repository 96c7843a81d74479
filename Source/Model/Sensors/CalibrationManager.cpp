/*
 * Reads predefined sensor, injector and coil calibrations from an XML file in the data folder.
 * initialize() builds the path and warns with the text that loadFile() returns on failure.
 * loadFile() checks and parses the file, and parseRoot() hands each known section to its parser.
 * The parsers turn definitions into entries and append them to the manager's lists without
 * clearing these, so a second load adds to what is there.
 */
#include "Model/Sensors/CalibrationManager.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Common/Xml.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/xml/xml.h>

#include <filesystem>
#include <functional>
#include <limits>

namespace
{
// The attributes of a definition sit on its first child node. Null when it has none.
const wxXmlNode* valueNode(const wxXmlNode& definition)
{
    return definition.GetChildren();
}

wxString attribute(const wxXmlNode& node, const wxString& name)
{
    return node.GetAttribute(name, wxString{});
}

// A whole decimal integer within 32 bits, or the fallback.
int32_t wholeOr(const wxXmlNode& node, const wxString& name, int32_t fallback)
{
    int value = fallback;
    // The fallback is returned explicitly, so the result does not depend on what a failed parse
    // leaves in `value`.
    return node.HasAttribute(name) && tryParseInt(attribute(node, name), value) ? value : fallback;
}

double numberOr(const wxXmlNode& node, const wxString& name, double fallback)
{
    return node.HasAttribute(name) ? parseDouble(attribute(node, name), fallback) : fallback;
}

// Calls `read` with the name and value node of every definition named `definitionName`.
void forEachDefinition(const wxXmlNode& section, const wxString& definitionName, const wxString& unnamed,
                       const std::function<void(const wxString&, const wxXmlNode&)>& read)
{
    for (const wxXmlNode* child = section.GetChildren(); child != nullptr; child = child->GetNext())
    {
        // Comments and text are child nodes too, so the type is checked along with the name.
        if (child->GetType() != wxXML_ELEMENT_NODE || child->GetName() != definitionName)
            continue;
        if (const wxXmlNode* values = valueNode(*child))
            read(child->GetAttribute("name", unnamed), *values);
    }
}

// Reads calibrations whose values stand in one `data` attribute as hexadecimal numbers. Cal must
// offer a `values` container that knows its size, setValue() and setName(), and it must be
// copyable.
template <class Cal>
void readDataDefinitions(const wxXmlNode& section, const wxString& definitionName, const wxString& unnamed,
                         std::vector<Cal>& list)
{
    forEachDefinition(section, definitionName, unnamed, [&](const wxString& name, const wxXmlNode& values) {
        const wxString data = attribute(values, "data");
        if (data.empty())
            return;
        Cal entry;
        // The size of the entry's own table sets how many numbers are read: missing ones become 0
        // and surplus ones are ignored.
        const std::vector<int32_t> raw = parseHexValues(data, entry.values.size());
        for (size_t i = 0; i < raw.size(); ++i)
            entry.setValue(static_cast<int>(i), raw[i]);
        entry.setName(name);
        list.push_back(entry);
    });
}

void logCount(const char* format, size_t count)
{
    wxLogStatus(format, static_cast<int>(count));
}
} // namespace

wxString sensorsFilePath(const wxString& dataFolder)
{
    return wxFileName{dataFolder + "/Xml/VELLIX", "sensors.xml"}.GetFullPath();
}

// Reads much like strtol with base 16, but holds values beyond 32 bits at the nearest limit: "
// -0x1F" gives -31, "12G" gives 18, and text that starts with no number gives 0.
int32_t parseHexToken(const wxString& token)
{
    size_t i = 0;
    while (i < token.length() && wxIsspace(token[i]))
        ++i;
    bool negative = false;
    if (i < token.length() && (token[i] == '-' || token[i] == '+'))
        negative = token[i++] == '-';
    // The prefix is passed over only when a hex digit follows. In "0x" alone, the 0 is read as the
    // number and the x ends it.
    if (i + 1 < token.length() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X') &&
        i + 2 < token.length() && wxIsxdigit(token[i + 2]))
        i += 2;
    // Held in 64 bits and stopped once beyond 32, so no length of digits overflows.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; i < token.length() && wxIsxdigit(token[i]); ++i)
    {
        const int digit = hexCharValue(token[i]);
        // Once at the limit of 2^31 the value stays there, since each further digit could only
        // make it larger.
        magnitude = std::min(magnitude * 16 + digit, limit);
    }
    // -2^31 fits but +2^31 does not, so "-80000000" gives -2147483648, while "80000000" and
    // "FFFFFFFF" both give 2147483647.
    if (negative)
        return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max()));
}

// The result has exactly `count` values: "1F  -2 A" with count 4 gives 31, -2, 10 and 0.
std::vector<int32_t> parseHexValues(const wxString& text, size_t count)
{
    std::vector<int32_t> values(count, 0);
    size_t position = 0;
    for (size_t n = 0; n < count && position < text.length(); ++n)
    {
        wxString token;
        while (position < text.length())
        {
            const wxUniChar c = text[position++];
            if (c != ' ')
            {
                token += c;
                continue;
            }
            // A run of blanks is one separator.
            if (position >= text.length() || text[position] != ' ')
                break;
        }
        values[n] = parseHexToken(token);
    }
    return values;
}

void eCalibrationManager::initialize(const wxString& dataFolder)
{
    wxLogStatus("eCalibrationManager::initialize()");
    // A failure leads only to a warning, and the lists stay as they were.
    if (const wxString why = loadFile(sensorsFilePath(dataFolder)); !why.empty())
        debugWarning(why);
}

wxString eCalibrationManager::loadFile(const wxString& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // With the error code, exists() reports a failure as false instead of throwing, so it ends in
    // the same message as a missing file.
    if (!fs::exists(fs::path{path.utf8_string()}, error))
        return wxString::Format("XML file '%s' not found!", path);
    const std::optional<eBytes> bytes = tryReadFile(path);
    if (!bytes)
        return wxString::Format("XML file '%s' cannot be read. %s", path, whyFileCannotBeRead(path));
    const std::unique_ptr<wxXmlDocument> document = parseXml(*bytes);
    if (!document)
        return wxString::Format("XML file '%s' is damaged and cannot be read! No predefined sensors are offered.",
                                path);
    // Stays alive to the end of the function, so it spans the parsing, where each unknown pressure
    // sensor type raises a warning.
    const eWarningLimit fewBoxes;
    parseRoot(*document->GetRoot());
    return {};
}

void eCalibrationManager::parseRoot(const wxXmlNode& root)
{
    using eParser = void (eCalibrationManager::*)(const wxXmlNode&);
    // A section is matched by name, and one with another name is skipped. A new kind of section
    // needs a row here and a parser of this signature.
    static const std::pair<const char*, eParser> sections[] = {
        {"tempSensors", &eCalibrationManager::parseTempSensors},
        {"injectors", &eCalibrationManager::parseInjectors},
        {"coils", &eCalibrationManager::parseCoils},
        {"pressureSensors", &eCalibrationManager::parsePressureSensors},
        {"mafSensors", &eCalibrationManager::parseMafSensors},
    };
    for (const wxXmlNode* child = root.GetChildren(); child != nullptr; child = child->GetNext())
    {
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        for (const auto& [name, parse] : sections)
            if (child->GetName() == name)
            {
                (this->*parse)(*child);
                break;
            }
    }
}

void eCalibrationManager::parseTempSensors(const wxXmlNode& section)
{
    forEachDefinition(section, "sensor", "undefined sensor", [this](const wxString& name, const wxXmlNode& values) {
        // A default-made entry supplies the fallbacks, so an attribute that is missing or no
        // integer keeps its default and the sensor is still listed.
        const eTempSensorCal defaults;
        eTempSensorCal entry;
        entry.temperature1 = wholeOr(values, "temp1", defaults.temperature1);
        entry.temperature2 = wholeOr(values, "temp2", defaults.temperature2);
        entry.temperature3 = wholeOr(values, "temp3", defaults.temperature3);
        entry.value1 = wholeOr(values, "value1", defaults.value1);
        entry.value2 = wholeOr(values, "value2", defaults.value2);
        entry.value3 = wholeOr(values, "value3", defaults.value3);
        entry.name = name;
        tempSensors.push_back(entry);
    });
    // The count is the length of the whole list, so after a second section of this kind it
    // includes the first.
    logCount("%d temperature sensors definitions found", tempSensors.size());
}

void eCalibrationManager::parseInjectors(const wxXmlNode& section)
{
    readDataDefinitions(section, "injector", "undefined sensor", injectors);
    logCount("%d injectors definitions found", injectors.size());
}

void eCalibrationManager::parseCoils(const wxXmlNode& section)
{
    readDataDefinitions(section, "coil", "undefined coil", coils);
    logCount("%d coils definitions found", coils.size());
}

void eCalibrationManager::parsePressureSensors(const wxXmlNode& section)
{
    forEachDefinition(section, "sensor", "undefined sensor", [this](const wxString& name, const wxXmlNode& values) {
        const ePressureSensorCal defaults;
        ePressureSensorCal entry;
        entry.voltage1 = numberOr(values, "voltage1", defaults.voltage1);
        entry.voltage2 = numberOr(values, "voltage2", defaults.voltage2);
        entry.value1 = numberOr(values, "value1", defaults.value1);
        entry.value2 = numberOr(values, "value2", defaults.value2);
        entry.name = name;
        const wxString type = attribute(values, "type");
        // A missing or unknown type leaves the default type in place; the sensor is still added
        // after the warning.
        if (type == "absolute")
            entry.type = ePressureSensorType::absolute;
        else if (type == "gauge")
            entry.type = ePressureSensorType::gauge;
        else if (type == "gaugeSealed")
            entry.type = ePressureSensorType::gaugeSealed;
        else
            debugWarning("Unknown 'sensorType'='%s' for pressure sensor '%s'.", type, name);
        pressureSensors.push_back(entry);
    });
    logCount("%d pressure sensors definitions found", pressureSensors.size());
}

void eCalibrationManager::parseMafSensors(const wxXmlNode& section)
{
    readDataDefinitions(section, "sensor", "undefined sensor", mafSensors);
    logCount("%d MAF sensors definitions found", mafSensors.size());
}
