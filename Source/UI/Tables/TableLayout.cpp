/*
 * Finds the font size, the scroll bars and the pixel position of each part of the table within the
 * room available. eTableLayout::layout() comes first: it measures the text at one font size after
 * another, settles on one and shares the room out among columns and rows. The other methods answer
 * from what it left behind, and scrolling only moves the window of full-size lines. Lines outside
 * that window shrink to slivers where there are no scroll bars, and to nothing where there are.
 * Rows are counted from the bottom, so every conversion to or from screen coordinates turns the
 * vertical axis round.
 */
#include "UI/Tables/TableLayout.h"

#include "Common/Numbers.h"

#include <wx/numformatter.h>
#include <wx/window.h>

#include <map>

namespace
{
constexpr int textPadding = 4;

struct eTextMetrics
{
    eTextMetrics() = default;
    eTextMetrics(const wxWindow& window, const wxFont& font)
    {
        window.GetTextExtent("0", &digitWidth, &height, nullptr, nullptr, &font);
        window.GetTextExtent("-", &minusWidth, nullptr, nullptr, nullptr, &font);
        window.GetTextExtent(wxNumberFormatter::GetDecimalSeparator(), &separatorWidth, nullptr, nullptr, nullptr,
                             &font);
    }

    // Measured once for each font, scale and decimal separator: a window measures with a new context each time.
    static eTextMetrics of(const wxWindow& window, int pointSize)
    {
        static std::map<wxString, eTextMetrics> measured;
        wxFont font = window.GetFont();
        font.SetPointSize(pointSize);
        wxString key = font.GetNativeFontInfoDesc();
        key << ' ' << window.GetContentScaleFactor() << ' ' << wxNumberFormatter::GetDecimalSeparator();
        // A new key first gets an entry of zeros, which is filled at once; a known key costs no
        // measuring.
        const auto [entry, isNew] = measured.try_emplace(key);
        if (isNew)
            entry->second = eTextMetrics{window, font};
        return entry->second;
    }

    // With one digit's width to spare.
    int widthOf(const eNumberFormat& format) const
    {
        // A format without digits takes no room at all, not even the spare digit.
        if (format.digits == 0)
            return 0;
        // Three digits and one decimal with a sign take five digit widths, a minus and a
        // separator.
        return (format.digits + format.decimals + 1) * digitWidth + (format.negative ? minusWidth : 0) +
               (format.decimals > 0 ? separatorWidth : 0);
    }

    int height = 0;
    int digitWidth = 0;
    int minusWidth = 0;
    int separatorWidth = 0;
};

// As many lines at full size as the pixels have room for, and at least one.
void shareOut(eLineLayout& lines, int pixels)
{
    // Each line first gets its sliver, and a full line costs only the difference. For 20 lines in
    // 240 pixels, with slivers of 2 and a full size of 22, 200 pixels are spare and 200 / 20 = 10
    // lines are full. firstFull may then lie between 0 and 10.
    const int spare = pixels - lines.count * lines.offWindowSize;
    lines.fullCount = std::min(lines.count, std::max(spare / std::max(lines.fullSize - lines.offWindowSize, 1), 1));
    lines.firstFull = std::clamp(lines.firstFull, 0, std::max(lines.count - lines.fullCount, 0));
}
} // namespace

bool eLineLayout::showsAnyOf(int first, int last) const
{
    // A negative index is the header, which does not scroll.
    return offWindowSize > 0 || first < 0 || (last >= firstFull && first < firstFull + fullCount);
}

bool eLineLayout::showsPosition(float position) const
{
    return offWindowSize > 0 ||
           (position >= static_cast<float>(firstFull) && position <= static_cast<float>(firstFull + fullCount));
}

int eLineLayout::pixelAt(float position) const
{
    // Counts how much of the way to the position lies in full-size lines. With firstFull 5,
    // slivers of 2 and a full size of 22, position 7 is at 7 * 2 + 2 * 20 = 54: five slivers and
    // two full lines.
    const float fullLines = std::clamp(position - static_cast<float>(firstFull), 0.0F, static_cast<float>(fullCount));
    return roundTo(position * static_cast<float>(offWindowSize) +
                   fullLines * static_cast<float>(fullSize - offWindowSize));
}

int eLineLayout::indexAt(int pixel) const
{
    if (pixel < 0)
        return headerIndex;
    int index = 0;
    // Lines scrolled off before the window have no size and all start at pixel 0, so the walk
    // passes over them to the first one in view.
    while (index + 1 < count && pixel >= pixelAt(static_cast<float>(index + 1)))
        ++index;
    // Beyond the window are only lines that are scrolled out of sight.
    return nearestShown(index);
}

int eLineLayout::nearestShown(int index) const
{
    return offWindowSize > 0 || index < 0 || fullCount == 0 ? index
                                                            : std::clamp(index, firstFull, firstFull + fullCount - 1);
}

void eLineLayout::scrollTo(int index)
{
    index = std::max(index, 0);
    // Scrolls no further than needed. With 10 full lines from 5 on, index 8 changes nothing, 3
    // makes 3 the first, and 17 makes 8 the first, so that 17 is the last.
    firstFull = std::max(std::min(firstFull, index), index - std::max(fullCount, 1) + 1);
}

void eLineLayout::scrollBy(int lines)
{
    firstFull = std::clamp(firstFull + lines, 0, std::max(count - fullCount, 0));
}

// Needs the request and both counts to be set. The required size is that of the whole table,
// scrolled or not.
void eTableLayout::measure(const wxWindow& window, int pointSize)
{
    const eTextMetrics metrics = eTextMetrics::of(window, pointSize);
    fontSize = pointSize;
    // A column holds both its cells and its X bin, so the wider of the two decides.
    columns.fullSize = std::max(metrics.widthOf(request.cellFormat), metrics.widthOf(request.xFormat));
    rows.fullSize = metrics.height + textPadding;
    headerWidth = metrics.widthOf(request.yFormat);

    const auto span = [](float lines, int size) {
        return static_cast<int>(std::ceil(lines * static_cast<float>(size)));
    };
    // The row added to the count is that of the X bins, and the last pixel is the closing grid
    // line.
    required = {span(static_cast<float>(columns.count) + request.columnSlack, columns.fullSize) + margin() +
                    headerWidth + 1,
                span(static_cast<float>(rows.count + 1) + request.rowSlack, rows.fullSize) + 1};
}

void eTableLayout::layout(const wxWindow& window, const eLayoutRequest& newRequest)
{
    request = newRequest;
    columns.count = request.tableSize.column;
    rows.count = request.tableSize.row;
    columns.offWindowSize = rows.offWindowSize = request.scrollBarSize > 0 ? 0 : eLineLayout::sliverSize;
    // The fonts are tried against the whole room; bars are added only once the smallest size is
    // known.
    scrollBars = {};

    measure(window, eLayoutRequest::minFontSize);
    for (int smaller = fontSize - 1; !fits() && smaller >= request.leastFontSize; --smaller)
        measure(window, smaller);
    // A bar along one edge can leave too little room along the other.
    for (int pass = 0; pass < 2 && request.scrollBarSize > 0; ++pass)
        scrollBars = {rows.count * rows.fullSize > rowRoom() ? request.scrollBarSize : 0,
                      columns.count * columns.fullSize > columnRoom() ? request.scrollBarSize : 0};
    // Grows a copy point by point and keeps it only while it fits, so a table that has to scroll
    // stays at its small font.
    for (eTableLayout larger = *this; fits() && fontSize < request.maxFontSize; *this = larger)
    {
        larger.measure(window, fontSize + 1);
        if (!larger.fits())
            break;
    }

    shareOut(columns, columnRoom());
    shareOut(rows, rowRoom());
    origin = {std::max(0, (room().x - required.x) / 2) + margin(), std::max(0, (room().y - required.y) / 2)};
}

int eTableLayout::columnRoom() const
{
    return room().x - margin() - headerWidth - 1;
}

// Below the rows are the X bins and the X axis' title.
int eTableLayout::rowRoom() const
{
    // What is subtracted is all the height that is not cells. If 371 pixels are required and 320
    // of them are rows, a room of 300 leaves 249 for the rows.
    return room().y - (required.y - rows.count * rows.fullSize);
}

wxSize eTableLayout::room() const
{
    return request.available - scrollBars;
}

wxPoint eTableLayout::barsAt() const
{
    // The bars follow directly after the table, but never start beyond the room that was kept free
    // for them.
    const wxSize free = room();
    return {std::min(cellArea().GetRight() + 1, free.x), std::min(yTitleStrip().GetBottom() + 1, free.y)};
}

void eTableLayout::scrollTo(eCellPosition cursor)
{
    columns.scrollTo(cursor.column);
    rows.scrollTo(cursor.row);
}

wxRect eTableLayout::cellArea() const
{
    return {origin.x + headerWidth, origin.y, columns.length() + 1, rows.length() + 1};
}

wxRect eTableLayout::yTitleStrip() const
{
    const int top = cellArea().y;
    const int bottom = cellArea().GetBottom() + rows.fullSize + static_cast<int>(request.rowSlack * rows.fullSize);
    return {std::max(origin.x - margin(), 0), top, margin(), bottom - top + 1};
}

int eTableLayout::yTitleTop(int length) const
{
    const wxRect area = cellArea();
    const wxRect strip = yTitleStrip();
    // Centred beside the cells, but held inside the strip. If a title of 120 meets cells 100 high,
    // centring gives 10 above the strip, and the strip's top is used.
    return std::max(std::min(area.y + (area.height - length) / 2, strip.GetBottom() + 1 - length), strip.y);
}

wxRect eTableLayout::cellRect(eCellPosition position) const
{
    if (!isShown(position))
        return {};
    const auto edges = [](const eLineLayout& lines, int index, int headerSize) {
        if (index < 0)
            return std::pair{-headerSize, 0};
        // Neighbouring cells share their border pixel: with the bottom at 320 and rows of 20, row
        // 0 covers 300 to 320 and row 1 covers 280 to 300.
        return std::pair{lines.pixelAt(static_cast<float>(index)), lines.pixelAt(static_cast<float>(index + 1))};
    };
    const auto [left, right] = edges(columns, position.column, headerWidth);
    const auto [bottom, top] = edges(rows, position.row, rows.fullSize);
    const wxRect area = cellArea();
    return {area.x + left, area.GetBottom() - top, right - left + 1, top - bottom + 1};
}

wxRect eTableLayout::blockRect(const eCellBlock& block) const
{
    const auto shown = [this](eCellPosition position) {
        return eCellPosition{columns.nearestShown(position.column), rows.nearestShown(position.row)};
    };
    // Corners out of sight move to the nearest line in view, so a block that is partly scrolled
    // away yields its visible part. One wholly out of sight yields the line at the edge;
    // showsAnyOf tells the two apart.
    return cellRect(shown(block.first)) + cellRect(shown(block.last));
}

eCellPosition eTableLayout::hitTest(wxPoint point) const
{
    const wxRect area = cellArea();
    // Points outside the table still give a position, the nearest one in view, so a drag may leave
    // the grid. Without a Y axis there is no header column, and a point left of the cells belongs
    // to column 0.
    return {std::max(columns.indexAt(point.x - area.x), hasYAxis() ? headerIndex : 0),
            rows.indexAt(area.GetBottom() - point.y)};
}
