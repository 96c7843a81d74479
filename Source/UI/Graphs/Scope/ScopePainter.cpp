/*
 * Paints the whole scope pane: row backgrounds with grid and selection, bars for the primary
 * periods, pulses with their labels, event bars, the time axis, and the readout beside the mouse.
 * drawScope builds a painter for a single paint; its constructor measures the text and fixes the
 * height, and paint() then runs the layers from back to front. Times become pixels through the
 * view, and heights within a row come from eRowArea, which squeezes a low row.
 */
#include "UI/Graphs/Scope/ScopePainter.h"

#include "Common/Numbers.h"
#include "Common/Rgb.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>

namespace
{
struct eThemed
{
    eDrawnColour name;

    wxColour get() const { return drawnColour(name); }
};

namespace colour
{
constexpr eThemed primary{eDrawnColour::scopePrimary};
constexpr eThemed camshaft{eDrawnColour::scopeCamshaft};
constexpr eThemed eventRowPulse{eDrawnColour::scopeEventPulse};
constexpr eThemed text{eDrawnColour::scopeText};
constexpr eThemed rangeText{eDrawnColour::scopeRangeText};
constexpr eThemed rows[] = {{eDrawnColour::scopeRow}, {eDrawnColour::scopeOtherRow}};
constexpr eThemed selection{eDrawnColour::scopeSelection};
constexpr eThemed minorGrid{eDrawnColour::scopeMinorGrid};
constexpr eThemed majorGrid{eDrawnColour::scopeMajorGrid};
constexpr eThemed separator{eDrawnColour::scopeSeparator};
constexpr eThemed axis{eDrawnColour::scopeAxis};
constexpr eThemed axisLine{eDrawnColour::scopeAxisLine};
constexpr eThemed mouseLine{eDrawnColour::scopeMouseLine};
constexpr eThemed red{eDrawnColour::scopeMissing};
constexpr eThemed green{eDrawnColour::scopeMarker};
constexpr eThemed wait{eDrawnColour::scopeWait};
constexpr eThemed lanes[eScopeEventPairing::lanes] = {{eDrawnColour::scopeLane1},
                                                      {eDrawnColour::scopeLane2},
                                                      {eDrawnColour::scopeLane3},
                                                      {eDrawnColour::scopeLane4},
                                                      {eDrawnColour::scopeLane5}};
}

constexpr const char* rowLabels[eScopeTrace::rowCount] = {"PRIMARY TRIGGER",
                                                          "SECONDARY TRIGGER",
                                                          "INTAKE1 CAMSHAFT",
                                                          "INTAKE2 CAMSHAFT",
                                                          "EXHAUST1 CAMSHAFT",
                                                          "EXHAUST2 CAMSHAFT",
                                                          "EVENTS"};

constexpr int leastHeight = 300;
constexpr int rowFontPoints = 9;
constexpr int rowShares = 11; // One for each signal; the events have the rest.
constexpr int rowGap = 3;
// Six gaps of rowGap between the seven rows (18), axisHeight (17) and 2 pixels to spare.
constexpr int belowRows = 37;
constexpr int axisHeight = 17;
constexpr int readoutTop = 52;

// From the top of a row. A row lower than `fullRowHeight` keeps its title's line, and squeezes what a signal draws
// below it: the pulses from `marker2Level` to `baseLevel`, and the tooth numbers, so long as they fit, under that.
constexpr int fullRowHeight = 80;
constexpr int titleLevel = 5;
constexpr int marker2Level = 25;
constexpr int pulseLevel = 40;
constexpr int baseLevel = 50;
constexpr int edgeTickLevel = 55;
constexpr int leastPulseHeight = 8; // Marker 2 and the pulse, from `marker2Level` to `baseLevel`.

constexpr int markerSize = 5;
constexpr int majorGridMs = 10;
constexpr double minorGridZoom = 10;
constexpr int periodBarRows = 3;

// What is drawn for a time reaches no further than this from it.
constexpr int labelReach = 200;

// Where the teeth stand too close for all their numbers, those that divide by one of these are kept.
constexpr int toothStrides[] = {1, 2, 5, 10, 20, 30, 60};

// In the row font.
struct eRowText
{
    // Measured by a window or a device context.
    template <class Measurer>
    eRowText(const Measurer& measurer, const wxFont& windowFont)
    {
        wxFont font = windowFont;
        font.SetPointSize(rowFontPoints);
        measurer.GetTextExtent("M", nullptr, &height, nullptr, nullptr, &font);
        measurer.GetTextExtent("888", &widestNumber, nullptr, nullptr, nullptr, &font);
    }

    int height = 0;
    int widestNumber = 0; // A tooth number has up to three digits.
};

// From the base line down: a tooth number that reads upwards, on its patch, above marker 1.
int numberRoom(int length)
{
    // Beyond the marker, the 3 pixels are one at each end of the text, and one because
    // drawToothNumber wants the patch to begin strictly below the base line.
    return length + markerSize + 3;
}

struct eRowArea
{
    eRowArea(int rowTop, int rowHeight, const eRowText& text) : top{rowTop}, height{rowHeight}, titleHeight{text.height}
    {
        // The title moves up in proportion, but its text can't shrink, so the signal starts at
        // least one pixel under it. With a height of 60 and text 15 high, titleTop is 5 * 60 / 80
        // = 3 and signalTop is the greater of 19 and 18.
        const int scaled = std::min(height, fullRowHeight);
        titleTop = titleLevel * scaled / fullRowHeight;
        signalTop = std::max(titleTop + titleHeight + 1, marker2Level * scaled / fullRowHeight);
        const int signal = height - signalTop;
        // The room under the base line gets its usual share, 30 of 55 parts, or more if a
        // three-digit number needs it and the pulse can spare it. With 41 pixels of signal and a
        // number 21 wide, that is the greater of 22 and min(29, 33), which leaves 12 for the
        // pulse.
        const int numbers = std::max(signal * (fullRowHeight - baseLevel) / (fullRowHeight - marker2Level),
                                     std::min(numberRoom(text.widestNumber), signal - leastPulseHeight));
        baseTop = height - numbers;
    }

    int bottom() const { return top + height; }
    int titleY() const { return top + titleTop; }
    int titleBottom() const { return titleY() + titleHeight; }
    // For offsets from `marker2Level` on.
    int level(int offset) const
    {
        // From full height up, the offsets are plain pixels. In a lower row the parts above and
        // below the base line are scaled separately and meet at baseTop: with signalTop 19,
        // baseTop 31 and height 60, pulseLevel gives 19 + 15 * 12 / 25 = 26.
        if (height >= fullRowHeight)
            return top + offset;
        if (offset <= baseLevel)
            return top + signalTop + (offset - marker2Level) * (baseTop - signalTop) / (baseLevel - marker2Level);
        return top + baseTop + (offset - baseLevel) * (height - baseTop) / (fullRowHeight - baseLevel);
    }

    int top;
    int height;
    int titleHeight;
    int titleTop;  // These from the row's top.
    int signalTop; // Where marker 2 is drawn.
    int baseTop;   // The base line.
};

// Every signal row holds its title, a pulse, and the tooth numbers.
int leastHeightFor(const eRowText& text)
{
    // Adds up what eRowArea hands out. Text 15 high and 21 wide gives 5 + 15 + 1 + 8 + 29 = 58,
    // and so 11 * 59 + 37 = 686 for the graph.
    const int leastRow = titleLevel + text.height + 1 + leastPulseHeight + numberRoom(text.widestNumber);
    return std::max(leastHeight, rowShares * (leastRow + 1) + belowRows);
}

class eScopePainter
{
public:
    // Members are initialized in the order of their declaration, at the end of the class: m_text
    // has to stay ahead of m_textHeight and m_height, which are computed from it.
    eScopePainter(wxDC& dc, wxSize clientSize, int scrolledBy, const eScopeTrace& trace, const eScopeView& view,
                  const eScopeMarks& marks)
        : m_dc{dc}, m_text{dc, dc.GetFont()},
          m_textHeight{m_text.height}, m_width{clientSize.x}, m_height{std::max(clientSize.y, leastHeightFor(m_text))},
          m_top{-scrolledBy}, m_trace{trace}, m_view{view}, m_marks{marks}
    {
    }

    // All backgrounds come first, because each reaches a few pixels into the next row and the
    // period bars rise through several rows: painted row by row, a later background would wipe out
    // what stands there.
    void paint()
    {
        const wxFont windowFont = m_dc.GetFont();
        wxFont rowFont = windowFont;
        rowFont.SetPointSize(rowFontPoints);
        m_dc.SetFont(rowFont);
        m_dc.SetTextForeground(colour::text.get());

        for (int row = 0; row < eScopeTrace::rowCount; ++row)
            drawBackground(row);
        if (m_marks.periodBars)
            drawPeriodBars(rowArea(eScopeTrace::eventRow - 1));
        for (int row = 0; row < eScopeTrace::rowCount; ++row)
            drawRow(row);

        m_dc.SetFont(windowFont);
        drawTimeAxis();
        if (m_marks.mouseX)
            drawCursorInfo(*m_marks.mouseX);
    }

private:
    eRowArea rowArea(int row) const
    {
        // Both edges are computed from the row number, so rounding doesn't add up over the rows. A
        // height of 697 leaves 660: signal rows of 60, and 300 for the events, whose top is at 360
        // + 18.
        const int usable = m_height - belowRows;
        const int above = row * usable / rowShares;
        const int through = row == eScopeTrace::eventRow ? usable : (row + 1) * usable / rowShares;
        return {m_top + above + rowGap * row, through - above, m_text};
    }

    int x(double time) const { return m_view.pixelAt(time); }
    bool isInView(double a, double b) const
    {
        return x(std::max(a, b)) > -labelReach && x(std::min(a, b)) < m_width + labelReach;
    }

    void setPen(const eThemed& colour) { m_dc.SetPen(wxPen{colour.get()}); }

    void fill(const eThemed& colour, const wxRect& area)
    {
        // Only the pen is restored; the brush stays changed. drawPulses depends on this, since it
        // goes on drawing lines after it fills a marker.
        const wxDCPenChanger noOutline{m_dc, *wxTRANSPARENT_PEN};
        m_dc.SetBrush(wxBrush{colour.get()});
        m_dc.DrawRectangle(area);
    }

    void drawBackground(int row)
    {
        const eRowArea area = rowArea(row);
        const int height = area.height + rowGap + 1;
        fill(colour::rows[row % 2], {0, area.top, m_width, height});
        const int left = std::max(x(std::min(m_marks.cursor1, m_marks.cursor2)), 0);
        const int right = x(std::max(m_marks.cursor1, m_marks.cursor2));
        if (right > left)
            fill(colour::selection, {left, area.top, right - left, height});

        const wxPen minor{colour::minorGrid.get(), 1, wxPENSTYLE_DOT};
        const wxPen major{colour::majorGrid.get(), 1, wxPENSTYLE_DOT};
        for (int time = m_view.start(); x(time) < m_width; ++time)
        {
            if (time % majorGridMs != 0 && m_view.zoom() < minorGridZoom)
                continue;
            m_dc.SetPen(time % majorGridMs == 0 ? major : minor);
            m_dc.DrawLine(x(time), area.top + rowGap, x(time), area.bottom() + rowGap);
        }
    }

    void drawRow(int row)
    {
        const eRowArea area = rowArea(row);
        setPen(row == 0 ? colour::primary : row == eScopeTrace::eventRow ? colour::eventRowPulse : colour::camshaft);
        // The labels follow the pulses, since a tooth number's patch has to cover the edge ticks
        // that drawPulses leaves.
        drawPulses(m_trace.row(row), area);
        drawPulseLabels(row, area);
        if (row == eScopeTrace::eventRow)
            for (const eScopeEventBar& bar : m_trace.events())
                drawEvent(bar, area);

        m_dc.DrawText(rowLabels[row], 20, area.titleY());
        setPen(colour::separator);
        m_dc.DrawLine(0, area.top + 1, m_width, area.top + 1);
    }

    // Draws one line that runs along the base and steps to the peak for each pulse; drawnTo is
    // where the next piece begins. It starts at -1, just outside the window, so the base line
    // comes in from the left edge. The pulses must be in order of their end: the loop stops after
    // the first one that ends past the right edge, which is itself still drawn.
    void drawPulses(const eScopeRow& row, eRowArea area)
    {
        const int base = area.level(row.inverted ? pulseLevel : baseLevel);
        const int peak = area.level(row.inverted ? baseLevel : pulseLevel);
        int drawnTo = -1;
        for (const eScopePulse& pulse : row.pulses)
        {
            const int start = x(pulse.start);
            const int end = x(pulse.end);
            // Of the pulses that end on one pixel, only those that are marked as special are worth drawing again.
            if (end < 0 || (end == drawnTo && !pulse.marker1))
                continue;
            const wxPoint outline[] = {{drawnTo, base}, {start, base}, {start, peak}, {end, peak}, {end, base}};
            m_dc.DrawLines(std::size(outline), outline);
            m_dc.DrawLine(end, area.level(edgeTickLevel), end, area.bottom());
            if (pulse.marker1)
                fill(colour::red, {end - markerSize / 2, area.bottom() - markerSize, markerSize, markerSize});
            if (pulse.marker2)
                fill(colour::green, {end - markerSize / 2, area.level(marker2Level), markerSize, markerSize});
            drawnTo = end;
            if (end > m_width)
                break;
        }
    }

    bool deservesNumber(const eScopePulse& pulse) const
    {
        // Takes the first stride whose numbers stand at least a text height apart. At 0.5 ms a
        // tooth and 8 pixels a millisecond the pitch is 4; for text 15 high, stride 2 gives only 8
        // but 5 gives 20, so teeth 0, 5 and 10 are numbered. Tooth 0 qualifies even when no stride
        // is wide enough.
        const double pitch = pulse.period * m_view.zoom();
        const auto* stride =
            std::ranges::find_if(toothStrides, [&](int teeth) { return teeth * pitch >= m_textHeight; });
        return pulse.tooth && (pulse.tooth == 0 || (stride != std::end(toothStrides) && *pulse.tooth % *stride == 0));
    }

    // It reads upwards, on a patch that hides the edge ticks but not the pulses. False when the row is too low for it.
    bool drawToothNumber(int tooth, int centre, eRowArea area, const eThemed& background)
    {
        const wxString text = intToString(tooth);
        const int left = centre - m_textHeight / 2;
        const int bottom = area.bottom() - markerSize - 1;
        const int top = bottom - m_dc.GetTextExtent(text).x - 1;
        if (top <= area.level(baseLevel))
            return false;
        fill(background, {left, top, m_textHeight, bottom - top + 1});
        m_dc.DrawRotatedText(text, left, bottom, 90);
        return true;
    }

    // No label is written over its neighbour.
    void drawPulseLabels(int row, eRowArea area)
    {
        int numbersFreeFrom = -labelReach;
        int factorsFreeFrom = -labelReach;
        for (const eScopePulse& pulse : m_trace.row(row).pulses)
        {
            if (!isInView(pulse.end, pulse.end))
                continue;
            const int end = x(pulse.end);
            if (end >= numbersFreeFrom && deservesNumber(pulse))
            {
                // True when exactly one cursor lies after the edge, so their order doesn't matter
                // and equal cursors select nothing. With cursors at 10 and 20, an edge at 10 is
                // inside and one at 20 is not.
                const bool selected = (pulse.end < m_marks.cursor1) != (pulse.end < m_marks.cursor2);
                if (drawToothNumber(*pulse.tooth, end, area, selected ? colour::selection : colour::rows[row % 2]))
                    numbersFreeFrom = end + m_textHeight - 2;
            }
            if (m_marks.factors && pulse.factor && end >= factorsFreeFrom)
            {
                const wxString text = wxString::Format("*%.2f", *pulse.factor);
                const int width = m_dc.GetTextExtent(text).x + 2;
                m_dc.DrawText(text, end - width - (pulse.tooth ? m_textHeight / 2 : 0), area.bottom() - m_textHeight);
                factorsFreeFrom = end + width;
            }
        }
    }

    void drawPeriodBars(eRowArea area)
    {
        const double longest = m_trace.longestPrimaryPeriod();
        if (longest <= 0)
            return;
        setPen(colour::red);
        for (const eScopePulse& pulse : m_trace.primaryPulses())
        {
            if (!isInView(pulse.end, pulse.end))
                continue;
            // The longest settled period stands three rows high: with rows of 60 pixels and a
            // longest period of 4 ms, 2 ms gives 90. Slower pulses from the start of the capture
            // aren't counted in longest and could rise further, hence the limit.
            const double height = std::min<double>(periodBarRows * area.height * pulse.period / longest, m_height);
            m_dc.DrawLine(x(pulse.end) - 2, static_cast<int>(area.bottom() - height), x(pulse.end) - 2, area.bottom());
        }
    }

    // Left out where it would be written over another, unless it reports a fault.
    void drawEventLabel(const eScopeEventBar& bar, wxPoint at)
    {
        auto& neighbours = m_lastEventLabels[bar.lane];
        // One pixel wide at first: only the place where the label starts is tested, before its
        // text is measured. The real width is then stored for the bars that follow.
        wxRect area{at, wxSize{1, m_textHeight / 2}};
        if (!bar.outOfOrder &&
            std::ranges::any_of(neighbours, [&](const wxRect& last) { return last.Intersects(area); }))
            return;
        area.width = m_dc.GetTextExtent(bar.label).x;
        neighbours[bar.index] = area;
        const wxDCTextColourChanger textColour{m_dc, (bar.outOfOrder ? colour::red : colour::text).get()};
        m_dc.DrawText(bar.label, at);
    }

    void drawEvent(const eScopeEventBar& bar, eRowArea area)
    {
        if (!isInView(std::min(bar.from.waitStart, bar.to.waitStart), std::max(bar.from.time, bar.to.time)))
            return;
        const int lane = bar.lane + 1;
        const int labelHeight = m_textHeight - 3;
        // Spreads the lanes over the row, keeps the first ones clear of the title, and sets bars
        // of a higher index lower. In a row 300 high whose title ends 20 below the top, with
        // labels 12 high, lane 1 takes max(20, 32) = 32 and lane 5 max(220, 80) = 220; index 1
        // adds 4 in the first and 20 in the last.
        const int y = std::max(area.top - 30 + lane * area.height / 6, area.titleBottom() + lane * labelHeight) +
                      lane * 4 * bar.index;
        const int from = x(bar.from.time);
        const int to = x(bar.to.time);

        drawEventLabel(bar, {from, y - labelHeight});

        setPen(colour::lanes[bar.lane]);
        m_dc.DrawLine(from, y + 8, from, y + 4);
        m_dc.DrawLine(to, y + 12, to, y + 4);
        if (bar.outOfOrder)
        {
            m_dc.DrawLine(from - 10, y + 4, from, y + 4);
            m_dc.DrawLine(to + 10, y + 4, to, y + 4);
            setPen(colour::red);
            // The brush still holds the last fill; without this the rectangle would cover the bar.
            m_dc.SetBrush(*wxTRANSPARENT_BRUSH);
            m_dc.DrawRectangle(wxRect{wxPoint{from - 15, y + 1}, wxPoint{to + 15, y + 14}});
        }
        else
            m_dc.DrawLine(from, y + 4, to, y + 4);

        setPen(colour::wait);
        m_dc.DrawLine(x(bar.from.waitStart), y + 6, from, y + 6);
        if (bar.kind != eScopeEventKind::TopDeadCentre)
            m_dc.DrawLine(x(bar.to.waitStart), y + 10, to, y + 10);
    }

    void drawTimeAxis()
    {
        const int top = m_top + m_height - axisHeight;
        fill(colour::axis, {0, top, m_width, axisHeight});
        setPen(colour::axisLine);
        m_dc.DrawLine(0, top, m_width, top);

        const int step = m_view.tickStep();
        // Begins at least one tick before the view and ends one past it, because half of a centred
        // label can reach in from outside. A start of 130 with steps of 50 begins at (2 - 1) * 50
        // = 50.
        for (int tick = std::max(m_view.start() / step - 1, 0) * step; x(tick - step) < m_width; tick += step)
        {
            const wxString number = intToString(tick);
            const wxSize size = m_dc.GetTextExtent(number);
            // The number alone is centred, with its unit trailing; tick 0 isn't, as its left half
            // could fall outside the window.
            m_dc.DrawText(number + " ms", x(tick) - (tick == 0 ? 0 : size.x / 2), top + 1 + (axisHeight - size.y) / 2);
        }
    }

    void drawCursorInfo(int mouseX)
    {
        const auto [range, plain] = m_trace.readout(m_marks.cursor1, m_marks.cursor2, m_view.timeAt(mouseX));
        std::vector<wxString> lines = range;
        lines.insert(lines.end(), plain.begin(), plain.end());
        int width = 0;
        for (const wxString& line : lines)
            width = std::max(width, m_dc.GetTextExtent(line + " ").x);

        const int lineHeight = m_dc.GetCharHeight() + 1;
        // Flips to the left of the mouse where it would run past the right edge. readoutTop
        // ignores m_top, so the readout keeps its place in the window when the graph is scrolled.
        const int left = mouseX + width <= m_width ? mouseX : mouseX - width;
        fill(colour::rows[0], {left, readoutTop, width, lineHeight * int(lines.size())});
        for (size_t line = 0; line < lines.size(); ++line)
        {
            m_dc.SetTextForeground((line < range.size() ? colour::rangeText : colour::text).get());
            m_dc.DrawText(lines[line], left, readoutTop + lineHeight * line);
        }
        setPen(colour::mouseLine);
        m_dc.DrawLine(mouseX, 0, mouseX, m_height);
    }

    wxDC& m_dc;
    const eRowText m_text;
    const int m_textHeight;
    const int m_width;
    const int m_height;
    const int m_top;
    const eScopeTrace& m_trace;
    const eScopeView& m_view;
    const eScopeMarks& m_marks;
    wxRect m_lastEventLabels[eScopeEventPairing::lanes][eScopeEventPairing::indexesPerLane];
};
}

int leastScopeHeight(const wxWindow& graph)
{
    // Goes through the same leastHeightFor as the painter, so both come to the same height as long
    // as the device context is given the window's font.
    return leastHeightFor(eRowText{graph, graph.GetFont()});
}

void drawScope(wxDC& dc, wxSize clientSize, int scrolledBy, const eScopeTrace& trace, const eScopeView& view,
               const eScopeMarks& marks)
{
    eScopePainter{dc, clientSize, scrolledBy, trace, view, marks}.paint();
}
