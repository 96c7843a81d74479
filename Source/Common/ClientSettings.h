// The user's options, shortcuts and colours. "config.xml" keeps the options and the shortcuts.
#pragma once

#include "Common/Rgb.h"
#include "Common/Single.h"

#include <map>
#include <span>
#include <vector>
#include <wx/string.h>

enum class eSetting
{
    gaugesSize = 2,
    gaugesStyle = 3,
    logShowDiagnosticInformation = 17,
    graphLogAllowMouseWheel = 18,
    skipProjectSaveDialog = 20,
    liveLogMemory = 21, // An index of liveLogMemoryChoices.
};

// What the live log may hold in memory, in megabytes, besides its length in time.
constexpr int liveLogMemoryChoices[] = {128, 256, 512, 1024, 2048};

// The bytes that the setting allows the live log.
size_t liveLogMemoryCap(int settingValue);

struct eSettingDef
{
    eSetting id;
    const char* name; // As stored.
    int standard;
    int minimum;
    int maximum;
};

// A shortcut as the file holds it. The key table says what the action's name means.
struct eStoredBinding
{
    wxString action;
    int key = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

class eClientSettings
{
public:
    eClientSettings();

    static std::span<const eSettingDef> definitions();

    // A missing file is the first start. A damaged one is reported, set aside and changes nothing.
    void load();

    // Reports a failure to the user.
    bool save() const;

    // 0 for an id that is not registered.
    int getSettingValue(eSetting id) const;

    // The value is limited to the setting's range.
    void setSettingValue(eSetting id, int value);

    // Never empty. An index past the end gives the first.
    const std::vector<eRgb>& getGraphColours() const { return m_graphColours; }
    eRgb getGraphColour(int index) const;
    void setGraphColours(std::vector<eRgb> colours);
    void resetGraphColours();

    // Green at 0, yellow at 0.5, red at 1; whitened as the saturation falls from 1, darkened as the brightness does.
    static eRgb getGradientColour(double fraction, double saturation, double brightness);

    // Seven light backgrounds for dark text. Index 0, and any past the end, is white.
    static eRgb getPastelColour(int index);

    static eRgb getSelectionColour(bool live);

    std::vector<eStoredBinding> storedBindings;

private:
    std::map<eSetting, int> m_values;
    std::vector<eRgb> m_graphColours;
};

inline eSingle<eClientSettings> theSettings;
