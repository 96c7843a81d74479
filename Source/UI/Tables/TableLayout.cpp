#include "UI/Tables/TableLayout.h"

#include "Common/Numbers.h"

#include <wx/numformatter.h>
#include <wx/window.h>

namespace
{
constexpr int textPadding = 4;

struct eTextMetrics
{
    eTextMetrics(const wxWindow& window, int pointSize)
    {
        wxFont font = window.GetFont();
        font.SetPointSize(pointSize);
        window.GetTextExtent("0", &digitWidth, &height, nullptr, nullptr, &font);
        window.GetTextExtent("-", &minusWidth, nullptr, nullptr, nullptr, &font);
        window.GetTextExtent(wxNumberFormatter::GetDecimalSeparator(), &separatorWidth, nullptr, nullptr, nullptr,
                             &font);
    }

    // With one digit's width to spare.
    int widthOf(const eNumberFormat& format) const
    {
        if (format.digits == 0)
            return 0;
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
    const int spare = pixels - lines.count * eLineLayout::sliverSize;
    lines.fullCount = std::min(lines.count, std::max(spare / std::max(lines.fullSize - eLineLayout::sliverSize, 1), 1));
    lines.firstFull = std::min(lines.firstFull, lines.count - lines.fullCount);
}
} // namespace

int eLineLayout::pixelAt(float position) const
{
    const float fullLines = std::clamp(position - static_cast<float>(firstFull), 0.0F, static_cast<float>(fullCount));
    return roundTo(position * sliverSize + fullLines * static_cast<float>(fullSize - sliverSize));
}

int eLineLayout::indexAt(int pixel) const
{
    int index = 0;
    while (index + 1 < count && pixel >= pixelAt(static_cast<float>(index + 1)))
        ++index;
    return pixel < 0 ? headerIndex : index;
}

void eLineLayout::scrollTo(int index)
{
    index = std::max(index, 0);
    firstFull = std::max(std::min(firstFull, index), index - std::max(fullCount, 1) + 1);
}

void eTableLayout::measure(const wxWindow& window, int pointSize)
{
    const eTextMetrics metrics{window, pointSize};
    fontSize = pointSize;
    columns.fullSize = std::max(metrics.widthOf(request.cellFormat), metrics.widthOf(request.xFormat));
    rows.fullSize = metrics.height + textPadding;
    headerWidth = metrics.widthOf(request.yFormat);

    const auto span = [](float lines, int size) {
        return static_cast<int>(std::ceil(lines * static_cast<float>(size)));
    };
    required = {span(static_cast<float>(columns.count) + request.columnSlack, columns.fullSize) + margin() +
                    headerWidth + 1,
                span(static_cast<float>(rows.count + 1) + request.rowSlack, rows.fullSize) + 1};
}

void eTableLayout::layout(const wxWindow& window, const eLayoutRequest& newRequest)
{
    request = newRequest;
    columns.count = request.tableSize.column;
    rows.count = request.tableSize.row;

    measure(window, eLayoutRequest::minFontSize);
    for (eTableLayout larger = *this; fits() && fontSize < request.maxFontSize; *this = larger)
    {
        larger.measure(window, fontSize + 1);
        if (!larger.fits())
            break;
    }

    shareOut(columns, request.available.x - margin() - headerWidth - 1);
    shareOut(rows, request.available.y - (required.y - rows.count * rows.fullSize));
    origin = {std::max(0, (request.available.x - required.x) / 2) + margin(),
              std::max(0, (request.available.y - required.y) / 2)};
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
    const int bottom = cellRect({0, headerIndex}).GetBottom() + static_cast<int>(request.rowSlack * rows.fullSize);
    return {std::max(origin.x - margin(), 0), top, margin(), bottom - top + 1};
}

int eTableLayout::yTitleTop(int length) const
{
    const wxRect area = cellArea();
    const wxRect strip = yTitleStrip();
    return std::max(std::min(area.y + (area.height - length) / 2, strip.GetBottom() + 1 - length), strip.y);
}

wxRect eTableLayout::cellRect(eCellPosition position) const
{
    const auto edges = [](const eLineLayout& lines, int index, int headerSize) {
        if (index < 0)
            return std::pair{-headerSize, 0};
        return std::pair{lines.pixelAt(static_cast<float>(index)), lines.pixelAt(static_cast<float>(index + 1))};
    };
    const auto [left, right] = edges(columns, position.column, headerWidth);
    const auto [bottom, top] = edges(rows, position.row, rows.fullSize);
    const wxRect area = cellArea();
    return {area.x + left, area.GetBottom() - top, right - left + 1, top - bottom + 1};
}

eCellPosition eTableLayout::hitTest(wxPoint point) const
{
    const wxRect area = cellArea();
    return {std::max(columns.indexAt(point.x - area.x), hasYAxis() ? headerIndex : 0),
            rows.indexAt(area.GetBottom() - point.y)};
}
