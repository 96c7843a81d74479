/*
 * Paints one tab in layers. paint() clears the canvas, draws the time strip, the separators and
 * each row's curves, then the cursor line, then the texts, and shows the result in one go; the
 * diagnostics go straight onto the DC after that. The curves are drawn from trace views, one for
 * the whole log or one for each of two compared laps. Each view turns the viewport's positions
 * into ticks of its own lap.
 */
#include "UI/Graphs/GraphLogDrawer.h"

#include "Common/ClientSettings.h"
#include "Common/Numbers.h"
#include "Model/Log/LogStore.h"
#include "Platform/Clock.h"
#include "UI/Graphs/GraphLettering.h"
#include "UI/Graphs/GraphObjects.h"
#include "UI/Graphs/GraphViewport.h"
#include "UI/Graphs/RowPainter.h"
#include "UI/Graphs/TimeStrip.h"
#include "UI/Panes/LogDiagnostics.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/window.h>

namespace
{
constexpr int cursorRightMargin = 3; // Room for the value marks.
constexpr int separatorHeight = 2;

// `stretch` is how much longer the lap is than the one that it is compared with.
eTraceView viewOfLap(const eGraphViewport& viewport, int lapIndex, eTraceView::eLap which, double stretch)
{
    const eLogLap& lap = theLogStore->laps().at(lapIndex);
    const bool byDistance = eGraphViewport::isByDistance();
    // A position counts ticks from the lap's start, or steps of millimetresPerPosition when the
    // axis is distance. With a stretch of 1.25, position 100 becomes 125; by time, in a lap that
    // starts at tick 2000, that is tick 2125, unless the lap ends sooner.
    const auto tickAt = [&](double position) {
        position = std::floor(position * stretch);
        if (!byDistance)
            return saturate<int>(std::min<double>(lap.startTick + position, lap.endTick));
        return theLogStore->findTickAtDistance(saturate<uint32_t>(theLogStore->getDistanceAt(lap.startTick) +
                                                                  position * eGraphViewport::millimetresPerPosition));
    };
    // The scale is divided by the stretch so that both laps fill the same width: a lap 1.25 times
    // as long gets 0.8 of the pixels per tick. By distance it is divided once more, to give pixels
    // per millimetre.
    return {.startTick = tickAt(viewport.firstVisibleTick()),
            .endLimit = lap.endTick,
            .cursorTick = tickAt(viewport.cursorTick()),
            .scale = viewport.pxPerTick() / stretch / (byDistance ? eGraphViewport::millimetresPerPosition : 1),
            .byDistance = byDistance,
            .lap = which};
}

std::vector<eTraceView> traceViews(const eGraphViewport& viewport)
{
    if (!theLogStore->lapCompareActive())
        return {{viewport.firstVisibleTick(), theLogStore->visibleEndTick(), saturate<int>(viewport.cursorTick()),
                 viewport.pxPerTick()}};

    const eLapComparison& laps = theLogStore->lapComparison();
    const double distanceA = theLogStore->getLapDistance(laps.lapRed);
    const double distanceB = theLogStore->getLapDistance(laps.lapBlue);
    // Laps of 5000 and 5100 give a stretch of 1.02. If either has no length the stretch is 1, as
    // viewOfLap divides by it.
    return {viewOfLap(viewport, laps.lapRed, eTraceView::eLap::a, 1),
            viewOfLap(viewport, laps.lapBlue, eTraceView::eLap::b,
                      distanceA > 0 && distanceB > 0 ? distanceB / distanceA : 1)};
}

void drawRowSeparators(eGraphCanvas& canvas, const wxRect& area, const eGraphTab& tab)
{
    // The last row has no separator. With bottomY at 100 the line fills pixels 99 and 100; paint()
    // ends the row's rectangle at 98 and starts the next row at 101.
    for (int row = 0; row + 1 < tab.rowCount(); ++row)
        canvas.fillRect({0, tab.rows[row].bottomY - 1, area.width, separatorHeight}, graphStyle::line);
}

// A cursor outside the view is drawn at the nearer edge, and gives no x: the curves have other values there.
std::optional<int> drawCursorLine(eGraphCanvas& canvas, const wxRect& area, const eGraphViewport& viewport)
{
    const int pixel = roundTo(viewport.pixelOf(viewport.cursorTick()));
    // The upper limit is above 0 because paint() returns early for a narrower area; std::clamp
    // needs it to be no less than the lower one.
    const int x = graphStyle::plotLeft + std::clamp(pixel, 0, area.width - graphStyle::plotLeft - cursorRightMargin);
    canvas.drawSpan(x, 0, area.GetBottom(), graphStyle::text);
    // The cursor may lie up to two ticks past the right edge and still give an x.
    if (pixel < 0 || pixel > viewport.width() + 2 * viewport.pxPerTick())
        return std::nullopt;
    return x;
}

wxString focusWindowTypeName()
{
    const wxWindow* focus = wxWindow::FindFocus();
    // Without a focused window the name is empty.
    return focus ? focus->GetClassInfo()->GetClassName() : L"";
}

void drawPaintTime(wxDC& dc, const wxRect& area, const eGraphCanvas& canvas, double seconds)
{
    constexpr int padding = 6;
    const wxString text = wxString::Format("%s\n   paint: %.0f ms   lines: %i   rects: %i", focusWindowTypeName(),
                                           seconds * 1000, canvas.graphLinesDrawn, canvas.graphRectsDrawn);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxSize box = dc.GetMultiLineTextExtent(text) + wxSize{2 * padding, 2 * padding};
    const wxPoint corner{area.GetRight() - box.x, area.y + box.y};
    dc.SetPen(wxColour{graphStyle::line});
    dc.SetBrush(wxColour{graphStyle::shade});
    dc.DrawRectangle(corner, box);
    dc.SetTextForeground(graphStyle::text);
    dc.DrawText(text, corner + wxPoint{padding, padding});
}
}

void eGraphLogDrawer::addChannelIfAbsent(uint32_t reference)
{
    if (!m_tab->containsChannel(reference))
        m_tab->appendChannelRow(reference);
}

void eGraphLogDrawer::paint(wxDC& dc, wxSize size, eGraphSurface& surface, const eGraphViewport& viewport,
                            bool paneActive)
{
    const uint64_t started = getPerfCounter();
    const wxRect area{0, 0, size.x, size.y - graphStyle::timeStripHeight};
    eGraphCanvas& canvas = surface.canvas;
    canvas.reset(size, graphStyle::background);
    // With no room for a plot or a row, just the background is shown.
    if (area.width <= graphStyle::plotLeft + cursorRightMargin || area.height <= 0)
        return canvas.show(dc);

    const eTimeStrip timeStrip{viewport, area};
    timeStrip.draw(canvas);

    // The separators and the loop over the rows read bottomY, so the layout comes first.
    m_tab->layoutRows(area.height);
    drawRowSeparators(canvas, area, *m_tab);
    const std::vector<eTraceView> views = traceViews(viewport);
    // The painters are kept because their texts must wait until all curves and the cursor line are
    // drawn, so as to lie on top.
    std::vector<eRowPainter> rows;
    eColumnLayouts layouts;
    for (int index = 0, top = 0; index < m_tab->rowCount(); ++index)
    {
        const int bottom = m_tab->rows[index].bottomY;
        if (const wxRect rect{0, top, area.width, bottom - top - 1}; !rect.IsEmpty())
            rows.emplace_back(*m_tab, index, rect, surface.resources)
                .drawCurves(canvas, views, theGraphLogState->graphLogShowDots, layouts);
        top = bottom + 1;
    }

    const std::optional<int> cursorX = drawCursorLine(canvas, area, viewport);

    eGraphLettering lettering{canvas, dc};
    timeStrip.drawTexts(lettering, surface.resources);
    m_cutNames.clear();
    for (const eRowPainter& row : rows)
    {
        row.drawTexts(lettering, paneActive, cursorX);
        // Kept for onMouse, which shows the whole name as a tool tip.
        std::ranges::move(row.legend().cutNames(), std::back_inserter(m_cutNames));
    }
    lettering.show();

    // This draws on the DC itself, so it must follow show(), which would paint over it.
    theLogDiagnostics->drawLogDiagnosticsIfEnabled(dc, area);
    if (theSettings->getSettingValue(eSetting::logShowDiagnosticInformation))
        drawPaintTime(dc, area, canvas, getElapsedSeconds(started));
}
