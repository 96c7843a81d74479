#include "Model/CanFiles/StandardCanx.h"

#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Image/ItemAddress.h"
#include "Model/Image/MapItem.h"
#include "Model/Image/MemoryMap.h"

#include <wx/xml/xml.h>

#include <array>
#include <optional>

namespace
{
constexpr uint8_t notGiven = 255;
constexpr const char* generalScope = "general";

wxString number(int value)
{
    return wxString::Format("%i", value);
}

// The raw values of the six settings, in the order of `names`; nothing when one is missing.
std::optional<std::array<int32_t, 6>> readGeneralSettings()
{
    static constexpr std::array<const char*, 6> names = {
        "exportBaseID", "exportCANIF", "exportStatus", "exportAnalogs", "exportOutputCurrents", "exportOutputVoltages"};
    std::array<int32_t, 6> values{};
    for (size_t i = 0; i < names.size(); ++i)
    {
        const eMapVariable* variable = theMemoryMap ? theMemoryMap->findVar(generalScope, names[i]) : nullptr;
        if (!variable)
            return std::nullopt;
        values[i] = variable->getRawValue(getValuePointer(0));
    }
    return values;
}

bool saveDocument(wxXmlNode* root, const wxString& path, wxString& failure)
{
    wxXmlDocument document;
    document.SetRoot(root);
    const bool saved = saveXmlFile(document, path);
    if (!saved)
        failure = wxString::Format("Unable to save CANX file '%s'.", path);
    debugTrace("saveCANXFile end\n");
    return saved;
}

struct ePairedFrames
{
    const char* first;
    const char* second;
    uint8_t frequency;
    const char* name;
    const char* unit;
    int maximum;
    int16_t multiplier;
    int16_t divider;
    uint8_t decimals;
};
}

wxString standardMessagesDeviceName(uint32_t baseId)
{
    switch (baseId)
    {
    case 0x670: return "STRELL2";
    case 0x678: return "STRELL3";
    case 0x680: return "STRELL4";
    default: return "STRELL";
    }
}

wxString standardMessagesDefaultName()
{
    const auto settings = readGeneralSettings();
    return settings ? standardMessagesDeviceName(static_cast<uint16_t>((*settings)[0])) : wxString{};
}

wxXmlNode* addCanxFrame(wxXmlNode* mob, uint8_t offset, const wxString& id, uint8_t frequency)
{
    auto* frame = new wxXmlNode{wxXML_ELEMENT_NODE, "frame"};
    frame->AddAttribute("offset", number(offset));
    frame->AddAttribute("id", id);
    frame->AddAttribute("frequency", number(frequency));
    mob->AddChild(frame);
    return frame;
}

wxXmlNode* addCanxChannel(wxXmlNode* frame, const wxString& deviceName, const wxString& channelName, int byteOffset,
                          const wxString& unit, int bitCount, int bitPosition, int minimum, int maximum,
                          int16_t multiplier, int16_t divider, uint8_t decimalPlaces)
{
    auto* channel = new wxXmlNode{wxXML_ELEMENT_NODE, "channel"};
    channel->AddAttribute("id", "c_" + deviceName + "_" + channelName);
    channel->AddAttribute("type", "u8");
    channel->AddAttribute("byteOffset", number(byteOffset));
    if (!unit.empty())
        channel->AddAttribute("unit", unit);
    channel->AddAttribute("bitCount", number(bitCount));
    channel->AddAttribute("bitPosition", number(bitPosition));
    channel->AddAttribute("min", number(minimum));
    channel->AddAttribute("max", number(maximum));
    if (multiplier != 1)
        channel->AddAttribute("multiplier", number(multiplier));
    if (divider != 1)
        channel->AddAttribute("divider", number(divider));
    if (decimalPlaces != notGiven)
        channel->AddAttribute("decimalPlaces", number(decimalPlaces));
    frame->AddChild(channel);
    return channel;
}

bool saveStandardMessagesCanx(const wxString& path, const wxString& deviceName, wxString& failure)
{
    debugTrace("saveCANXFile begin\n");
    const auto settings = readGeneralSettings();
    if (!settings)
    {
        failure = "The device description has no settings for the standard messages.";
        return false;
    }
    const auto [baseId, canIf, status, analogs, currents, voltages] = *settings;
    const wxString name = deviceName.Lower();
    const wxString degrees = wxString::FromUTF8("\xC2\xB0"
                                                "C");

    auto* root = new wxXmlNode{wxXML_ELEMENT_NODE, "CANbuseXport"};
    auto* mob = new wxXmlNode{wxXML_ELEMENT_NODE, "mob"};
    mob->AddAttribute("id", "m_" + name);
    mob->AddAttribute("canbusID", wxString::Format("%X", static_cast<unsigned>(static_cast<uint16_t>(baseId))));
    mob->AddAttribute("canbusIF", number(static_cast<uint8_t>(canIf) + 1));
    mob->AddAttribute("width", "8");
    root->AddChild(mob);

    if (status)
    {
        wxXmlNode* summary = addCanxFrame(mob, 0, "summary", 20);
        addCanxChannel(summary, name, "status", 0, {}, 4, 0, 0, 15, 1, 1, notGiven);
        addCanxChannel(summary, name, "totalCurrent", 1, "A", 8, 0, 0, 255, 1, 1, notGiven);
        addCanxChannel(summary, name, "batteryVoltage", 2, "V", 8, 0, 0, 255, 16000, 147, 3);
        addCanxChannel(summary, name, "boardTemperatureL", 3, degrees, 8, 0, 0, 255, 1, 1, notGiven);
        addCanxChannel(summary, name, "boardTemperatureR", 4, degrees, 8, 0, 0, 255, 1, 1, notGiven);
        addCanxChannel(summary, name, "flashTemperature", 5, degrees, 8, 0, 0, 255, 1, 1, notGiven);

        wxXmlNode* statuses = addCanxFrame(mob, 1, "statuses", 20);
        for (int n = 1; n <= 16; ++n)
            addCanxChannel(statuses, name, wxString::Format("o%i.status", n), (n - 1) / 2, {}, 3, n % 2 ? 5 : 1, 0, 7,
                           1, 1, notGiven);
        for (int n = 1; n <= 16; ++n)
            addCanxChannel(statuses, name, wxString::Format("o%i.active", n), (n - 1) / 2, {}, 1, n % 2 ? 4 : 0, 0, 1,
                           1, 1, notGiven);
    }
    const ePairedFrames pairs[] = {
        {"a_voltages1_8", "a_voltages9_16", 62, "a%i.voltage", "V", 5000, 5000, 255, 3},
        {"o_currents1_8", "o_currents9_16", 20, "o%i.current", "A", 65535, 100, 4, 2},
        {"o_voltages1_8", "o_voltages9_16", 20, "o%i.voltage", "V", 3, 4000, 63, 3},
    };
    const bool enabled[] = {analogs != 0, currents != 0, voltages != 0};
    for (size_t p = 0; p < std::size(pairs); ++p)
    {
        if (!enabled[p])
            continue;
        const ePairedFrames& pair = pairs[p];
        for (int half = 0; half < 2; ++half)
        {
            wxXmlNode* frame = addCanxFrame(mob, static_cast<uint8_t>(2 + 2 * p + half),
                                            half ? pair.second : pair.first, pair.frequency);
            for (int n = 1 + 8 * half; n <= 8 + 8 * half; ++n)
                addCanxChannel(frame, name, wxString::Format(pair.name, n), (n - 1) % 8, pair.unit, 8, 0, 0,
                               pair.maximum, pair.multiplier, pair.divider, pair.decimals);
        }
    }
    return saveDocument(root, path, failure);
}

bool saveSingleMobCanx(const wxString& path, const wxString& mobName, uint32_t canIdWord, uint8_t shift,
                       wxString& failure)
{
    debugTrace("saveCANXFile begin\n");
    auto* root = new wxXmlNode{wxXML_ELEMENT_NODE, "CANbuseXport"};
    auto* mob = new wxXmlNode{wxXML_ELEMENT_NODE, "mob"};
    mob->AddAttribute("id", mobName);
    mob->AddAttribute("canbusID", wxString::Format("%X", canIdWord & 0x1FFFFFFF));
    mob->AddAttribute("ext", canIdWord & 0x20000000 ? "1" : "0");
    mob->AddAttribute("width", "1");
    if (shift >= 32)
        mob->AddAttribute("type", "");
    else if (shift > 0)
        mob->AddAttribute("shift", number(shift));
    root->AddChild(mob);
    return saveDocument(root, path, failure);
}
