/*
 * Draws two voltage curves against position and keeps the voltage labels at their ends from
 * overlapping. The curve setters store a copy and ask for a repaint, and onPaint does the drawing.
 * Each paint first measures a voltage label, derives m_layout and m_labelHeight from it, then
 * draws background, axes, curves, marker and labels over one another. drawCurve and drawEdgeLabels
 * read those members, so they must run after the measurement. Texts go through drawText, which
 * also records them in m_paintedTexts.
 */
#include "UI/Tuners/TpsChart.h"

#include "Common/ClientSettings.h"
#include "UI/wx/Theme.h"

#include <wx/dcbuffer.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double fullVolts = 5.0;
// Edge labels start 24 pixels outside the plot, so a gap of 28 leaves 4 pixels between a label of
// the measured width and the window's border, on either side.
constexpr int labelGap = 28;
constexpr int bottomMargin = 25;
// Both limits are exclusive: a curve ending at exactly 97 % gets no label on the right, and one
// starting at exactly 3 % gets none on the left.
constexpr double rightEdgeFrom = 97.0;
constexpr double leftEdgeBelow = 3.0;
const wxColour axisLabelColour{160, 160, 160};

// As the tuners' windows write every voltage, with the same decimal separator.
wxString voltageText(double volts)
{
    return wxString::Format("%.3f V", volts);
}
} // namespace

eTpsChartLayout eTpsChartLayout::of(wxSize client, int labelWidth)
{
    eTpsChartLayout layout;
    // The label width is reserved on both sides. With a label 40 wide and a client area of 400 x
    // 200, left is 68, right 332, top 10 and bottom 175.
    layout.left = labelWidth + labelGap;
    layout.right = client.x - layout.left;
    layout.top = 10;
    layout.bottom = client.y - bottomMargin;
    return layout;
}

wxPoint eTpsChartLayout::map(double percent, double volts) const
{
    // Pixel y grows downwards, so the voltage is subtracted from full scale. In a plot from (68,
    // 10) to (332, 175), 50 % at 2.5 V gives x = 68 + 132 = 200 and y = 10 + 82 = 92, the 82.5
    // being truncated. Values outside 0 to 100 % or 0 to 5 V are not clamped and land outside the
    // axes.
    return {left + static_cast<int>(std::trunc((right - left) * (percent / 100))),
            top + static_cast<int>(std::trunc((bottom - top) * ((fullVolts - volts) / fullVolts)))};
}

eEdgeLabelSlots edgeLabelSlots(const eTpsChartLayout& layout, bool rightEdge, std::optional<int> mainY,
                               std::optional<int> checkY, int th)
{
    const int top = layout.top;
    const int bottom = layout.bottom;
    eEdgeLabelSlots slots;
    if (rightEdge)
    {
        // A missing curve stands in as the far limit, so min and max pick the y of the one that is
        // there.
        slots.upper = std::min(mainY.value_or(bottom), checkY.value_or(bottom));
        slots.lower = std::max(mainY.value_or(top), checkY.value_or(top));
        if (mainY && checkY)
        {
            // With two labels the upper is placed first and the lower pushed at least one label
            // height below it. With top 10, bottom 175 and th 14, ends at y 60 and 65 give slots
            // 60 and 74.
            slots.upper = slots.upper < top ? top : std::min(slots.upper, bottom - th);
            slots.lower = slots.lower < slots.upper + th ? slots.upper + th : std::min(slots.lower, bottom);
        }
    }
    else
    {
        slots.upper = std::min(mainY.value_or(bottom - th), checkY.value_or(bottom - th));
        slots.lower = std::max(mainY.value_or(top + th), checkY.value_or(top + th));
        if (mainY && checkY)
        {
            // The left side also holds the 0 V and 5 V axis labels, so both slots stay one label
            // height inside the plot. With top 10, bottom 175 and th 14, ends at 172 and 174 move
            // to 147 and 161.
            slots.upper = slots.upper < top + th ? top + th : std::min(slots.upper, bottom - 2 * th);
            slots.lower = slots.lower < slots.upper + th ? slots.upper + th : std::min(slots.lower, bottom - th);
        }
    }
    return slots;
}

eTpsChart::eTpsChart(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                     const wxString& name)
    : wxPanel{parent, id, position, size, style, name},
      m_font{wxFontInfo(9).Family(wxFONTFAMILY_DEFAULT).Style(wxFONTSTYLE_NORMAL).Bold()}
{
    // wxAutoBufferedPaintDC needs this style. It also stops the toolkit erasing the background, so
    // onPaint has to fill the whole client area itself.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &eTpsChart::onPaint, this);
}

void eTpsChart::setMainCurve(const eCheckPoints& curve)
{
    m_main = curve;
    Refresh(true);
}

void eTpsChart::setCheckCurve(const eCheckPoints& curve, bool showLines)
{
    m_check = curve;
    m_checkLines = showLines;
    Refresh(true);
}

void eTpsChart::clearMainCurve()
{
    m_main.clear();
    // The limp marker goes with the main curve, so setLimpPoint has to be called again after a
    // clear to show it.
    m_markerShown = false;
    Refresh(true);
}

void eTpsChart::clearCheckCurve()
{
    m_check.clear();
    m_checkLines = true;
    Refresh(true);
}

void eTpsChart::setLimpPoint(double percent, double volts)
{
    m_markerPercent = percent;
    m_markerVolts = volts;
    m_markerShown = true;
}

void eTpsChart::drawCurve(wxDC& dc, const eCheckPoints& curve, const wxColour& colour, bool lines) const
{
    if (lines)
    {
        dc.SetPen(wxPen{colour, 2});
        dc.SetBrush(wxBrush{colour});
        // Empty until the first point is passed, so a curve of one point gets its dot but no line.
        std::optional<wxPoint> previous;
        for (const auto& [percent, volts] : curve)
        {
            const wxPoint point = m_layout.map(percent, volts);
            if (previous)
                dc.DrawLine(*previous, point);
            previous = point;
        }
    }
    dc.SetPen(wxPen{colour, 1});
    dc.SetBrush(wxBrush{colour});
    for (const auto& [percent, volts] : curve)
    {
        const wxPoint point = m_layout.map(percent, volts);
        dc.DrawEllipse(point.x - 3, point.y - 3, 6, 6);
    }
}

void eTpsChart::drawText(wxDC& dc, const wxString& text, wxPoint at)
{
    dc.DrawText(text, at);
    m_paintedTexts.push_back(text);
}

void eTpsChart::drawEdgeLabels(wxDC& dc, bool rightEdge)
{
    // A curve has a label on this side when its end point lies at the edge.
    const auto endOf = [&](const eCheckPoints& curve) -> std::optional<std::pair<double, double>> {
        if (curve.empty())
            return std::nullopt;
        // Takes the first and last entries as the lowest and highest position, so the curve must
        // be ordered by percent. The empty check above has to come first, as an empty curve has no
        // entry to dereference.
        const auto& end = rightEdge ? *curve.rbegin() : *curve.begin();
        if (rightEdge ? end.first > rightEdgeFrom : end.first < leftEdgeBelow)
            return end;
        return std::nullopt;
    };
    const auto mainEnd = endOf(m_main);
    const auto checkEnd = endOf(m_check);
    if (!mainEnd && !checkEnd)
        return;
    const auto yOf = [&](const std::optional<std::pair<double, double>>& end) -> std::optional<int> {
        return end ? std::optional{m_layout.map(end->first, end->second).y} : std::nullopt;
    };
    const eEdgeLabelSlots slots = edgeLabelSlots(m_layout, rightEdge, yOf(mainEnd), yOf(checkEnd), m_labelHeight);
    const double mainVolts = mainEnd ? mainEnd->second : 0.0;
    const double checkVolts = checkEnd ? checkEnd->second : 0.0;

    // Joins the label to its curve with three strokes: level at the slot, slanting to the curve's
    // true y, then level towards the edge. When the slot was not moved they form one straight
    // line.
    const auto draw = [&](const std::pair<double, double>& end, const wxColour& colour, int slot) {
        const int y = m_layout.map(end.first, end.second).y;
        const wxString text = voltageText(end.second);
        const wxSize extent = dc.GetTextExtent(text);
        dc.SetPen(wxPen{colour, 1});
        dc.SetBrush(wxBrush{colour});
        dc.SetTextForeground(colour);
        const int sign = rightEdge ? 1 : -1;
        const int edge = rightEdge ? m_layout.right : m_layout.left;
        dc.DrawLine(edge + sign * 21, slot, edge + sign * 17, slot);
        dc.DrawLine(edge + sign * 17, slot, edge + sign * 9, y);
        dc.DrawLine(edge + sign * 9, y, edge + sign * 5, y);
        const int x = rightEdge ? edge + 24 : edge - 24 - extent.x;
        drawText(dc, text, {x, slot - extent.y / 2});
    };
    // The higher voltage lies higher on the chart and takes the upper slot. At equal voltages main
    // takes the lower and check the upper, so the two never share one. A curve without a label
    // counts as 0 V, which gives the upper slot to the other if its voltage is above zero.
    if (mainEnd)
        draw(*mainEnd, m_mainColour, mainVolts > checkVolts ? slots.upper : slots.lower);
    if (checkEnd)
        draw(*checkEnd, m_checkColour, checkVolts < mainVolts ? slots.lower : slots.upper);
}

void eTpsChart::onPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    const wxSize client = GetClientSize();
    // The font must be set before anything is measured, since the layout depends on the text
    // extents.
    dc.SetFont(m_font);
    m_paintedTexts.clear();
    const wxSize label = dc.GetTextExtent(voltageText(0));
    m_labelHeight = label.y;
    m_layout = eTpsChartLayout::of(client, label.x);

    const wxColour background = eClientSettings::getPastelColour(0);
    dc.SetPen(wxPen{background, 1});
    dc.SetBrush(wxBrush{background});
    dc.DrawRectangle(0, 0, client.x, client.y);

    // The axes stand out from the pastel background in the light theme and from the dark window in the dark one.
    const wxColour axis = isDarkTheme ? wxColour{220, 220, 220} : wxColour{0, 0, 0};
    dc.SetPen(wxPen{axis, 3});
    dc.SetBrush(wxBrush{axis});
    const eTpsChartLayout& l = m_layout;
    dc.DrawLine(l.left, l.top, l.left, l.bottom);
    dc.DrawLine(l.left, l.top, l.left - 5, l.top);
    dc.DrawLine(l.left, l.bottom, l.left - 5, l.bottom);
    dc.DrawLine(l.left, l.bottom, l.right, l.bottom);
    dc.DrawLine(l.right, l.bottom, l.right, l.bottom + 3);
    dc.DrawLine(l.left, l.bottom, l.left, l.bottom + 3);

    // The check curve goes first so that the main curve stays visible where they cross.
    drawCurve(dc, m_check, m_checkColour, m_checkLines);
    drawCurve(dc, m_main, m_mainColour, true);
    if (m_markerShown)
    {
        const wxPoint marker = l.map(m_markerPercent, m_markerVolts);
        dc.SetPen(wxPen{m_mainColour, 2});
        dc.SetBrush(wxBrush{m_mainColour});
        dc.DrawEllipse(marker.x - 2, marker.y - 2, 4, 4);
    }
    drawEdgeLabels(dc, false);
    drawEdgeLabels(dc, true);

    dc.SetTextForeground(axisLabelColour);
    const auto text = [&](const wxString& value, auto place) { drawText(dc, value, place(dc.GetTextExtent(value))); };
    text(voltageText(0), [&](wxSize e) { return wxPoint{l.left - e.x - 24, l.bottom - e.y / 2}; });
    text(voltageText(fullVolts), [&](wxSize e) { return wxPoint{l.left - e.x - 24, l.top - e.y / 2}; });
    text("0 %", [&](wxSize e) { return wxPoint{l.left - e.x / 2, l.bottom + 7}; });
    text("100 %", [&](wxSize e) { return wxPoint{l.right - e.x / 2, l.bottom + 7}; });
}
