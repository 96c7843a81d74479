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

#include <optional>

namespace
{
// The strip is measured from the top of the window and so includes the caption's room; the grid
// gets what is left below it.
constexpr double barAreaFraction = 0.33;
constexpr unsigned blinkHalfPeriod = 2; // In ticks of the window.
constexpr int alarmFrameWidth = 6;
constexpr int iconGap = 2;

void drawText(wxDC& dc, const eCellText& text)
{
    dc.SetFont(text.font);
    drawTextAt(dc, text.text, text.box.GetPosition());
}

// Before the first line of the caption, in the middle of its height.
wxRect iconPlace(const wxRect& line, const wxBitmap& icon)
{
    // The logical size, since the text boxes and the drawing use logical units too.
    const wxSize size{static_cast<int>(icon.GetLogicalWidth()), static_cast<int>(icon.GetLogicalHeight())};
    return {{line.x - size.x - iconGap, line.y + (line.height - size.y) / 2}, size};
}

// The caption in the channel's colour, with its icon before the first line.
void drawCellLabel(wxDC& dc, const eCellLayout& layout, const eTuneDisplayPicture::eCell& cell, const wxBitmap& icon)
{
    dc.SetTextForeground(cell.reading.channel ? static_cast<wxColour>(cell.colour)
                                              : themeColour(eThemeColour::dimText));
    drawText(dc, layout.firstLine);
    drawText(dc, layout.secondLine);
    if (icon.IsOk())
        dc.DrawBitmap(icon, iconPlace(layout.firstLine.box, icon).GetPosition(), true);
}

bool isDue(const wxRegion* update, const wxRect& area)
{
    // Without a region everything is due. An area that the region only partly covers counts as due
    // as well.
    return !update || update->Contains(area) != wxOutRegion;
}

wxRect valueBandOf(const wxRect& area, const eCellLayout& layout)
{
    // Value and unit can end at different heights, so the lower one sets the band's end. The band
    // stays one pixel inside the cell at the left, top and right, so that repainting it leaves the
    // frame alone, and it is at least one pixel high.
    const int bottom = std::max(layout.value.box.GetBottom(), layout.unit.box.GetBottom());
    return wxRect{wxPoint{area.x + 1, area.y + 1}, wxPoint{area.GetRight() - 1, std::max(bottom, area.y + 1)}};
}

// Whether each part of the region that reaches into `area` lies inside `inner`.
bool liesInside(const wxRegion& region, const wxRect& area, const wxRect& inner)
{
    // Tests the parts one by one, as the region's bounding box would be too coarse: the bands of
    // two neighbouring cells have a box that also spans the frames between them. Parts that do not
    // reach into the area have no say.
    for (wxRegionIterator part{region}; part; ++part)
    {
        if (const wxRect rect = part.GetRect(); rect.Intersects(area) && !inner.Contains(rect.Intersect(area)))
            return false;
    }
    return true;
}

// An alarm alternates between a red frame and a red value. Texts outside the update region are left as they are.
// Returns the cell's value band.
wxRect drawCell(wxDC& dc, const eTuneDisplayPicture::eCell& cell, eCellFontSizes fontSizes, const wxBitmap& icon,
                const wxRegion* update)
{
    const wxRect& area = cell.area;
    const eTuneDisplayReading& reading = cell.reading;
    // A new value alone repaints inside the frame: the frame is not drawn again, and where nothing else is repainted,
    // the paint's own clipping keeps to the cell.
    const wxRect interior = wxRect{area}.Deflate(1);
    std::optional<wxDCClipper> clipper;
    if (!update || !interior.Contains(update->GetBox()))
        clipper.emplace(dc, area);
    const bool framePhase = cell.blinkFramePhase;
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxColour{drawnColour(eDrawnColour::tuneLine)});
    // Outside an alarm the thin frame is left out when the update stays within the interior,
    // because its pixels are then still on the screen.
    if (!update || reading.inAlarm || !liesInside(*update, area, interior))
        dc.DrawRectangle(area);
    if (reading.inAlarm && framePhase)
    {
        // A wide pen spreads to both sides of its line, about three pixels here, so the rectangle
        // is set in from the cell's edges to keep the red within the cell.
        dc.SetPen({drawnColour(eDrawnColour::tuneAlarm), alarmFrameWidth});
        dc.DrawRectangle(area.x + 5, area.y + 5, area.width - 8, area.height - 8);
    }

    // The layout has to keep free the same width, gap included, that iconPlace takes to the left
    // of the first line.
    const int iconRoom = icon.IsOk() ? static_cast<int>(icon.GetLogicalWidth()) + iconGap : 0;
    const eCellLayout layout = layOutCell(dc, area, reading, fontSizes, iconRoom);
    // In an alarm just one of the two is red at a time: the frame in the frame phase, the value in
    // the other.
    dc.SetTextForeground(reading.inAlarm && !framePhase ? wxColour{drawnColour(eDrawnColour::tuneAlarm)}
                                                        : tuneDisplayTextColour());
    if (isDue(update, layout.value.box))
        drawText(dc, layout.value);
    dc.SetTextForeground(drawnColour(eDrawnColour::tuneUnit));
    if (isDue(update, layout.unit.box))
        drawText(dc, layout.unit);
    wxRect caption = layout.firstLine.box.Union(layout.secondLine.box);
    // Called on a rectangle that is not const, Union enlarges it in place. Lines and icon are then
    // tested as one area, since drawCellLabel draws them together.
    if (icon.IsOk())
        caption.Union(iconPlace(layout.firstLine.box, icon));
    if (isDue(update, caption))
        drawCellLabel(dc, layout, cell, icon);
    return valueBandOf(area, layout);
}

// Everything but the value, which is what changes at the unit's rate.
bool differsInMoreThanItsValue(const eTuneDisplayPicture::eCell& before, const eTuneDisplayPicture::eCell& after)
{
    // Gives a copy of the old cell the new value; whatever still differs, such as the unit, the
    // colour, the alarm or the blink phase, is more than the value.
    eTuneDisplayPicture::eCell withValue = before;
    withValue.reading.value = after.reading.value;
    return withValue != after;
}
}

int eTuneDisplayCore::barStripHeight(wxSize size)
{
    return static_cast<int>(barAreaFraction * size.y);
}

wxSize eTuneDisplayCore::cellSize(wxSize size) const
{
    // Divides by the grid's sides, so the grid must not be empty; takePicture tests that before it
    // calls. A window of 450 by 400 with three rows and columns has a strip of 132 and cells of
    // 150 by 89. The lower limit of 1 keeps a tiny window from yielding cells without extent.
    return {std::max(size.x / grid.columns(), 1), std::max((size.y - barStripHeight(size)) / grid.rows(), 1)};
}

eTuneDisplayPicture eTuneDisplayCore::takePicture(wxSize size, const eTuneDisplayPicture& previous,
                                                  unsigned& blinkTicks)
{
    const int captionHeight = eContainerPane::captionHeight();
    // The caption's height comes off the bars alone, so the grid begins at barStripHeight whatever
    // the caption takes.
    eTuneDisplayPicture picture{.size = size,
                                .barArea = {0, captionHeight, size.x, barStripHeight(size) - captionHeight}};
    picture.bars = readLambdaBars(picture.barArea, twoLambdaChannels, previous.bars);

    const wxSize nominal = grid.empty() ? wxSize{} : cellSize(size);
    bool alarmBegins = false;
    for (int row = 0; row < grid.rows(); ++row)
    {
        for (int column = 0; column < grid.columns(); ++column)
        {
            // The last column and row take the pixels that the division leaves over. At a width of
            // 500 and three columns the cells are 166 wide, and the last runs from 332 to 499,
            // which makes 168. The maximum keeps at least one pixel.
            wxRect area{{column * nominal.x, barStripHeight(size) + row * nominal.y}, nominal};
            if (column + 1 == grid.columns())
                area.SetRight(std::max(size.x - 1, area.x));
            if (row + 1 == grid.rows())
                area.SetBottom(std::max(size.y - 1, area.y));

            const eTuneDisplayReading reading = grid.find({row, column})->read();
            // Cells are stored row by row, so the count so far is this cell's index, and the same
            // index finds its predecessor. A cell that the previous picture lacks counts as not in
            // alarm.
            const size_t index = picture.cells.size();
            alarmBegins |= reading.inAlarm && !(index < previous.cells.size() && previous.cells[index].reading.inAlarm);
            eTuneDisplayPicture::eCell cell{area, reading};
            if (reading.channel)
            {
                cell.unit = reading.channel->getUnitName();
                cell.group = reading.channel->groupIndex;
                cell.colour = theSettings->getGraphColour(reading.channel->color);
            }
            picture.cells.push_back(std::move(cell));
        }
    }

    // The phase is settled only after all cells are read, because an alarm in the last cell can
    // still restart the count that every cell shares. Cells in alarm thus blink in step, and a new
    // alarm starts with the red frame.
    if (alarmBegins)
        blinkTicks = 0;
    // With a half period of 2, ticks 0 and 1 show the frame, 2 and 3 the red value, and 4 the
    // frame again.
    const bool framePhase = blinkTicks % (2 * blinkHalfPeriod) < blinkHalfPeriod;
    for (eTuneDisplayPicture::eCell& cell : picture.cells)
        cell.blinkFramePhase = cell.reading.inAlarm && framePhase;
    return picture;
}

void eTuneDisplayCore::draw(wxDC& dc, const eTuneDisplayPicture& picture, const wxRegion* update,
                            std::vector<wxRect>* valueBands)
{
    // The bands are reset only when the number of cells changes. Otherwise a cell that this pass
    // skips keeps the band from its last drawing; an empty one makes changedAreas fall back to the
    // whole cell.
    if (valueBands && valueBands->size() != picture.cells.size())
        valueBands->assign(picture.cells.size(), wxRect{});
    dc.SetBackground(wxColour{drawnColour(eDrawnColour::tuneBackground)});
    dc.Clear();
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);

    if (isDue(update, picture.barArea))
        drawLambdaBars(dc, picture.barArea, picture.bars, update);
    if (picture.cells.empty())
        return;
    // One set of sizes from the nominal cell, so that the larger cells at the right and bottom
    // edges use the same fonts as the rest.
    const eCellFontSizes fontSizes = computeCellFontSizes(dc, cellSize(picture.size));
    for (size_t index = 0; index < picture.cells.size(); ++index)
    {
        const eTuneDisplayPicture::eCell& cell = picture.cells[index];
        if (!isDue(update, cell.area))
            continue;
        const wxRect band =
            drawCell(dc, cell, fontSizes, cell.reading.channel ? iconOf(*cell.reading.channel) : wxBitmap{}, update);
        if (valueBands)
            (*valueBands)[index] = band;
    }
}

std::vector<wxRect> eTuneDisplayCore::changedAreas(const eTuneDisplayPicture& before, const eTuneDisplayPicture& after,
                                                   const std::vector<wxRect>& valueBands)
{
    // The loop below pairs cells by index, which needs equal counts.
    if (before.size != after.size || before.barArea != after.barArea || before.cells.size() != after.cells.size())
        return {wxRect{after.size}};
    std::vector<wxRect> areas = changedLambdaBarAreas(after.barArea, before.bars, after.bars);
    for (size_t index = 0; index < after.cells.size(); ++index)
    {
        if (before.cells[index] == after.cells[index])
            continue;
        // A value going from 3000 to 3010 costs only the band. If the cell also enters an alarm,
        // its whole area is repainted, because the frame changes too.
        const bool band = index < valueBands.size() && !valueBands[index].IsEmpty() &&
                          !differsInMoreThanItsValue(before.cells[index], after.cells[index]);
        areas.push_back(band ? valueBands[index] : after.cells[index].area.Union(before.cells[index].area));
    }
    return areas;
}

// The group's icon in the channel's colour, if there is one.
wxBitmap eTuneDisplayCore::iconOf(const eChannelDef& channel)
{
    // Callers get an invalid bitmap here, for which drawCell reserves no room and draws nothing.
    if (channel.groupIndex >= theLogMap->logGroups.size())
        return {};
    const wxString& name = theLogMap->logGroups[channel.groupIndex].icon;
    const wxColour colour = theSettings->getGraphColour(channel.color);
    // The entry is made before the icon is looked up and stays even when there is none, so the
    // library is asked once for each name and colour. A colour changed in the settings leads to a
    // new key.
    const auto [entry, isNew] = m_icons.try_emplace({name, colour.GetRGB()});
    if (isNew)
    {
        const std::vector<wxBitmap> sequence = theIconLibrary->getSequence(name);
        if (static_cast<size_t>(channel.color) < sequence.size())
            entry->second = sequence[channel.color];
    }
    return entry->second;
}
