#pragma once

#include "Model/Channels/ChannelSelection.h"

class ePaneSettings;

// The limits outside which a sample's colour value hides it, in the colour channel's unit.
struct eScatterGating
{
    bool discardBelow = false;
    double belowValue = 0;
    bool discardAbove = false;
    double aboveValue = 100;

    void save(ePaneSettings& settings) const;
    static eScatterGating load(const ePaneSettings& settings);
};

// What a scatter plot shows. The channels are kept in its pane's path, the gating in its pane's settings.
struct eScatterPlotConfig
{
    eChannelSelection x;
    eChannelSelection y;
    eChannelSelection colour;
    eScatterGating gating;

    // The three names with tabs between them. Older layouts, whose names hold no "/", have that instead.
    static eScatterPlotConfig fromPath(const wxString& path);
    wxString toPath() const;

    void rebind();
};
