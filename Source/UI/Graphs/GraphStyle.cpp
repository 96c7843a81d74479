/*
 * Supplies the graph log's fonts and a cache of channel icons that is filled on first request.
 * channelIcon takes the icon's name from the channel's log group and picks the picture in its
 * sequence by the channel's colour index.
 */
#include "UI/Graphs/GraphStyle.h"

#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "UI/wx/IconLibrary.h"

namespace
{
constexpr int scalePoints = 9;
constexpr int legendPoints = 10;
}

eGraphResources::eGraphResources(const wxFont& font)
    : scaleFont{font, scalePoints}, legendFont{font, legendPoints}, legendLineHeight{legendFont.lineHeight()}
{
}

eGraphIcon::eGraphIcon(const wxBitmap& icon) : bitmap{icon}, image{icon.ConvertToImage()}
{
    if (!image.HasAlpha())
        image.InitAlpha();
}

const eGraphIcon& eGraphResources::channelIcon(const eChannelDef& channel)
{
    // A change of the graph colours empties the cache, and references returned before then dangle.
    if (m_iconColours != theSettings->getGraphColours())
    {
        m_iconColours = theSettings->getGraphColours();
        m_icons.clear();
    }

    const std::vector<eLogGroupDef>& groups = theLogMap->logGroups;
    const wxString name = channel.groupIndex < groups.size() ? groups[channel.groupIndex].icon : wxString{};
    std::vector<eGraphIcon>& sequence = m_icons[name];
    if (sequence.empty())
    {
        for (const wxBitmap& icon : theIconLibrary->getSequence(theIconLibrary->hasIcon(name) ? name : "logGraph"))
            sequence.emplace_back(icon);
    }

    // With 8 colours, an index of 8 or more gets the first icon.
    const size_t colour = channel.color;
    return colour < std::min(sequence.size(), m_iconColours.size()) ? sequence[colour] : sequence.at(0);
}
