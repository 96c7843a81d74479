#include "UI/Graphs/GraphStyle.h"

#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "UI/wx/IconLibrary.h"

#include <wx/dcmemory.h>

namespace
{
constexpr int scalePoints = 9;
constexpr int legendPoints = 10;

wxFont withPointSize(wxFont font, int points)
{
    font.SetPointSize(points);
    return font;
}

int lineHeightOf(const wxFont& font)
{
    wxBitmap bitmap{1, 1};
    wxMemoryDC dc{bitmap};
    dc.SetFont(font);
    return std::max(dc.GetCharHeight(), 1);
}
}

eGraphResources::eGraphResources(const wxFont& font)
    : scaleFont{withPointSize(font, scalePoints)}, legendFont{withPointSize(font, legendPoints)},
      legendLineHeight{lineHeightOf(legendFont)}
{
}

const wxBitmap& eGraphResources::channelIcon(const eChannelDef& channel)
{
    if (m_iconColours != theSettings->getGraphColours())
    {
        m_iconColours = theSettings->getGraphColours();
        m_icons.clear();
    }

    const std::vector<eLogGroupDef>& groups = theLogMap->logGroups;
    const wxString name = channel.groupIndex < groups.size() ? groups[channel.groupIndex].icon : wxString{};
    std::vector<wxBitmap>& sequence = m_icons[name];
    if (sequence.empty())
        sequence = theIconLibrary->getSequence(theIconLibrary->hasIcon(name) ? name : "logGraph");

    const size_t colour = channel.color;
    return colour < std::min(sequence.size(), m_iconColours.size()) ? sequence[colour] : sequence.at(0);
}
