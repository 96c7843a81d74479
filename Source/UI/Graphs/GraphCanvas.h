#pragma once

#include "Common/Rgb.h"

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

#include <cstdint>
#include <span>
#include <vector>

class wxDC;
class wxImage;

// The picture of the graph log. The toolkit takes far longer to stroke long curves than to show an
// image, so they are drawn here. Pixels are stored column by column, because a curve is mostly vertical spans.
class eGraphCanvas
{
public:
    // Fills it, and removes the clipping.
    void reset(wxSize size, eRgb background);

    // Everything but show stays inside.
    void setClip(const wxRect& rect) { m_clip = rect.Intersect(wxRect{m_size}); }
    void clearClip() { m_clip = wxRect{m_size}; }
    const wxRect& clip() const { return m_clip; }

    // Both ends are included, in either order.
    void drawSpan(int x, int y0, int y1, eRgb colour);
    void drawLine(wxPoint from, wxPoint to, eRgb colour);
    // A line, and a span from y0 to y1 at its right end `to`. Where the two meet, they cost one fill.
    void drawLineToSpan(wxPoint from, wxPoint to, int y0, int y1, eRgb colour);
    void fillRect(const wxRect& rect, eRgb colour);
    void shadeRect(const wxRect& rect, eRgb colour, uint8_t alpha);

    // The pattern's 16 bits say which of each 16 pixels are drawn.
    static constexpr uint16_t dotted = 0x5555;
    static constexpr uint16_t dashDot = 0x18FF;
    void drawPatternedRect(const wxRect& rect, uint16_t pattern, eRgb colour);

    // A pixel of a text, and how much of its red, green and blue the text covers.
    struct eInkDot
    {
        int x;
        int y;
        eRgb cover;
    };
    void drawInk(std::span<const eInkDot> ink, wxPoint at, eRgb colour);
    // Quickest with an alpha channel.
    void drawImage(wxImage image, wxPoint at);

    eRgb pixel(int x, int y) const;
    void show(wxDC& dc);

    // For the diagnostic overlay; counted since reset.
    int graphLinesDrawn = 0;
    int graphRectsDrawn = 0;

private:
    // A column's latest span is held back: where curves lie over each other, the next one hides most of it.
    struct eSpan
    {
        int top = 0;
        int end = 0;
        uint32_t colour = 0;
    };

    uint32_t* storedColumn(int x) { return &m_pixels[static_cast<size_t>(x) * m_size.y]; }
    uint32_t* column(int x); // With its held span drawn.
    bool isInClip(int x, int y) const;
    void drawSmoothLine(wxPoint from, wxPoint to, uint32_t colour);

    wxSize m_size;
    wxRect m_clip;
    std::vector<uint32_t> m_pixels; // 0x00RRGGBB
    std::vector<eSpan> m_heldSpans; // By column.
    std::vector<uint32_t> m_rows;   // The pixels in the order in which the screen takes them.
};
