// The measures, colours and fonts that the parts of the graph log's picture share. It is dark in either theme.
#pragma once

#include "Common/Rgb.h"
#include "UI/Graphs/GraphFont.h"
#include "UI/wx/Theme.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <map>
#include <vector>

struct eChannelDef;

namespace graphStyle
{
constexpr int plotLeft = 45; // The value labels stand left of it.
constexpr int timeStripHeight = 20;

constexpr eNamedColour background{eDrawnColour::graphBackground};
constexpr eNamedColour text{eDrawnColour::graphText};
constexpr eNamedColour line{eDrawnColour::graphLine};
constexpr eNamedColour shade{eDrawnColour::graphShade};
} // namespace graphStyle

// An icon, and its pixels with their alpha for drawing it into the canvas, which are made once.
struct eGraphIcon
{
    explicit eGraphIcon(const wxBitmap& icon);

    wxBitmap bitmap;
    wxImage image;
};

class eGraphResources
{
public:
    explicit eGraphResources(const wxFont& font);

    // That of the channel's log group, in the channel's graph colour.
    const eGraphIcon& channelIcon(const eChannelDef& channel);

    const eGraphFont scaleFont;
    const eGraphFont legendFont;
    const int legendLineHeight;

private:
    std::map<wxString, std::vector<eGraphIcon>> m_icons;
    std::vector<eRgb> m_iconColours;
};
