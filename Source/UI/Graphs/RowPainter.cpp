#include "UI/Graphs/RowPainter.h"

#include "Common/ClientSettings.h"
#include "Common/Numbers.h"
#include "Model/Channels/LogMap.h"
#include "UI/Graphs/GraphCanvas.h"
#include "UI/Graphs/GraphStyle.h"

#include <wx/dc.h>

namespace
{
constexpr eRgb gridColour{47, 47, 51};
constexpr eRgb lapAColour{255, 0, 0};
constexpr eRgb lapBColour{0, 0, 255};

constexpr int enumerationInset = 24; // Keeps the highest value's name from under the legend.
constexpr int leftLabelsEnd = 41;
constexpr int rightLabelsMargin = 10;
constexpr int valueNamesX = 50;
constexpr int rightAxis = 1;
const wxSize valueMarkSize{7, 3};

eRgb colourOf(uint32_t reference, eTraceView::eLap lap)
{
    if (lap == eTraceView::eLap::none)
        return theSettings->getGraphColour(theLogMap->getChannelDef(channelRef::id(reference)).color);
    return lap == eTraceView::eLap::a ? lapAColour : lapBColour;
}

void drawLabel(wxDC& dc, const wxString& text, int endX, int middleY)
{
    const wxSize size = dc.GetTextExtent(text);
    const wxPoint at{std::max(endX - size.x, 0), middleY - size.y / 2};
    if (at.x + size.x > graphStyle::plotLeft)
        dc.DrawRectangle(wxRect{at, size}.Inflate(1, -1));
    dc.DrawText(text, at);
}

void drawValueName(wxDC& dc, const wxString& name, int middleY)
{
    dc.DrawText(name, valueNamesX, middleY - dc.GetCharHeight() / 2);
}
}

eRowPainter::eRowPainter(const eGraphTab& tab, int rowIndex, const wxRect& rect, eGraphResources& resources)
    : m_row{tab.rows.at(rowIndex)}, m_resources{resources}, m_rect{rect},
      m_plot{graphStyle::plotLeft, rect.y, rect.width - graphStyle::plotLeft, rect.height}, m_legend{tab, rowIndex,
                                                                                                     rect, resources}
{
    for (const eGraphAxis& axis : m_row.axes)
    {
        const eDisplayRange& range = m_ranges.emplace_back(axis.getDisplayRange());
        if (!m_kind.valid)
            m_kind = range;
        else if (range.valid)
            m_kind.mergeKind(range);
    }
    if (m_kind.enumeration)
    {
        m_plot.y += enumerationInset;
        m_plot.height = std::max(m_plot.height - enumerationInset, 1);
    }
}

void eRowPainter::drawGrid(eGraphCanvas& canvas) const
{
    if (m_row.activeAxis >= std::ssize(m_ranges) || !m_ranges[m_row.activeAxis].valid || m_kind.bitList)
        return;
    const eDisplayRange& range = m_ranges[m_row.activeAxis];
    for (const eValueScale::eMark& mark : scaleOf(range).marks(range.divider))
        canvas.drawPatternedRect({m_plot.x, mark.y, m_plot.width, 1}, eGraphCanvas::dotted,
                                 mark.value == 0 ? graphStyle::line : gridColour);
}

void eRowPainter::drawCurves(eGraphCanvas& canvas, std::span<const eTraceView> views, bool dots)
{
    canvas.setClip({m_plot.x, m_rect.y, m_plot.width, m_rect.height});
    drawGrid(canvas);
    int item = 0;
    for (size_t axis = 0; axis < m_row.axes.size(); ++axis)
    {
        for (const eChannelSelection& selection : m_row.axes[axis].selections)
        {
            for (const eTraceView& view : selection.isBound() ? views : views.first(0))
            {
                const eTrace trace{selection.id(),
                                   view,
                                   m_plot,
                                   scaleOf(m_ranges[axis]),
                                   m_kind,
                                   colourOf(selection.id(), view.lap),
                                   dots};
                drawChannelTrace(canvas, trace);
                const eLegendRecord record = cursorValue(trace);
                if (view.lap != eTraceView::eLap::b)
                    m_legend.setValueText(item, record.valueText);
                if (record.valueY)
                    m_valueMarks.push_back(*record.valueY);
            }
            ++item;
        }
    }
    m_legend.drawBackdrop(canvas);
    canvas.clearClip();
}

void eRowPainter::drawLaneLabels(wxDC& dc) const
{
    const std::vector<eParamListEntry>& entries = m_kind.parameterList->entries;
    for (int lane = 0, freeFrom = INT_MIN; lane < std::ssize(entries); ++lane)
    {
        const wxRect band = bitLaneRect(m_plot, lane, static_cast<int>(entries.size()));
        const int y = band.y + band.height / 2;
        if (y < freeFrom)
            continue;
        freeFrom = y + dc.GetFontMetrics().ascent;
        drawLabel(dc, wxString::Format("0x%02X", 1U << (entries[lane].value & 31)), leftLabelsEnd, y);
        if (!m_legend.covers(y))
            drawValueName(dc, entries[lane].name, y);
    }
}

void eRowPainter::drawValueScale(wxDC& dc, int axis, bool left) const
{
    if (axis >= std::ssize(m_ranges) || !m_ranges[axis].valid)
        return;
    for (const eValueScale::eMark& mark : scaleOf(m_ranges[axis]).marks(m_ranges[axis].divider))
    {
        drawLabel(dc, mark.text, left ? leftLabelsEnd : m_rect.width - rightLabelsMargin, mark.y);
        if (left && m_kind.enumeration && mark.value == std::floor(mark.value) && !m_legend.covers(mark.y))
            drawValueName(dc, m_kind.parameterList->getValueName(saturate<int32_t>(mark.value)), mark.y);
    }
}

void eRowPainter::drawTexts(wxDC& dc, bool paneActive, std::optional<int> cursorX) const
{
    const wxDCClipper clipper{dc, m_rect};
    dc.SetFont(m_resources.scaleFont);
    dc.SetTextForeground(graphStyle::text);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxColour{graphStyle::background});
    if (m_kind.bitList)
    {
        drawLaneLabels(dc);
    }
    else
    {
        drawValueScale(dc, m_row.activeAxis == rightAxis ? 0 : m_row.activeAxis, true);
        drawValueScale(dc, rightAxis, false);
    }
    m_legend.draw(dc, paneActive);

    if (!cursorX)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    for (const int y : m_valueMarks)
    {
        const wxPoint middle{*cursorX, std::max(std::min(y, m_plot.GetBottom() - 1), m_plot.y + 1)};
        dc.DrawRectangle(middle - valueMarkSize / 2, valueMarkSize);
    }
}
