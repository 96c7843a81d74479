/*
 * Turns a scatter plot's setup into text and back: the three channel names travel in the pane's
 * path, the colour limits in its settings. A path yields names, and rebind() then connects these
 * to channels.
 */
#include "UI/Graphs/Analysis/ScatterPlotConfig.h"

#include "UI/Graphs/Analysis/EngineChannels.h"
#include "UI/Panes/PaneSettings.h"

namespace
{
constexpr char nameSeparator = '\t'; // The name of an element can hold any character that can be typed.
constexpr char oldNameSeparator = '/';

constexpr const char* belowKey = "z.min";
constexpr const char* aboveKey = "z.max";

// A limit that is off leaves no key behind, because load() takes the presence of the key as the
// switch. Its value is not kept then, and the default returns on loading.
void saveLimit(ePaneSettings& settings, const char* key, bool on, double value)
{
    constexpr int decimals = 3;
    if (on)
        settings.setDouble(key, value, decimals);
    else
        settings.erase(key);
}
} // namespace

void eScatterGating::save(ePaneSettings& settings) const
{
    saveLimit(settings, belowKey, discardBelow, belowValue);
    saveLimit(settings, aboveKey, discardAbove, aboveValue);
}

eScatterGating eScatterGating::load(const ePaneSettings& settings)
{
    const eScatterGating defaults;
    return {.discardBelow = !settings.lookup(belowKey).empty(),
            .belowValue = settings.getDouble(belowKey, defaults.belowValue),
            .discardAbove = !settings.lookup(aboveKey).empty(),
            .aboveValue = settings.getDouble(aboveKey, defaults.aboveValue)};
}

eScatterPlotConfig eScatterPlotConfig::fromPath(const wxString& path)
{
    // A single tab anywhere marks the newer form, in which a "/" is part of a name: "a/b", "c" and
    // "d" joined by tabs come back unchanged.
    const char separator = path.Contains(nameSeparator) ? nameSeparator : oldNameSeparator;
    const wxString afterX = path.AfterFirst(separator);
    eScatterPlotConfig config;
    config.x.setName(path.BeforeFirst(separator));
    config.y.setName(afterX.BeforeFirst(separator));
    // The colour takes all that is left. An old path "a/b" gives x "a", y "b" and an empty colour.
    config.colour.setName(afterX.AfterFirst(separator));
    return config;
}

wxString eScatterPlotConfig::toPath() const
{
    return x.storedName() + nameSeparator + y.storedName() + nameSeparator + colour.storedName();
}

void eScatterPlotConfig::rebind()
{
    for (eChannelSelection* selection : {&x, &y, &colour})
    {
        selection->rebind();
        if (selection->isBound())
            continue;
        // The engine's channels are searched only for a name that the selection could not bind
        // itself, so its own match goes first.
        if (const uint16_t id = findEngineChannel(selection->storedName()); id != noChannel)
            selection->setChannel(id);
    }
}
