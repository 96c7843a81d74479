/*
 * Paints one row of the graph log in two passes: the grid and curves first, then the labels, the
 * legend's texts and the cursor's marks over them. The constructor collects a display range for
 * each axis and merges their kinds, which decides whether the row has a plain scale, named values
 * or bit lanes. drawCurves has to run before drawTexts, because it gives the legend its value
 * texts and gathers the heights of the value marks. Grid, curves and labels convert values through
 * scaleOf on the same plot rectangle, which keeps them level with each other.
 */
#include "UI/Graphs/RowPainter.h"

#include "Common/ClientSettings.h"
#include "Common/Numbers.h"
#include "Model/Channels/LogMap.h"
#include "UI/Graphs/GraphLettering.h"
#include "UI/Graphs/GraphStyle.h"

namespace
{
constexpr eNamedColour gridColour{eDrawnColour::graphGrid};
constexpr eNamedColour valueMarkColour{eDrawnColour::graphValueMark};
constexpr eNamedColour lapAColour{eDrawnColour::graphLapA};
constexpr eNamedColour lapBColour{eDrawnColour::graphLapB};

constexpr int enumerationInset = 24; // Keeps the highest value's name from under the legend.
constexpr int leftLabelsEnd = 41;
constexpr int rightLabelsMargin = 10;
constexpr int valueNamesX = 50;
constexpr int rightAxis = 1;
const wxSize valueMarkSize{7, 3};

// While laps are compared the colour tells the laps apart, so all channels of a row share it;
// otherwise it comes from the channel's definition.
eRgb colourOf(uint32_t reference, eTraceView::eLap lap)
{
    if (lap == eTraceView::eLap::none)
        return theSettings->getGraphColour(theLogMap->getChannelDef(channelRef::id(reference)).color);
    return lap == eTraceView::eLap::a ? lapAColour : lapBColour;
}

// Right-aligned at endX and centred on middleY. A text 30 wide that ends at 41 starts at 11; one
// 50 wide would start at -9, so it is moved to 0 and runs past 41.
wxRect labelBox(const eGraphFont& font, const wxString& text, int endX, int middleY)
{
    const wxSize size{font.widthOf(text), font.lineHeight()};
    return {wxPoint{std::max(endX - size.x, 0), middleY - size.y / 2}, size};
}

void drawLabel(eGraphLettering& lettering, const eGraphFont& font, const wxString& text, const wxRect& box)
{
    // Only a label that reaches into the plot needs a background of its own, to hide the curves
    // beneath it.
    if (box.GetRight() >= graphStyle::plotLeft)
        lettering.canvas().fillRect(wxRect{box}.Inflate(1, -1), graphStyle::background);
    lettering.drawText(font, text, box.GetPosition(), graphStyle::text);
}

void drawValueName(eGraphLettering& lettering, const eGraphFont& font, const wxString& name, int middleY)
{
    lettering.drawText(font, name, {valueNamesX, middleY - font.lineHeight() / 2}, graphStyle::text);
}
}

// Keeps references to the row and to the resources, so both must outlive the painter.
eRowPainter::eRowPainter(const eGraphTab& tab, int rowIndex, const wxRect& rect, eGraphResources& resources)
    : m_row{tab.rows.at(rowIndex)}, m_resources{resources}, m_rect{rect},
      m_plot{graphStyle::plotLeft, rect.y, rect.width - graphStyle::plotLeft, rect.height}, m_legend{tab, rowIndex,
                                                                                                     rect, resources}
{
    for (const eGraphAxis& axis : m_row.axes)
    {
        // An invalid range is stored too, so that an axis number can index m_ranges. m_kind is
        // replaced until it is valid; after that only valid ranges are merged into it.
        const eDisplayRange& range = m_ranges.emplace_back(axis.getDisplayRange());
        if (!m_kind.valid)
            m_kind = range;
        else if (range.valid)
            m_kind.mergeKind(range);
    }
    if (m_kind.enumeration)
    {
        // The bottom edge stays where it was: a row 100 high at y 0 gets a plot from 24 that is 76
        // high.
        m_plot.y += enumerationInset;
        m_plot.height = std::max(m_plot.height - enumerationInset, 1);
    }
}

void eRowPainter::drawGrid(eGraphCanvas& canvas) const
{
    // The grid follows the active axis alone, whose number may lie beyond the axes the row has.
    // Bit lanes have no value scale to draw lines for.
    if (m_row.activeAxis >= std::ssize(m_ranges) || !m_ranges[m_row.activeAxis].valid || m_kind.bitList)
        return;
    const eDisplayRange& range = m_ranges[m_row.activeAxis];
    for (const eValueScale::eMark& mark : scaleOf(range).marks(range.divider))
        canvas.drawPatternedRect({m_plot.x, mark.y, m_plot.width, 1}, eGraphCanvas::dotted,
                                 mark.value == 0 ? graphStyle::line : gridColour);
}

void eRowPainter::drawCurves(eGraphCanvas& canvas, std::span<const eTraceView> views, bool dots,
                             eColumnLayouts& layouts)
{
    // As high as the row, not the plot: with named values the plot starts lower, and the legend's
    // backdrop needs the strip above it.
    canvas.setClip({m_plot.x, m_rect.y, m_plot.width, m_rect.height});
    drawGrid(canvas);
    // Numbers the channels across all axes for the legend. An unbound channel draws nothing but
    // still takes a number, which keeps those after it in step.
    int item = 0;
    for (size_t axis = 0; axis < m_row.axes.size(); ++axis)
    {
        for (const eChannelSelection& selection : m_row.axes[axis].selections)
        {
            for (const eTraceView& view : selection.isBound() ? views : views.first(0))
            {
                const eTrace trace{selection.id(), view,
                                   m_plot,         scaleOf(m_ranges[axis]),
                                   m_kind,         colourOf(selection.id(), view.lap),
                                   dots,           &layouts};
                drawChannelTrace(canvas, trace);
                const eLegendRecord record = cursorValue(trace);
                // Lap b leaves the text alone, so the legend keeps the value of lap a whatever the
                // order of the views. Both laps still get their mark at the cursor.
                if (view.lap != eTraceView::eLap::b)
                    m_legend.setValueText(item, record.valueText);
                // The marks are added to and never cleared, so one painter serves one picture.
                if (record.valueY)
                    m_valueMarks.push_back(*record.valueY);
            }
            ++item;
        }
    }
    // Goes over the curves, but under the legend's texts, which drawTexts adds.
    m_legend.drawBackdrop(canvas);
    canvas.clearClip();
}

// Needs a row of bit lists, whose parameter list it reads without a check. A lane too close to the
// last labelled one goes without a label: with an ascent of 9 and middles at 2, 6, 10 and 14, only
// those at 2 and 14 get one.
void eRowPainter::drawLaneLabels(eGraphLettering& lettering) const
{
    const std::vector<eParamListEntry>& entries = m_kind.parameterList->entries;
    for (int lane = 0, freeFrom = INT_MIN; lane < std::ssize(entries); ++lane)
    {
        const wxRect band = bitLaneRect(m_plot, lane, static_cast<int>(entries.size()));
        const int y = band.y + band.height / 2;
        if (y < freeFrom)
            continue;
        freeFrom = y + m_resources.scaleFont.ascent();
        // Bit 3 reads "0x08". The mask keeps the shift below the 32 bits of the operand.
        const wxString text = wxString::Format("0x%02X", 1U << (entries[lane].value & 31));
        drawLabel(lettering, m_resources.scaleFont, text, labelBox(m_resources.scaleFont, text, leftLabelsEnd, y));
        if (!m_legend.covers(y))
            drawValueName(lettering, m_resources.scaleFont, entries[lane].name, y);
    }
}

std::vector<wxRect> eRowPainter::valueMarks(int cursorX) const
{
    std::vector<wxRect> marks;
    for (const int y : m_valueMarks)
    {
        // Stays a pixel inside the plot, so that the mark, 3 high, fits: in a plot from 0 to 99
        // the middle lies from 1 to 98. In a plot 1 high the limits cross, which std::clamp would
        // not allow; here the upper edge wins.
        const wxPoint middle{cursorX, std::max(std::min(y, m_plot.GetBottom() - 1), m_plot.y + 1)};
        marks.emplace_back(middle - valueMarkSize / 2, valueMarkSize);
    }
    return marks;
}

std::vector<eRowPainter::eScaleLabel> eRowPainter::scaleLabels(int axis, bool left, std::optional<int> cursorX) const
{
    const std::vector<wxRect> marks = cursorX && !left ? valueMarks(*cursorX) : std::vector<wxRect>{};
    std::vector<eScaleLabel> labels;
    if (axis >= std::ssize(m_ranges) || !m_ranges[axis].valid)
        return labels;
    for (const eValueScale::eMark& mark : scaleOf(m_ranges[axis]).marks(m_ranges[axis].divider))
    {
        const wxRect box =
            labelBox(m_resources.scaleFont, mark.text, left ? leftLabelsEnd : m_rect.width - rightLabelsMargin, mark.y);
        // In a narrow pane the legend reaches the labels on the right, and goes before them.
        const auto touches = [&](const wxRect& valueMark) { return wxRect{box}.Inflate(2, 0).Intersects(valueMark); };
        // The box is widened by 2 at each side for the test, so a value mark that merely comes
        // near also hides the label.
        if (left || (!box.Intersects(m_legend.backdrop()) && std::ranges::none_of(marks, touches)))
            labels.push_back({mark.text, box, mark.value, mark.y});
    }
    return labels;
}

void eRowPainter::drawValueScale(eGraphLettering& lettering, int axis, bool left, std::optional<int> cursorX) const
{
    for (const eScaleLabel& label : scaleLabels(axis, left, cursorX))
    {
        drawLabel(lettering, m_resources.scaleFont, label.text, label.box);
        // A mark between two values, such as 1.5, keeps its number but has no name. Where the
        // legend covers the height, only the name is left out.
        if (left && m_kind.enumeration && label.value == std::floor(label.value) && !m_legend.covers(label.y))
            drawValueName(lettering, m_resources.scaleFont,
                          m_kind.parameterList->getValueName(saturate<int32_t>(label.value)), label.y);
    }
}

void eRowPainter::drawTexts(eGraphLettering& lettering, bool paneActive, std::optional<int> cursorX) const
{
    eGraphCanvas& canvas = lettering.canvas();
    canvas.setClip(m_rect);
    if (m_kind.bitList)
    {
        drawLaneLabels(lettering);
    }
    else
    {
        // Axis 1 has its place on the right, so the left shows axis 0 while axis 1 is active. With
        // axis 2 active, the left shows 2 and the right still 1. An axis the row lacks gives no
        // labels.
        drawValueScale(lettering, m_row.activeAxis == rightAxis ? 0 : m_row.activeAxis, true, cursorX);
        drawValueScale(lettering, rightAxis, false, cursorX);
    }
    m_legend.draw(lettering, paneActive);

    if (cursorX)
    {
        for (const wxRect& mark : valueMarks(*cursorX))
            canvas.fillRect(mark, valueMarkColour);
    }
    canvas.clearClip();
}
