/*
 * Paints the first row of a table as a curve over its X bins, with axes, labels, titles and the
 * selection highlighted. Each paint event builds a new painter, whose constructor measures the
 * text, lays out the plot and turns the cells into points that the drawing methods share. The font
 * must therefore be set on the device context before the painter is made. The axes are drawn first
 * and the curve last, so the curve lies on top of the grid.
 */
#include "UI/Tables/TableGraph2D.h"

#include "Common/Numbers.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/Theme.h"

#include <wx/dcbuffer.h>

namespace
{
constexpr int fontSize = 9;
constexpr int valueSteps = 10;
constexpr int tickLength = 6;
constexpr int minLeftMargin = 50;
constexpr int rightMargin = 16;
constexpr int topMargin = 7;

// One painting of the graph. The value axis spans the table's limits.
class eCurvePainter
{
public:
    eCurvePainter(wxDC& dc, const wxSize& size, const eTableConfig& config)
        : m_dc{dc}, m_config{config}, m_range{config.getLimitRange()}, m_textHeight{dc.GetCharHeight()}
    {
        // The first and last labels stand for the width of them all. The left margin holds the
        // rotated title, the labels and two tick lengths: a text height of 15 and labels 30 wide
        // give 15 + 30 + 12 = 57, which exceeds the minimum of 50. Two lines of text below the
        // plot take the bin labels and the X title.
        const int labelWidth = std::max(dc.GetTextExtent(valueLabel(0)).x, dc.GetTextExtent(valueLabel(valueSteps)).x);
        const int left = std::max(minLeftMargin, m_textHeight + labelWidth + 2 * tickLength);
        m_plot = {left, topMargin, size.x - left - rightMargin, size.y - topMargin - tickLength - 2 * m_textHeight};

        // The plot must be set by now, because heightOf() measures from it. Points are spaced by
        // the bins' values, not evenly.
        for (int i = 0; i < config.getColumns(); ++i)
            m_points.emplace_back(
                left + saturate<int16_t>(static_cast<float>(m_plot.width) * config.getBinFraction(eAxis::x, i)),
                heightOf(m_range.fractionOf(config.getCell(i, 0))));
    }

    // In a small window the margins can use up the whole width or height, and then nothing but the
    // background is painted.
    bool hasRoom() const { return !m_plot.IsEmpty(); }

    void drawAxes() const
    {
        const wxPen tickPen{wxColour(drawnColour(eDrawnColour::curveAxis))};
        const wxPen gridPen{drawnColour(eDrawnColour::curveGrid), 1, wxPENSTYLE_DOT};
        // Vertical grid lines stand at the bins, while the horizontal ones divide the value range
        // into ten equal steps.
        for (const wxPoint& point : m_points)
        {
            drawLine(tickPen, {point.x, baseline()}, {point.x, baseline() + tickLength});
            drawLine(gridPen, {point.x, m_plot.y}, {point.x, baseline()});
        }
        for (int k = 0; k <= valueSteps; ++k)
        {
            const int y = heightOfStep(k);
            drawLine(tickPen, {m_plot.x - tickLength, y}, {m_plot.x, y});
            drawLine(gridPen, {m_plot.x, y}, {m_plot.GetRight(), y});
        }
        // Drawn after the grid and just outside the plot, so the dotted lines do not cut into the
        // axes.
        const wxPen axisPen{drawnColour(eDrawnColour::curveAxis), 2};
        drawLine(axisPen, {m_plot.x - 1, baseline()}, {m_plot.x - 1, m_plot.y});
        drawLine(axisPen, {m_plot.x - 1, baseline() + 1}, {m_plot.GetRight(), baseline() + 1});
    }

    // A label that would overlap the one before it is left out.
    void drawLabels() const
    {
        // Labels are placed from the bottom up, and this is the top of the last one drawn. An
        // overlap of two pixels is accepted: with a text height of 15 and the last top at 100, a
        // label at 87 is drawn and one at 88 is left out. The lowest label always appears.
        int freeAbove = INT_MAX;
        for (int k = 0; k <= valueSteps; ++k)
        {
            const wxString text = valueLabel(k);
            const int top = heightOfStep(k) - m_textHeight / 2;
            if (top + m_textHeight - 2 > freeAbove)
                continue;
            m_dc.DrawText(text, m_plot.x - tickLength - 1 - m_dc.GetTextExtent(text).x, top);
            freeAbove = top;
        }

        const int decimals = m_config.getAxisFormat(eAxis::x).decimals;
        std::vector<wxString> texts;
        std::vector<eAxisLabel> labels;
        for (int i = 0; i < std::ssize(m_points); ++i)
        {
            texts.push_back(formatDecimals(m_config.getXBin(i), decimals));
            labels.push_back({m_points[i].x, m_dc.GetTextExtent(texts.back()).x});
        }
        // Numbers closer than a digit's width read as one.
        const std::vector<std::optional<int>> lefts =
            placeAxisLabels(labels, m_plot.GetRight() + rightMargin, m_dc.GetTextExtent("0").x);
        for (size_t i = 0; i < texts.size(); ++i)
            if (lefts[i])
                m_dc.DrawText(texts[i], *lefts[i], baseline() + tickLength);
    }

    void drawTitles() const
    {
        const wxString xTitle = m_config.getAxisInfo(eAxis::x).title;
        // Starts one pixel higher than a full line below the bin labels.
        m_dc.DrawText(xTitle, m_plot.x + (m_plot.width - m_dc.GetTextExtent(xTitle).x) / 2,
                      baseline() + tickLength + m_textHeight - 1);
        const wxString yTitle = wxString::Format("%s [%s]", m_config.table().desc, m_config.table().unit);
        // Text turned by 90 degrees runs upwards from its starting point, so half its length is
        // added to the middle of the plot to centre it.
        m_dc.DrawRotatedText(yTitle, 2, m_plot.y + (m_plot.height + m_dc.GetTextExtent(yTitle).x) / 2, 90);
    }

    // Needs at least one point, which the caller ensures by checking for cells. The filled area
    // goes down first, then the lines, then the markers, so each stays visible over the one
    // before. A segment is highlighted only if both its ends are selected. A single column gives
    // just a marker.
    void drawCurve(const eCellBlock& selection) const
    {
        std::vector<wxPoint> area = m_points;
        area.insert(area.end(), {{m_points.back().x, baseline()}, {m_points.front().x, baseline()}});
        m_dc.SetPen(*wxTRANSPARENT_PEN);
        m_dc.SetBrush(wxColour(drawnColour(eDrawnColour::curveArea)));
        m_dc.DrawPolygon(static_cast<int>(area.size()), area.data());

        const auto isSelected = [&](int column) { return selection.contains({column, 0}); };
        for (int i = 0; i + 1 < std::ssize(m_points); ++i)
            drawLine(isSelected(i) && isSelected(i + 1) ? wxPen{drawnColour(eDrawnColour::selectedCurve), 3}
                                                        : wxPen{wxColour(drawnColour(eDrawnColour::curve))},
                     m_points[i], m_points[i + 1]);

        m_dc.SetPen(wxColour(drawnColour(eDrawnColour::curveMarkerLine)));
        for (int i = 0; i < std::ssize(m_points); ++i)
        {
            m_dc.SetBrush(
                wxColour(drawnColour(isSelected(i) ? eDrawnColour::selectedCurveMarker : eDrawnColour::curveMarker)));
            m_dc.DrawCircle(m_points[i], isSelected(i) ? 5 : 3);
        }
    }

private:
    int baseline() const { return m_plot.y + m_plot.height; }
    // Window coordinates grow downwards, so the height is taken off the baseline: with the
    // baseline at 207 and a plot 200 high, a fraction of 0.25 gives 157.
    int heightOf(float fraction) const
    {
        return baseline() - saturate<int16_t>(static_cast<float>(m_plot.height) * fraction);
    }
    int heightOfStep(int k) const { return heightOf(static_cast<float>(k) / valueSteps); }

    wxString valueLabel(int k) const
    {
        // A narrow range, such as a lambda table's, needs a second decimal to tell its labels apart.
        const float step = (m_range.maximum - m_range.minimum) / valueSteps;
        // From 0.7 to 1.3 the step is 0.06, so the labels read 0.70, 0.76 and so on; from 0 to 100
        // the step is 10 and one decimal is enough.
        const int decimals = m_config.isIntegral() ? 0 : step < 0.1F ? 2 : 1;
        return formatDecimals(m_range.minimum + static_cast<float>(k) * step, decimals);
    }

    void drawLine(const wxPen& pen, wxPoint from, wxPoint to) const
    {
        m_dc.SetPen(pen);
        m_dc.DrawLine(from, to);
    }

    wxDC& m_dc;
    const eTableConfig& m_config;
    eCellRange m_range;
    int m_textHeight;
    wxRect m_plot;
    std::vector<wxPoint> m_points;
};
} // namespace

// Returns one entry per label, in the same order, empty where the label is to be left out. With
// right at 100, a gap of 5 and labels 20 wide centred at 20, 40, 60 and 95, the first goes to 10
// and frees the space from 35. The second would start at 30 and is dropped, the third goes to 50,
// and the last is pushed left from 85 to 80 to stay inside. A dropped label takes no space. One
// that would start left of 1 is dropped, not moved.
std::vector<std::optional<int>> placeAxisLabels(const std::vector<eAxisLabel>& labels, int right, int gap)
{
    std::vector<std::optional<int>> lefts;
    int freeFrom = 1;
    for (const auto& [centre, width] : labels)
    {
        const int left = std::min(centre - width / 2, right - width);
        const bool fits = left >= freeFrom;
        lefts.push_back(fits ? std::optional{left} : std::nullopt);
        if (fits)
            freeFrom = left + width + gap;
    }
    return lefts;
}

eTableGraph2D::eTableGraph2D(wxWindow* parent, eTableGridCtrl& grid) : m_grid{grid}
{
    // wxAutoBufferedPaintDC needs this background style, and it is set before the window is
    // created. The full repaint on resizing is needed because the whole layout depends on the
    // window's size.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    Bind(wxEVT_PAINT, &eTableGraph2D::OnPaint, this);
    // A click hands the keyboard to the grid, where the cells are edited.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { m_grid.SetFocus(); });
}

void eTableGraph2D::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    dc.SetBackground(wxColour(drawnColour(eDrawnColour::curveBackground)));
    dc.Clear();
    eTableEditor& editor = m_grid.editor();
    if (!editor.hasCells())
        return;

    dc.SetFont(wxFontInfo{fontSize}.FaceName(GetFont().GetFaceName()));
    dc.SetTextForeground(drawnColour(eDrawnColour::curveText));
    const eCurvePainter painter{dc, GetClientSize(), editor.config()};
    if (!painter.hasRoom())
        return;
    painter.drawAxes();
    painter.drawLabels();
    painter.drawTitles();
    painter.drawCurve(editor.selection().block());
}
