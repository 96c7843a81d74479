#include "UI/Logs/TuneDisplay/TuneDisplayCellLayout.h"

#include "Model/Channels/LogMap.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCell.h"
#include "UI/Logs/TuneDisplay/TuneDisplayText.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>

#include <cstdlib>
#include <limits>

namespace
{
constexpr int valueCharacters = 8;
constexpr int labelCharacters = 22;
constexpr int smallestFontSize = 10;
constexpr int textMargin = 4;
constexpr const char* noValue = "---";
constexpr const wchar_t* ellipsis = L"\u2026";

eCellText measured(wxDC& dc, const wxString& text)
{
    return {text, dc.GetFont(), {{}, measureText(dc, text)}};
}

// Cut short, in the font selected, where it is wider than that.
wxString shortened(wxDC& dc, const wxString& text, int width)
{
    wxString kept = text;
    for (size_t length = text.length(); length > 1 && measureText(dc, kept).x > width;)
        kept = text.Left(--length).Trim() + ellipsis;
    return kept;
}

// How many pixels the caption's last line reaches into the cell's frame, or below it.
int captionOverflow(const eCellLayout& layout, const wxRect& area)
{
    const eCellText& last = layout.secondLine.text.empty() ? layout.firstLine : layout.secondLine;
    return last.box.GetBottom() + 1 - area.GetBottom();
}

// The value and its unit stand on `bottom`, in the largest font up to `fontSize` that is narrow enough and no higher
// than `height`, if the smallest legible one is; false otherwise. The top of its box is blank, and may lie on the
// cell's frame.
bool layOutValue(wxDC& dc, eCellLayout& layout, const wxRect& area, const eTuneDisplayReading& reading, int fontSize,
                 int bottom, int height)
{
    const wxString value = reading.value.value_or(noValue);
    const wxString unit = reading.value ? " " + reading.channel->getUnitName() : wxString{};
    for (;; --fontSize)
    {
        dc.SetFont(tuneDisplayFont(std::max(fontSize / 2, smallestLegibleFontSize), true));
        layout.unit = measured(dc, unit);
        selectFontToFit(dc, value, area.width - layout.unit.box.width - textMargin, fontSize, true);
        layout.value = measured(dc, value);
        fontSize = std::min(fontSize, layout.value.font.GetPointSize());
        if (layout.value.box.height <= height || fontSize <= smallestLegibleFontSize)
            break;
    }
    const int left = area.x + area.width / 2 - (layout.value.box.width + layout.unit.box.width) / 2;
    layout.value.box.SetPosition({left, bottom - layout.value.box.height});
    layout.unit.box.SetPosition({layout.value.box.GetRight() + 1, bottom - layout.unit.box.height});
    return layout.value.box.height <= height;
}

// Centred below the middle; in a low cell the first line moves down, clear of the value. A line that is wider than
// the cell even in the smallest legible font is cut short.
void layOutCaption(wxDC& dc, eCellLayout& layout, const wxRect& area, const wxString& first, const wxString& second,
                   int fontSize, int iconRoom)
{
    const wxString& longer = second.length() > first.length() ? second : first;
    selectFontToFit(dc, longer, area.width - iconRoom - textMargin, fontSize, false);
    const int inside = area.width - 2;
    layout.firstLine = measured(dc, shortened(dc, first, inside - iconRoom));
    layout.secondLine = measured(dc, shortened(dc, second, inside));

    const int centre = area.x + area.width / 2;
    const int lineHeight = layout.firstLine.box.height;
    const int top = std::max(area.y + static_cast<int>(0.6 * area.height) - lineHeight / 2, area.y + area.height / 2);
    layout.firstLine.box.SetPosition({centre - (layout.firstLine.box.width + iconRoom) / 2 + iconRoom, top});
    layout.secondLine.box.SetPosition({centre - layout.secondLine.box.width / 2, top + lineHeight});
}

// In the largest font up to `fontSize` in which the caption ends above the cell's frame, if the smallest legible one
// does; returns by how much it overflows.
int fitCaption(wxDC& dc, eCellLayout& layout, const wxRect& area, const wxString& first, const wxString& second,
               int fontSize, int iconRoom)
{
    for (;; --fontSize)
    {
        layOutCaption(dc, layout, area, first, second, fontSize, iconRoom);
        fontSize = std::min(fontSize, layout.firstLine.font.GetPointSize());
        const int overflow = captionOverflow(layout, area);
        if (overflow <= 0 || fontSize <= smallestLegibleFontSize)
            return overflow;
    }
}

// Raises the caption clear of the frame, and fits the value above it.
bool raiseCaption(wxDC& dc, eCellLayout& layout, const wxRect& area, const eTuneDisplayReading& reading, int fontSize)
{
    const int overflow = std::max(captionOverflow(layout, area), 0);
    layout.firstLine.box.Offset(0, -overflow);
    layout.secondLine.box.Offset(0, -overflow);
    const int bottom = std::min(area.y + area.height / 2, layout.firstLine.box.y);
    return layOutValue(dc, layout, area, reading, fontSize, bottom, bottom - area.y);
}

// The caption that a cell shows for its reading.
wxString captionOf(const eTuneDisplayReading& reading)
{
    const bool hasNoGroup = reading.channel && reading.channel->groupIndex >= theLogMap->logGroups.size();
    return hasNoGroup ? wxString{noValue} : reading.label;
}

// At the blank nearest its middle; a text without one stays on one line.
std::pair<wxString, wxString> splitNearMiddle(const wxString& text)
{
    const size_t middle = text.length() / 2;
    size_t best = wxString::npos;
    for (size_t blank = text.find(' '); blank != wxString::npos; blank = text.find(' ', blank + 1))
        if (best == wxString::npos || std::abs(static_cast<long>(blank) - static_cast<long>(middle)) <
                                          std::abs(static_cast<long>(best) - static_cast<long>(middle)))
            best = blank;
    if (best == wxString::npos)
        return {text, {}};
    return {text.Left(best), text.Mid(best + 1)};
}

// A caption too wide for one line even in the smallest legible font takes two, if it has a blank.
std::pair<wxString, wxString> captionLines(const wxString& caption, const std::function<bool(const wxString&)>& fits)
{
    auto lines = splitLabel(caption, labelCharacters);
    if (lines.second.empty() && !fits(lines.first))
        lines = splitNearMiddle(lines.first);
    return lines;
}
}

int leastCellWidth(const eTuneDisplayReading& reading, const std::function<int(const wxString&)>& widthOf)
{
    // The group's icon stands before the first line.
    constexpr int iconWidth = 16;
    constexpr int iconGap = 2;
    const int iconRoom = reading.channel ? dpiScaleX(iconWidth) + iconGap : 0;
    const auto [first, second] = captionLines(captionOf(reading), [](const wxString&) { return false; });
    return std::max(widthOf(first) + iconRoom + textMargin, widthOf(second) + 2);
}

eCellFontSizes computeCellFontSizes(wxDC& dc, wxSize cell)
{
    const double height = cell.y * 0.98;
    return {fontSizeFor(dc, {cell.x / valueCharacters, static_cast<int>(height * 0.5)}, smallestFontSize),
            fontSizeFor(dc, {cell.x / labelCharacters, static_cast<int>(height * 0.4) / 2}, smallestFontSize)};
}

eCellLayout layOutCell(wxDC& dc, const wxRect& area, const eTuneDisplayReading& reading, eCellFontSizes fontSizes,
                       int iconRoom)
{
    const auto [first, second] = captionLines(captionOf(reading), [&](const wxString& line) {
        dc.SetFont(tuneDisplayFont(smallestLegibleFontSize, false));
        return measureText(dc, line).x <= area.width - iconRoom - textMargin;
    });
    int labelSize = fontSizes.label;
    if (!second.empty())
        labelSize = std::min(labelSize, fontSizeFor(dc, {area.width, area.height / 4}, smallestLegibleFontSize));

    eCellLayout layout;
    if (fitCaption(dc, layout, area, first, second, labelSize, iconRoom) <= 0)
    {
        const int middle = area.y + area.height / 2;
        layOutValue(dc, layout, area, reading, fontSizes.value, middle, middle - area.y);
        return layout;
    }
    if (raiseCaption(dc, layout, area, reading, fontSizes.value))
        return layout;
    if (!second.empty())
    {
        layOutCaption(dc, layout, area, first + " " + second, {}, smallestLegibleFontSize, iconRoom);
        if (raiseCaption(dc, layout, area, reading, fontSizes.value))
            return layout;
    }
    // Not even that fits: the value keeps the top of the cell in its smallest font, and the caption follows it.
    layOutValue(dc, layout, area, reading, smallestLegibleFontSize, area.y, std::numeric_limits<int>::max());
    layout.value.box.Offset(0, layout.value.box.height);
    layout.unit.box.Offset(0, layout.value.box.height);
    const int drop = layout.value.box.GetBottom() + 1 - layout.firstLine.box.y;
    layout.firstLine.box.Offset(0, drop);
    layout.secondLine.box.Offset(0, drop);
    return layout;
}
