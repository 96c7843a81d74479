// How the tune display divides its room, and how it draws a cell.

#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "UI/Logs/TuneDisplay/LambdaBars.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCore.h"
#include "UI/Logs/TuneDisplay/TuneDisplayText.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>

namespace
{
constexpr double barAreaFraction = 0.33;
constexpr unsigned blinkHalfPeriod = 2; // In paints.
constexpr int alarmFrameWidth = 6;
constexpr int valueCharacters = 8;
constexpr int labelCharacters = 22;
constexpr int smallestFontSize = 10;
constexpr int iconGap = 2;
constexpr int textMargin = 4;
constexpr const char* noValue = "---";

struct eCellFontSizes
{
    int value;
    int label;
};

eCellFontSizes computeCellFontSizes(wxDC& dc, wxSize cell)
{
    const double height = cell.y * 0.98;
    return {fontSizeFor(dc, {cell.x / valueCharacters, static_cast<int>(height * 0.5)}, smallestFontSize),
            fontSizeFor(dc, {cell.x / labelCharacters, static_cast<int>(height * 0.4) / 2}, smallestFontSize)};
}

// The value and its unit stand on the cell's middle line.
void drawCellValue(wxDC& dc, const wxRect& area, const eTuneDisplayReading& reading, int fontSize,
                   const wxColour& colour)
{
    const wxString value = reading.value.value_or(noValue);
    const wxString unit = reading.value ? " " + reading.channel->getUnitName() : wxString{};
    const wxFont unitFont = tuneDisplayFont(std::max(fontSize / 2, smallestLegibleFontSize), true);
    dc.SetFont(unitFont);
    const wxSize unitSize = dc.GetTextExtent(unit);
    const wxSize valueSize = selectFontToFit(dc, value, area.width - unitSize.x - textMargin, fontSize, true);

    const int left = area.x + area.width / 2 - (valueSize.x + unitSize.x) / 2;
    const int middle = area.y + area.height / 2;
    dc.SetTextForeground(colour);
    dc.DrawText(value, left, middle - valueSize.y);
    dc.SetFont(unitFont);
    dc.SetTextForeground(isDarkTheme ? themeColour(eThemeColour::dimText) : wxColour{80, 80, 80});
    dc.DrawText(unit, left + valueSize.x, middle - unitSize.y);
}

void drawCellLabel(wxDC& dc, const wxRect& area, const eTuneDisplayReading& reading, int fontSize, const wxBitmap& icon)
{
    const bool hasNoGroup = reading.channel && reading.channel->groupIndex >= theLogMap->logGroups.size();
    const auto [first, second] = splitLabel(hasNoGroup ? wxString{noValue} : reading.label, labelCharacters);
    const int iconRoom = icon.IsOk() ? static_cast<int>(icon.GetLogicalWidth()) + iconGap : 0;
    const wxString& longer = second.length() > first.length() ? second : first;
    if (!second.empty())
        fontSize = std::min(fontSize, fontSizeFor(dc, {area.width, area.height / 4}, smallestLegibleFontSize));
    selectFontToFit(dc, longer, area.width - iconRoom - textMargin, fontSize, false);
    const wxSize firstSize = dc.GetTextExtent(first);

    const int centre = area.x + area.width / 2;
    const int left = centre - (firstSize.x + iconRoom) / 2;
    // In a low cell the first line moves down, clear of the value.
    const int top = std::max(area.y + static_cast<int>(0.6 * area.height) - firstSize.y / 2, area.y + area.height / 2);
    dc.SetTextForeground(reading.channel ? static_cast<wxColour>(theSettings->getGraphColour(reading.channel->color))
                                         : themeColour(eThemeColour::dimText));
    dc.DrawText(first, left + iconRoom, top);
    dc.DrawText(second, centre - dc.GetTextExtent(second).x / 2, top + firstSize.y);
    if (icon.IsOk())
        dc.DrawBitmap(icon, left, top + (firstSize.y - static_cast<int>(icon.GetLogicalHeight())) / 2, true);
}

// An alarm alternates between a red frame and a red value.
void drawCell(wxDC& dc, const wxRect& area, const eTuneDisplayReading& reading, eCellFontSizes fontSizes,
              const wxBitmap& icon, unsigned paintCounter)
{
    const wxDCClipper clipper{dc, area};
    const bool framePhase = paintCounter % (2 * blinkHalfPeriod) < blinkHalfPeriod;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxColour{50, 50, 50});
    dc.DrawRectangle(area);
    if (reading.inAlarm && framePhase)
    {
        dc.SetPen({*wxRED, alarmFrameWidth});
        dc.DrawRectangle(area.x + 5, area.y + 5, area.width - 8, area.height - 8);
    }

    drawCellValue(dc, area, reading, fontSizes.value,
                  reading.inAlarm && !framePhase ? *wxRED : tuneDisplayTextColour());
    drawCellLabel(dc, area, reading, fontSizes.label, icon);
}
}

int eTuneDisplayCore::barStripHeight(wxSize size)
{
    return static_cast<int>(barAreaFraction * size.y);
}

wxSize eTuneDisplayCore::cellSize(wxSize size) const
{
    return {std::max(size.x / grid.columns(), 1), std::max((size.y - barStripHeight(size)) / grid.rows(), 1)};
}

void eTuneDisplayCore::draw(wxDC& dc, wxSize size, unsigned& paintCounter)
{
    dc.SetBackground(isDarkTheme ? wxColour{30, 30, 30} : wxColour{255, 254, 244});
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    const int captionHeight = eContainerPane::captionHeight();
    drawLambdaBars(dc, {0, captionHeight, size.x, barStripHeight(size) - captionHeight}, twoLambdaChannels);
    if (!grid.empty())
        drawCells(dc, size, paintCounter);
}

void eTuneDisplayCore::drawCells(wxDC& dc, wxSize size, unsigned& paintCounter)
{
    const wxSize nominal = cellSize(size);
    const eCellFontSizes fontSizes = computeCellFontSizes(dc, nominal);
    for (int row = 0; row < grid.rows(); ++row)
    {
        for (int column = 0; column < grid.columns(); ++column)
        {
            wxRect area{{column * nominal.x, barStripHeight(size) + row * nominal.y}, nominal};
            if (column + 1 == grid.columns())
                area.SetRight(std::max(size.x - 1, area.x));
            if (row + 1 == grid.rows())
                area.SetBottom(std::max(size.y - 1, area.y));

            eTuneDisplayCell& cell = *grid.find({row, column});
            const eTuneDisplayReading reading = cell.read();
            if (!std::exchange(cell.alarmShown, reading.inAlarm) && reading.inAlarm)
                paintCounter = 0;
            drawCell(dc, area, reading, fontSizes, reading.channel ? iconOf(*reading.channel) : wxBitmap{},
                     paintCounter);
        }
    }
}

// The group's icon in the channel's colour, if there is one.
wxBitmap eTuneDisplayCore::iconOf(const eChannelDef& channel)
{
    if (channel.groupIndex >= theLogMap->logGroups.size())
        return {};
    const wxString& name = theLogMap->logGroups[channel.groupIndex].icon;
    const wxColour colour = theSettings->getGraphColour(channel.color);
    const auto [entry, isNew] = m_icons.try_emplace({name, colour.GetRGB()});
    if (isNew)
    {
        const std::vector<wxBitmap> sequence = theIconLibrary->getSequence(name);
        if (static_cast<size_t>(channel.color) < sequence.size())
            entry->second = sequence[channel.color];
    }
    return entry->second;
}
