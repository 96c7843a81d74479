// How the tune display divides its room, and how it draws a cell.

#include "Common/ClientSettings.h"
#include "Model/Channels/LogMap.h"
#include "UI/Logs/TuneDisplay/LambdaBars.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCellLayout.h"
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
constexpr int iconGap = 2;

void drawText(wxDC& dc, const eCellText& text)
{
    dc.SetFont(text.font);
    dc.DrawText(text.text, text.box.GetPosition());
}

// The caption in the channel's colour, with its icon before the first line.
void drawCellLabel(wxDC& dc, const eCellLayout& layout, const eTuneDisplayReading& reading, const wxBitmap& icon)
{
    dc.SetTextForeground(reading.channel ? static_cast<wxColour>(theSettings->getGraphColour(reading.channel->color))
                                         : themeColour(eThemeColour::dimText));
    drawText(dc, layout.firstLine);
    drawText(dc, layout.secondLine);
    if (icon.IsOk())
    {
        const wxRect& line = layout.firstLine.box;
        dc.DrawBitmap(icon, line.x - static_cast<int>(icon.GetLogicalWidth()) - iconGap,
                      line.y + (line.height - static_cast<int>(icon.GetLogicalHeight())) / 2, true);
    }
}

// An alarm alternates between a red frame and a red value.
void drawCell(wxDC& dc, const wxRect& area, const eTuneDisplayReading& reading, eCellFontSizes fontSizes,
              const wxBitmap& icon, unsigned paintCounter)
{
    const wxDCClipper clipper{dc, area};
    const bool framePhase = paintCounter % (2 * blinkHalfPeriod) < blinkHalfPeriod;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxColour{drawnColour(eDrawnColour::tuneLine)});
    dc.DrawRectangle(area);
    if (reading.inAlarm && framePhase)
    {
        dc.SetPen({drawnColour(eDrawnColour::tuneAlarm), alarmFrameWidth});
        dc.DrawRectangle(area.x + 5, area.y + 5, area.width - 8, area.height - 8);
    }

    const int iconRoom = icon.IsOk() ? static_cast<int>(icon.GetLogicalWidth()) + iconGap : 0;
    const eCellLayout layout = layOutCell(dc, area, reading, fontSizes, iconRoom);
    dc.SetTextForeground(reading.inAlarm && !framePhase ? wxColour{drawnColour(eDrawnColour::tuneAlarm)}
                                                        : tuneDisplayTextColour());
    drawText(dc, layout.value);
    dc.SetTextForeground(drawnColour(eDrawnColour::tuneUnit));
    drawText(dc, layout.unit);
    drawCellLabel(dc, layout, reading, icon);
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
    dc.SetBackground(wxColour{drawnColour(eDrawnColour::tuneBackground)});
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
