/*
 * Lays out and draws the legend of one row: a backdrop, a line for each channel and a bracket for
 * each axis that has channels. Lines are numbered through all axes of the row, and that number
 * gives a line its height on the screen and its value text. A line is fitted from the right: the
 * unit has a fixed room, the value ends where that begins, and the name gets what is left. Names
 * are therefore cut according to the value texts held at that moment, and drawing and cutNames
 * share the same reckoning.
 */
#include "UI/Graphs/GraphLegend.h"

#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogRequestBlock.h"
#include "UI/Graphs/GraphLettering.h"
#include "UI/Graphs/GraphStyle.h"
#include "UI/wx/DistinctNames.h"

#include <algorithm>
#include <array>

namespace
{
constexpr eNamedColour activeBracket{eDrawnColour::legendActiveBracket};
constexpr eNamedColour otherBracket{eDrawnColour::legendOtherBracket};
constexpr eNamedColour autoscaleOutline{eDrawnColour::legendAutoscale};
constexpr eNamedColour unboundName{eDrawnColour::legendUnbound};
constexpr uint8_t backdropAlpha = 200;

constexpr int legendX = 60;
constexpr int bracketX = legendX - 8;
constexpr int backdropWidth = 500;
constexpr int unitWidth = 85; // At the backdrop's right end; the value ends where it begins.
constexpr int widestName = 350;
constexpr int nameGap = 8;

// In a narrow pane the legend gives way to the newest data and to the labels on the right, but never runs past the
// row's end, where its values and units would be cut.
constexpr int leastBackdropWidth = 330;
constexpr int freeWidth = 250;

constexpr int rightAxis = 1;
const wxSize serifSize{6, 2};
constexpr int barWidth = 2;
}

namespace
{
// Each legend line names its frequency at every paint: the texts are made once.
const wxString& frequencySuffix(eLogFrequency frequency)
{
    // Built at the first call, with one text for each code up to `off`, which must therefore stay
    // the last frequency. A higher code gets the text of `off`.
    static const auto suffixes = [] {
        std::array<wxString, static_cast<size_t>(eLogFrequency::off) + 1> texts;
        for (size_t code = 0; code < texts.size(); ++code)
        {
            const auto each = static_cast<eLogFrequency>(code);
            texts[code] = each == eLogFrequency::off ? wxString{" (-)"} : " (" + getLogFrequencyText(each) + " Hz)";
        }
        return texts;
    }();
    return suffixes[std::min(static_cast<size_t>(frequency), suffixes.size() - 1)];
}
}

namespace
{
// The name and, apart, how fast it is logged.
std::pair<wxString, wxString> legendNameParts(const eChannelSelection& selection)
{
    // An unbound selection has a name but no channel, so it returns before its id is looked up.
    wxString name = selection.getName();
    if (!selection.isBound())
        return {name, {}};

    const uint16_t id = channelRef::id(selection.id());
    const eChannelDef& channel = theLogMap->getChannelDef(id);
    // The group is dropped from the front: "Engine Speed" in the group "Engine" becomes "Speed".
    if (wxString rest; name.StartsWith(channel.groupName + " ", &rest))
        name = rest;
    if (channel.clientFlag)
        return {name, " (client)"};
    const eLogFrequency frequency = workingLogSettings().channelFrequencies[id][0];
    return {name, frequencySuffix(frequency)};
}
}

wxString legendName(const eChannelSelection& selection)
{
    const auto [name, suffix] = legendNameParts(selection);
    return name + suffix;
}

namespace
{
// Empty for a channel without a unit.
wxString unitText(const eChannelSelection& selection)
{
    const wxString unit = theLogMap->getChannelDef(channelRef::id(selection.id())).getUnitName();
    return unit.empty() ? wxString{} : " [" + unit + "]";
}
}

// With 1000 pixels right of plotLeft, 750 remain after freeWidth and the backdrop gets its full
// 500. With 700 it gets 450. With 400 only 150 would remain, so it gets the least width of 330,
// and with 300 it stops at the row's end. Its width uses m_row, which must be initialised before
// it.
eGraphLegend::eGraphLegend(const eGraphTab& tab, int rowIndex, const wxRect& rowRect, eGraphResources& resources)
    : m_tab{tab}, m_rowIndex{rowIndex}, m_row{tab.rows.at(rowIndex)}, m_resources{resources}, m_rowRect{rowRect},
      m_backdrop{
          graphStyle::plotLeft, rowRect.y,
          std::min(std::clamp(rowRect.width - graphStyle::plotLeft - freeWidth, leastBackdropWidth, backdropWidth),
                   rowRect.GetRight() + 1 - graphStyle::plotLeft),
          m_row.itemCount() * resources.legendLineHeight + 3},
      m_valueTexts(m_row.itemCount()), m_unitRoom{unitWidth}
{
    // The names of the whole tab, not only of this row, so that a shortened name also differs from
    // those in other rows.
    for (const eChannelSelection& selection : m_tab.items())
        m_names.push_back(legendNameParts(selection).first);
    if (m_backdrop.width >= backdropWidth)
        return;
    // Narrowed below its full width, the legend keeps for the units only what the widest needs, so that the names keep
    // the more.
    int widest = 0;
    for (const eChannelSelection& selection : m_row.items())
    {
        if (selection.isBound())
            widest = std::max(widest, resources.legendFont.widthOf(unitText(selection)));
    }
    // A widest unit of 30 pixels gets 38, one of 80 gets the usual 85, and a row without units
    // keeps just the gap of 8.
    m_unitRoom = std::min(unitWidth, widest + nameGap);
}

// Also valid for the number after the last item, which gives the bottom of the last line.
int eGraphLegend::lineTop(int item) const
{
    return m_rowRect.y + item * m_resources.legendLineHeight;
}

void eGraphLegend::drawBackdrop(eGraphCanvas& canvas) const
{
    canvas.shadeRect(m_backdrop, graphStyle::shade, backdropAlpha);
}

void eGraphLegend::drawSelectionMark(eGraphCanvas& canvas, int item, bool filled) const
{
    const int height = m_resources.legendLineHeight;
    // A line height of 15 gives a mark 6 wide and 9 high, starting at x = 52, so that it ends 2
    // pixels before the icon or name.
    const int width = (height + 1) / 4 + 2;
    const wxRect mark{legendX - width - 2, lineTop(item) + 4, width, height - 6};
    if (filled)
        return canvas.fillRect(mark, graphStyle::text);
    // GetRight and GetBottom are the last pixels inside the rectangle, so the outline is exactly
    // as large as the filled mark.
    for (const int x : {mark.GetLeft(), mark.GetRight()})
        canvas.fillRect({x, mark.y, 1, mark.height}, graphStyle::text);
    for (const int y : {mark.GetTop(), mark.GetBottom()})
        canvas.fillRect({mark.x, y, mark.width, 1}, graphStyle::text);
}

// "[" for an axis whose labels are on the left, "]" for the one on the right, "|" for one without labels.
void eGraphLegend::drawBracket(eGraphCanvas& canvas, int axis, int firstItem) const
{
    const int top = lineTop(firstItem) + 2;
    const int bottom = lineTop(firstItem + static_cast<int>(m_row.axes[axis].selections.size()));
    const eRgb colour = axis == m_row.activeAxis ? activeBracket : otherBracket;
    // For the right axis the bar moves 4 pixels, to the far end of the serifs, which turns "["
    // into "]".
    canvas.fillRect({bracketX + (axis == rightAxis ? serifSize.x - barWidth : 0), top, barWidth, bottom - top}, colour);

    // The left labels belong to the active axis, or to axis 0 while the right one is active. With
    // axis 2 active, axes 1 and 2 get serifs and axis 0 a plain bar; with axis 1 active, axes 0
    // and 1 get them.
    if (axis != rightAxis && axis != (m_row.activeAxis == rightAxis ? 0 : m_row.activeAxis))
        return;
    // A serif is no thicker than its outline.
    for (const int y : {top, bottom - serifSize.y})
        canvas.fillRect({wxPoint{bracketX, y}, serifSize}, m_row.axes[axis].autoscale ? autoscaleOutline : colour);
}

int eGraphLegend::valueEnd() const
{
    return m_backdrop.x + m_backdrop.width - m_unitRoom;
}

// The start of the name must be reckoned as in drawLine, icon included, or names would run into
// their values. With an icon 16 wide the name starts at 78, and a value starting at 400 leaves it
// 400 - 8 - 78 = 314. The room is never less than 1, even where the value takes the whole line.
int eGraphLegend::nameRoom(int item, const eChannelSelection& selection) const
{
    int nameX = legendX;
    if (selection.isBound())
    {
        const eChannelDef& channel = theLogMap->getChannelDef(channelRef::id(selection.id()));
        nameX += m_resources.channelIcon(channel).bitmap.GetLogicalSize().x + 2;
    }
    const int valueX = valueEnd() - m_resources.legendFont.widthOf(m_valueTexts[item]);
    return std::clamp(valueX - nameGap - nameX, 1, widestName);
}

wxString eGraphLegend::shownName(int item) const
{
    const std::vector<eChannelSelection> items = m_row.items();
    return shownName(items.at(item), nameRoom(item, items.at(item)));
}

std::vector<eGraphLegend::eCutName> eGraphLegend::cutNames() const
{
    std::vector<eCutName> cut;
    for (int item = 0; const eChannelSelection& selection : m_row.items())
    {
        const wxRect line{m_backdrop.x, lineTop(item), m_backdrop.width, m_resources.legendLineHeight};
        // Lines that start below the row are not drawn, so they are not reported either, but they
        // still count as items.
        if (line.y < m_rowRect.GetBottom())
        {
            if (wxString whole = legendName(selection); shownName(selection, nameRoom(item, selection)) != whole)
                cut.push_back({line, std::move(whole)});
        }
        ++item;
    }
    return cut;
}

void eGraphLegend::drawLine(eGraphLettering& lettering, int item, const eChannelSelection& selection) const
{
    const eGraphFont& font = m_resources.legendFont;
    const int y = lineTop(item) + 1;
    const int valueX = valueEnd() - font.widthOf(m_valueTexts[item]);
    int nameX = legendX;
    // An unbound line keeps this colour and shows its name alone, without icon, value or unit.
    eRgb colour = unboundName;
    if (selection.isBound())
    {
        const eChannelDef& channel = theLogMap->getChannelDef(channelRef::id(selection.id()));
        const eGraphIcon& icon = m_resources.channelIcon(channel);
        lettering.drawIcon(icon, {legendX, y});
        nameX += icon.bitmap.GetLogicalSize().x + 2;

        colour = theSettings->getGraphColour(channel.color);
        lettering.drawText(font, m_valueTexts[item], {valueX, y}, colour);
        if (const wxString unit = unitText(selection); !unit.empty())
            lettering.drawText(font, unit, {valueEnd(), y}, colour);
    }
    lettering.drawText(font, shownName(selection, nameRoom(item, selection)), {nameX, y}, colour);
}

wxString eGraphLegend::shownName(const eChannelSelection& selection, int room) const
{
    const eGraphFont& font = m_resources.legendFont;
    const auto [name, suffix] = legendNameParts(selection);
    const int suffixWidth = font.widthOf(suffix);
    if (font.widthOf(name) + suffixWidth <= room)
        return name + suffix;
    // Lines that share a beginning keep what tells them apart, and how fast each is logged.
    const auto widthOf = [&font](const wxString& text) { return font.widthOf(text); };
    // The suffix is never cut. With a room of 100, a suffix of 40 and a name of 90, the name is
    // shortened to 60. If the suffix alone is wider than the room, the name is given 0.
    return shortenDistinctly(name, m_names, std::max(room - suffixWidth, 0), widthOf) + suffix;
}

void eGraphLegend::draw(eGraphLettering& lettering, bool paneActive) const
{
    int item = 0;
    for (int axis = 0; axis < std::ssize(m_row.axes); ++axis)
    {
        // Kept so that the bracket can span the axis's lines once they are counted; an axis
        // without channels leaves `item` unchanged and gets no bracket.
        const int firstItem = item;
        for (const eChannelSelection& selection : m_row.axes[axis].selections)
        {
            if (m_tab.isPositionSelected({m_rowIndex, item}))
                drawSelectionMark(lettering.canvas(), item, paneActive);
            // In a row 40 high with lines of 15, the lines starting at 0, 15 and 30 are drawn and
            // the one at 45 is not. It is still counted, to keep the numbers in step with the
            // selection.
            if (lineTop(item) < m_rowRect.GetBottom())
                drawLine(lettering, item, selection);
            ++item;
        }
        if (item > firstItem)
            drawBracket(lettering.canvas(), axis, firstItem);
    }
}
