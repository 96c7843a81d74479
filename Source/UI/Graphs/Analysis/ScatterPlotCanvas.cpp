/*
 * Paints the scatter plot with its axes, colour scale, cursor and titles. A paint rebinds the
 * configured channels, has the plot draw the steps that it lacks, and makes a new bitmap only when
 * the picture has changed. The axes and the colour scale take their ticks from the plot after that
 * update, since it sets their ranges. The grid comes first, then the dots, the cursor and the
 * titles, so that each lies over what was drawn before it.
 */
#include "UI/Graphs/Analysis/ScatterPlotCanvas.h"

#include "Common/Numbers.h"
#include "UI/Graphs/Analysis/ScatterPlotConfig.h"
#include "UI/Graphs/GraphViewport.h"
#include "UI/wx/DistinctNames.h"
#include "UI/wx/Theme.h"

#include <wx/dcbuffer.h>

namespace
{
// Around the plot: room for the labels and the titles.
constexpr int leftMargin = 72;
constexpr int topMargin = 40;
constexpr int rightMargin = 85;
constexpr int bottomMargin = 54;

constexpr int tickSpacing = 50;
constexpr int colourTickSpacing = 80;
constexpr int labelGap = 6;
constexpr int colourBarInset = 18; // Of its middle, from the right edge.
constexpr int colourBarRadius = 6;
constexpr int cursorRadius = 8;
constexpr int titlePoints = 14;
constexpr int titleGap = 2;

constexpr eNamedColour cursorColour{eDrawnColour::scatterCursor};
constexpr eNamedColour majorGridColour{eDrawnColour::scatterMajorGrid};
constexpr eNamedColour minorGridColour{eDrawnColour::scatterMinorGrid};

eStepRange selectedSteps(const eGraphViewport* viewport)
{
    const std::optional<eTickRange> range = viewport ? viewport->range() : std::nullopt;
    // The default range ends before it starts, so no step is highlighted.
    if (!range)
        return {};
    // Widened to whole steps: a selection from 2.4 to 5.1 frames highlights steps 2 to 6.
    return {saturate<int>(std::floor(range->first / ticksPerFrame)),
            saturate<int>(std::ceil(range->last / ticksPerFrame))};
}

int tickX(const wxRect& plot, const eScatterAxis::eTick& tick)
{
    return plot.x + roundTo(tick.fraction * plot.width);
}

int tickY(const wxRect& plot, const eScatterAxis::eTick& tick)
{
    // Fractions grow upwards and pixels downwards: with the plot at 40 and 200 high, a fraction of
    // 0.25 lies at 40 + 150 = 190.
    return plot.y + roundTo((1 - tick.fraction) * plot.height);
}

void drawLabelLeftOf(wxDC& dc, const wxString& label, wxPoint point)
{
    const wxSize size = dc.GetTextExtent(label);
    dc.DrawText(label, point.x - labelGap - size.x, point.y - size.y / 2);
}

void drawAxis(wxDC& dc, const eScatterAxis& axis, const wxRect& plot, wxOrientation direction)
{
    const bool horizontal = direction == wxHORIZONTAL;
    // Numbers above each other need only their height.
    const int leastSpacing = horizontal ? 0 : dc.GetCharHeight() + 2;
    for (const eScatterAxis::eTick& tick : axis.ticks(horizontal ? plot.width : plot.height, tickSpacing, leastSpacing))
    {
        const wxColour dotted = tick.isMajor ? majorGridColour : minorGridColour;
        dc.SetPen(wxPen{tick.isZero ? wxColour{drawnColour(eDrawnColour::scatterZeroLine)} : dotted, 1,
                        tick.isZero ? wxPENSTYLE_SOLID : wxPENSTYLE_DOT});
        const wxPoint foot = horizontal ? wxPoint{tickX(plot, tick), plot.y + plot.height} //
                                        : wxPoint{plot.x, tickY(plot, tick)};
        // Half steps get their grid line as well; only the label is left out below.
        dc.DrawLine(foot, foot + (horizontal ? wxPoint{0, -plot.height} : wxPoint{plot.width, 0}));

        if (tick.isHalfStep)
            continue;
        if (horizontal)
            dc.DrawText(tick.label, foot.x - dc.GetTextExtent(tick.label).x / 2, foot.y + labelGap);
        else
            drawLabelLeftOf(dc, tick.label, foot);
    }
}

// Also sets the text colour: red for a name that is no channel.
wxString beginTitle(wxDC& dc, const eChannelSelection& selection)
{
    // The colour stays set on the device context, so each title must be drawn before the next one
    // is begun.
    dc.SetTextForeground(drawnColour(selection.isBound() ? eDrawnColour::scatterText : eDrawnColour::scatterUnbound));
    return selection.getNameWithUnit();
}
} // namespace

wxString fittedTitle(const wxString& title, int width, const std::function<int(const wxString&)>& widthOf)
{
    // The name and the unit are parted by a line break; without one the whole title is the name
    // and the unit is empty.
    const wxString name = title.BeforeFirst('\n');
    const wxString unit = title.AfterFirst('\n');
    if (widthOf(name + unit) <= width)
        return name + unit;
    const int nameRoom = width - widthOf(unit);
    // The unit stays whole while one letter and the ellipsis fit before it. At 10 pixels a
    // character, a name of 11 and a unit of 4 in a width of 90 leave 50 for the name; a width of
    // 50 leaves 10, too little, so name and unit are shortened as one text.
    if (!unit.empty() && nameRoom >= widthOf(name.Left(1) + "\u2026"))
        return shortenDistinctly(name, {}, nameRoom, widthOf) + unit;
    return shortenDistinctly(name + unit, {}, width, widthOf);
}

int verticalTitleFoot(int length, const wxRect& plot, int height)
{
    // Rotated text runs upwards from its foot: on a plot at 40 and 200 high, a title of 100 starts
    // at 190 and ends at 90, centred on 140.
    const int centred = plot.y + (plot.height + length) / 2;
    // A title of 290 in a height of 294 would start at 285 and run out at the top, so its foot
    // moves down to 292.
    return std::max(std::min(centred, height - titleGap), std::min(length + titleGap, height));
}

eScatterPlotCanvas::eScatterPlotCanvas(wxWindow* parent, eScatterPlotConfig& config, eViewportSource activeViewport)
    : m_config{config}, m_activeViewport{std::move(activeViewport)}
{
    // The buffered paint device context used in onPaint needs this style, which leaves the whole
    // background to the paint handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS);
    Bind(wxEVT_PAINT, &eScatterPlotCanvas::onPaint, this);
}

wxRect eScatterPlotCanvas::plotRect() const
{
    return {wxPoint{leftMargin, topMargin},
            GetClientSize() - wxSize{leftMargin + rightMargin, topMargin + bottomMargin}};
}

void eScatterPlotCanvas::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    dc.SetBackground(wxBrush{wxColour{eScatterPlot::background}});
    dc.Clear();
    const wxRect plot = plotRect();
    // On a canvas no larger than its margins only the background is painted, and the plot is not
    // asked for a picture without area.
    if (plot.IsEmpty())
        return;

    // Comes before the update, which reads the channel references from the selections.
    m_config.rebind();
    const eGraphViewport* viewport = m_activeViewport();
    if (m_plot.update(m_config, plot.GetSize(), selectedSteps(viewport)))
        m_dots = wxBitmap{m_plot.picture()};

    dc.SetFont(GetFont());
    dc.SetTextForeground(drawnColour(eDrawnColour::scatterText));
    drawAxis(dc, m_plot.yAxis(), plot, wxVERTICAL);
    drawAxis(dc, m_plot.xAxis(), plot, wxHORIZONTAL);
    drawColourScale(dc, plot);
    // Moved by the picture's margin, so that dots on the edge of the plot are shown whole.
    dc.DrawBitmap(m_dots, plot.x - eScatterPlot::dotRadius, plot.y - eScatterPlot::dotRadius);
    if (viewport)
        drawCursor(dc, plot, saturate<int>(viewport->cursorTick()));
    drawTitles(dc, plot);
}

void eScatterPlotCanvas::drawColourScale(wxDC& dc, const wxRect& plot) const
{
    const int x = GetClientSize().x - colourBarInset;
    for (const eScatterAxis::eTick& tick : m_plot.colourAxis().ticks(plot.height, colourTickSpacing))
        drawLabelLeftOf(dc, tick.label, {x - colourBarRadius, tickY(plot, tick)});

    // Outlines would show as rings where the circles overlap.
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (int i = 0; i < eScatterPlot::rampSize; ++i)
    {
        dc.SetBrush(wxBrush{wxColour{eScatterPlot::rampColour(i)}});
        // The overlapping circles form a bar with round ends, from the lowest colour at the foot
        // of the plot upwards; on a height of 480 they lie 2 pixels apart.
        dc.DrawCircle(x, plot.y + plot.height - i * plot.height / eScatterPlot::rampSize, colourBarRadius);
    }
}

void eScatterPlotCanvas::drawCursor(wxDC& dc, const wxRect& plot, int tick) const
{
    // There is no cursor where the step's value lies off either axis.
    if (const std::optional<wxPoint> position = m_plot.positionOfStep(tick / ticksPerFrame))
    {
        dc.SetPen(wxPen{wxColour{eScatterPlot::background}});
        dc.SetBrush(wxBrush{wxColour{cursorColour}});
        dc.DrawCircle(plot.GetTopLeft() + *position, cursorRadius);
    }
}

void eScatterPlotCanvas::drawTitles(wxDC& dc, const wxRect& plot) const
{
    // Set before any title is measured, since widthOf uses the context's current font.
    dc.SetFont(wxFontInfo{titlePoints}.FaceName(GetFont().GetFaceName()));
    const wxSize size = GetClientSize();

    const auto widthOf = [&dc](const wxString& text) { return dc.GetTextExtent(text).x; };

    // Centred under the plot, and cut short where the canvas is narrower than the title.
    const wxString xTitle = fittedTitle(beginTitle(dc, m_config.x), std::max(size.x - 2 * titleGap, 0), widthOf);
    const wxSize xExtent = dc.GetTextExtent(xTitle);
    const int centredX = plot.x + (plot.width - xExtent.x) / 2;
    // Kept off the right edge first and the left edge last, so the left one wins if both cannot be
    // met.
    dc.DrawText(xTitle, std::max(titleGap, std::min(centredX, size.x - titleGap - xExtent.x)),
                size.y - xExtent.y - titleGap);

    // Reading upwards, centred on the plot, and cut short where the canvas is shorter than the title.
    const wxString yTitle = fittedTitle(beginTitle(dc, m_config.y), std::max(size.y - 2 * titleGap, 0), widthOf);
    dc.DrawRotatedText(yTitle, titleGap, verticalTitleFoot(dc.GetTextExtent(yTitle).x, plot, size.y), 90);

    wxString colourTitle = beginTitle(dc, m_config.colour);
    // Name and unit share one line, which is not shortened; its right end lines up with the right
    // side of the colour bar.
    colourTitle.Replace("\n", "");
    dc.DrawText(colourTitle, size.x - colourBarInset + colourBarRadius - dc.GetTextExtent(colourTitle).x, labelGap);
}
