#include "Common/ClientSettings.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Paths.h"
#include "Common/UserXmlFile.h"

#include <algorithm>

namespace
{
constexpr eSettingDef settingDefs[] = {
    {eSetting::gaugesSize, "gaugesSize", 1, 0, 2},
    {eSetting::gaugesStyle, "gaugesStyle", 1, 1, 3},
    {eSetting::logShowDiagnosticInformation, "logShowDiagnosticInformation", 0, 0, 1},
    {eSetting::graphLogAllowMouseWheel, "graphLogAllowMouseWheel", 1, 0, 1},
    {eSetting::skipProjectSaveDialog, "skipProjectSaveDialog", 0, 0, 1},
    {eSetting::liveLogMemory, "liveLogMemory", 2, 0, std::size(liveLogMemoryChoices) - 1},
};

// The user's graph colours start as these: eight hues far apart, each readable on the graphs' dark and light
// backgrounds.
constexpr eRgb standardGraphColours[] = {{249, 210, 11},  {129, 209, 82}, {30, 144, 255},  {255, 110, 0},
                                         {182, 134, 208}, {0, 212, 212},  {255, 209, 152}, {255, 117, 191}};

// Backgrounds behind black text, the same in both themes, so that a colour means the same kind of field everywhere;
// white first, for a field that is marked as nothing. The settings own them and lie below the theme.
constexpr eRgb pastelColours[] = {{255, 255, 255}, {222, 235, 255}, {224, 247, 220}, {255, 246, 210},
                                  {255, 226, 222}, {238, 226, 252}, {216, 245, 245}};

wxString configPath()
{
    return userPath("config.xml");
}

eRgb colourOrFirst(std::span<const eRgb> colours, int index)
{
    return colours[index >= 0 && index < std::ssize(colours) ? index : 0];
}
}

size_t liveLogMemoryCap(int settingValue)
{
    const auto index = static_cast<size_t>(std::clamp<int>(settingValue, 0, std::size(liveLogMemoryChoices) - 1));
    return static_cast<size_t>(liveLogMemoryChoices[index]) << 20;
}

eClientSettings::eClientSettings()
{
    for (const eSettingDef& setting : settingDefs)
        m_values[setting.id] = setting.standard;
    resetGraphColours();
}

std::span<const eSettingDef> eClientSettings::definitions()
{
    return settingDefs;
}

void eClientSettings::load()
{
    const auto document = loadUserXmlFile(configPath(), "settings", "config");
    if (!document)
        return;

    const wxXmlNode* root = document->GetRoot();
    for (const eSettingDef& setting : settingDefs)
    {
        const wxXmlNode* node = findXmlChildById(findXmlChild(root, "settings"), "setting", setting.name);
        setSettingValue(setting.id, parseInt(getXmlAttr(node, "value"), setting.standard));
    }

    storedBindings.clear();
    for (const wxXmlNode* node : xmlChildren(findXmlChild(root, "keys"), "key"))
    {
        const auto flag = [node](const char* name) { return parseBool(getXmlAttr(node, name), false); };
        storedBindings.push_back(
            {getXmlAttr(node, "id"), parseInt(getXmlAttr(node, "code"), 0), flag("ctrl"), flag("alt"), flag("shift")});
    }
}

bool eClientSettings::save() const
{
    wxXmlDocument document;
    wxXmlNode* root = addXmlChild(nullptr, "config", {{"version", "1"}});
    document.SetRoot(root);

    wxXmlNode* settings = addXmlChild(root, "settings");
    for (const eSettingDef& setting : settingDefs)
        addXmlChild(settings, "setting", {{"id", setting.name}, {"value", intToString(getSettingValue(setting.id))}});

    wxXmlNode* keys = addXmlChild(root, "keys");
    for (const eStoredBinding& binding : storedBindings)
    {
        addXmlChild(keys, "key",
                    {{"id", binding.action},
                     {"code", intToString(binding.key)},
                     {"ctrl", boolToString(binding.ctrl)},
                     {"alt", boolToString(binding.alt)},
                     {"shift", boolToString(binding.shift)}});
    }

    createFolders(userPath());
    return writeWholeFile(configPath(), xmlToBytes(document));
}

int eClientSettings::getSettingValue(eSetting id) const
{
    const auto found = m_values.find(id);
    return found == m_values.end() ? 0 : found->second;
}

void eClientSettings::setSettingValue(eSetting id, int value)
{
    const auto setting = std::ranges::find(settingDefs, id, &eSettingDef::id);
    if (setting != std::end(settingDefs))
        m_values[id] = std::clamp(value, setting->minimum, setting->maximum);
}

eRgb eClientSettings::getGraphColour(int index) const
{
    return colourOrFirst(m_graphColours, index);
}

void eClientSettings::setGraphColours(std::vector<eRgb> colours)
{
    if (!colours.empty())
        m_graphColours = std::move(colours);
}

void eClientSettings::resetGraphColours()
{
    m_graphColours.assign(std::begin(standardGraphColours), std::end(standardGraphColours));
}

eRgb eClientSettings::getGradientColour(double fraction, double saturation, double brightness)
{
    const int step = saturate<uint8_t>(fraction * 255);
    const auto shade = [&](int full) {
        return saturate<uint8_t>(brightness * saturate<int>((1 - saturation) * 255 + saturation * full));
    };
    return {shade(std::min(2 * step, 255)), shade(std::min(2 * (255 - step), 255)), shade(0)};
}

eRgb eClientSettings::getPastelColour(int index)
{
    return colourOrFirst(pastelColours, index);
}

eRgb eClientSettings::getSelectionColour(bool live)
{
    // Violet, a hue that the cells' green-to-red value colours never take, so that the mark shows on any cell; the
    // live cursor's the stronger.
    return live ? eRgb{200, 150, 255} : eRgb{240, 220, 255};
}
