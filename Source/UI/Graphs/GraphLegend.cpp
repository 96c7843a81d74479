#include "UI/Graphs/GraphLegend.h"

#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogRequestBlock.h"
#include "UI/Graphs/GraphCanvas.h"
#include "UI/Graphs/GraphStyle.h"

#include <wx/control.h>
#include <wx/dc.h>

namespace
{
constexpr eRgb activeBracket{180, 180, 180};
constexpr eRgb otherBracket{120, 120, 120};
constexpr eRgb autoscaleOutline{0, 255, 0};
constexpr eRgb unboundName{255, 0, 0};
constexpr uint8_t backdropAlpha = 200;

constexpr int legendX = 60;
constexpr int bracketX = legendX - 8;
constexpr int backdropWidth = 500;
constexpr int unitWidth = 85; // At the backdrop's right end; the value ends where it begins.
constexpr int widestName = 350;
constexpr int nameGap = 8;

// In a narrow pane the legend gives way to the newest data and to the labels on the right.
constexpr int leastBackdropWidth = 330;
constexpr int freeWidth = 250;

constexpr int rightAxis = 1;
const wxSize serifSize{6, 2};
constexpr int barWidth = 2;
}

wxString legendName(const eChannelSelection& selection)
{
    wxString name = selection.getName();
    if (!selection.isBound())
        return name;

    const uint16_t id = channelRef::id(selection.id());
    const eChannelDef& channel = theLogMap->getChannelDef(id);
    if (wxString rest; name.StartsWith(channel.groupName + " ", &rest))
        name = rest;
    if (channel.clientFlag)
        return name + " (client)";
    const eLogFrequency frequency = workingLogSettings().channelFrequencies[id][0];
    return name + (frequency == eLogFrequency::off ? " (-)" : " (" + getLogFrequencyText(frequency) + " Hz)");
}

eGraphLegend::eGraphLegend(const eGraphTab& tab, int rowIndex, const wxRect& rowRect, eGraphResources& resources)
    : m_tab{tab}, m_rowIndex{rowIndex}, m_row{tab.rows.at(rowIndex)}, m_resources{resources}, m_rowRect{rowRect},
      m_backdrop{graphStyle::plotLeft, rowRect.y,
                 std::clamp(rowRect.width - graphStyle::plotLeft - freeWidth, leastBackdropWidth, backdropWidth),
                 m_row.itemCount() * resources.legendLineHeight + 3},
      m_valueTexts(m_row.itemCount())
{
}

int eGraphLegend::lineTop(int item) const
{
    return m_rowRect.y + item * m_resources.legendLineHeight;
}

void eGraphLegend::drawBackdrop(eGraphCanvas& canvas) const
{
    canvas.shadeRect(m_backdrop, graphStyle::shade, backdropAlpha);
}

void eGraphLegend::drawSelectionMark(wxDC& dc, int item, bool filled) const
{
    const int height = m_resources.legendLineHeight;
    const int width = (height + 1) / 4 + 2;
    dc.SetPen(wxColour{graphStyle::text});
    dc.SetBrush(filled ? wxBrush{graphStyle::text} : *wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(legendX - width - 2, lineTop(item) + 4, width, height - 6);
}

// "[" for an axis whose labels are on the left, "]" for the one on the right, "|" for one without labels.
void eGraphLegend::drawBracket(wxDC& dc, int axis, int firstItem) const
{
    const int top = lineTop(firstItem) + 2;
    const int bottom = lineTop(firstItem + static_cast<int>(m_row.axes[axis].selections.size()));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxColour{axis == m_row.activeAxis ? activeBracket : otherBracket});
    dc.DrawRectangle(bracketX + (axis == rightAxis ? serifSize.x - barWidth : 0), top, barWidth, bottom - top);

    if (axis != rightAxis && axis != (m_row.activeAxis == rightAxis ? 0 : m_row.activeAxis))
        return;
    // A serif is no thicker than its outline.
    if (m_row.axes[axis].autoscale)
        dc.SetBrush(wxColour{autoscaleOutline});
    for (const int y : {top, bottom - serifSize.y})
        dc.DrawRectangle({bracketX, y}, serifSize);
}

void eGraphLegend::drawLine(wxDC& dc, int item, const eChannelSelection& selection) const
{
    const int y = lineTop(item) + 1;
    const int valueEnd = m_backdrop.x + m_backdrop.width - unitWidth;
    const int valueX = valueEnd - dc.GetTextExtent(m_valueTexts[item]).x;
    int nameX = legendX;
    if (selection.isBound())
    {
        const eChannelDef& channel = theLogMap->getChannelDef(channelRef::id(selection.id()));
        const wxBitmap& icon = m_resources.channelIcon(channel);
        dc.DrawBitmap(icon, legendX, y, true);
        nameX += icon.GetLogicalSize().x + 2;

        dc.SetTextForeground(theSettings->getGraphColour(channel.color));
        dc.DrawText(m_valueTexts[item], valueX, y);
        if (!channel.getUnitName().empty())
            dc.DrawText(" [" + channel.getUnitName() + "]", valueEnd, y);
    }
    else
    {
        dc.SetTextForeground(unboundName);
    }

    wxString name = legendName(selection);
    if (const int room = std::clamp(valueX - nameGap - nameX, 1, widestName); dc.GetTextExtent(name).x > room)
        name = wxControl::Ellipsize(name, dc, wxELLIPSIZE_MIDDLE, room, wxELLIPSIZE_FLAGS_NONE);
    dc.DrawText(name, nameX, y);
}

void eGraphLegend::draw(wxDC& dc, bool paneActive) const
{
    dc.SetFont(m_resources.legendFont);
    int item = 0;
    for (int axis = 0; axis < std::ssize(m_row.axes); ++axis)
    {
        const int firstItem = item;
        for (const eChannelSelection& selection : m_row.axes[axis].selections)
        {
            if (m_tab.isPositionSelected({m_rowIndex, item}))
                drawSelectionMark(dc, item, paneActive);
            if (lineTop(item) < m_rowRect.GetBottom())
                drawLine(dc, item, selection);
            ++item;
        }
        if (item > firstItem)
            drawBracket(dc, axis, firstItem);
    }
}
