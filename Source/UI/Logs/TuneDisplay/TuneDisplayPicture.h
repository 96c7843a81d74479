#pragma once

#include "Common/Rgb.h"
#include "UI/Logs/TuneDisplay/LambdaBars.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCell.h"

#include <vector>

// What the tune display shows in a window of one size at one moment. Two pictures that compare equal draw the same
// pixels, so a window paints again only where its new picture differs from the one it drew.
struct eTuneDisplayPicture
{
    struct eCell
    {
        wxRect area;
        eTuneDisplayReading reading;
        // Of the channel, which its properties change.
        wxString unit;
        size_t group = 0;
        eRgb colour;                  // Of the caption and the icon.
        bool blinkFramePhase = false; // Of an alarm: its red frame rather than its red value. False without one.

        bool operator==(const eCell&) const = default;
    };

    wxSize size;
    wxRect barArea;
    std::vector<eLambdaBar> bars;
    std::vector<eCell> cells;
};
