#pragma once

#include "Common/Rgb.h"

#include <wx/gdicmn.h>

#include <cstdint>
#include <span>
#include <vector>

class wxImage;

// A pixel of a text, and how much of its red, green and blue the text covers.
struct eInkDot
{
    int x;
    int y;
    eRgb cover;
};

// The samples of a curve that fall on one pixel column, as pixel rows. A column none of whose samples has a value is
// a gap in the curve.
struct eTraceColumn
{
    static constexpr int gap = INT32_MIN;

    int x;
    int first;
    int last;
    int top;
    int bottom;

    bool isGap() const { return top == gap; }
    bool operator==(const eTraceColumn&) const = default;
};

// A few neighbouring columns of the graph log's picture, drawn into at once. They are small enough to stay in the
// processor's cache from the first fill until they are copied into the picture. Pixels are stored column by column,
// because a curve is mostly vertical spans. Nothing is drawn outside the clipping, which lies within the strip.
class eCanvasStrip
{
public:
    // Takes the columns from `left` on, `width` of them, of a picture `height` high. Its pixels are undefined.
    void begin(int left, int width, int height);
    void fill(eRgb colour);
    // Copies the pixels row by row, a row `stride` pixels after the one above it. `rows` takes the strip's first.
    void store(uint32_t* rows, size_t stride);

    void setClip(const wxRect& rect) { m_clip = rect.Intersect({m_left, 0, m_width, m_height}); }

    // Both ends are included, in either order.
    void drawSpan(int x, int y0, int y1, eRgb colour);
    // A line, and a span from y0 to y1 at its right end `to`. Where the two meet, they cost one fill.
    void drawLineToSpan(wxPoint from, wxPoint to, int y0, int y1, eRgb colour);
    void fillRect(const wxRect& rect, eRgb colour);
    void shadeRect(const wxRect& rect, eRgb colour, uint8_t alpha);
    // The pattern's 16 bits say which of each 16 pixels are drawn, counted from the rectangle's corner.
    void drawPatternedRect(const wxRect& rect, uint16_t pattern, eRgb colour);
    // A curve: the span of each column, joined by lines from one column's last row to the next one's first, or else
    // dots three pixels wide. Only the columns from `first` to `end` are drawn, each with the line that leads to it.
    void drawColumns(std::span<const eTraceColumn> columns, int first, int end, eRgb colour, bool dots);
    // When the dots come column by column from left to right, those outside the clipping are skipped unread.
    void drawInk(std::span<const eInkDot> ink, wxPoint at, eRgb colour, bool leftToRight = false);
    // The image has an alpha channel.
    void drawImage(const wxImage& image, wxPoint at);

private:
    // A column's latest span is held back: where curves lie over each other, the next one hides most of it.
    struct eSpan
    {
        int top = 0;
        int end = 0;
        uint32_t colour = 0;
    };

    uint32_t* storedColumn(int x) { return &m_pixels[static_cast<size_t>(x - m_left) * m_height]; }
    uint32_t* column(int x); // With its held span drawn.
    void drawHeldSpans();
    bool isInClip(int x, int y) const;
    void drawSmoothLine(wxPoint from, wxPoint to, uint32_t colour);

    int m_left = 0;
    int m_width = 0;
    int m_height = 0;
    wxRect m_clip;
    std::vector<uint32_t> m_pixels; // 0x00RRGGBB
    std::vector<eSpan> m_heldSpans; // By column.
};

inline uint32_t packPixel(eRgb colour)
{
    return colour.red << 16 | colour.green << 8 | colour.blue;
}

inline eRgb unpackPixel(uint32_t pixel)
{
    return {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8), static_cast<uint8_t>(pixel)};
}
