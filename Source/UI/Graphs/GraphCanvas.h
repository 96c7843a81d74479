#pragma once

#include "UI/Graphs/CanvasStrip.h"

#include <wx/image.h>

#include <array>

class wxDC;

// The picture of the graph log. The toolkit takes far longer to stroke long curves than to show an image, so they are
// drawn here. What is drawn is noted first, and drawn when the picture is shown or read: a strip of columns at a time,
// so that each strip stays in the processor's cache from its first fill until it is copied into the picture that the
// screen takes. A strip draws only its own part of each line, and gives the same pixels as one strip as wide as the
// picture would.
class eGraphCanvas
{
public:
    static constexpr int defaultStripWidth = 64;
    eGraphCanvas() = default;
    explicit eGraphCanvas(int stripWidth) : m_stripWidth{std::max(stripWidth, 1)} {}

    // Fills it, and removes the clipping.
    void reset(wxSize size, eRgb background);

    // Everything but show stays inside.
    void setClip(const wxRect& rect);
    void clearClip() { setClip(wxRect{m_size}); }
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

    using eInkDot = ::eInkDot;
    void drawInk(std::span<const eInkDot> ink, wxPoint at, eRgb colour);
    // Quickest with an alpha channel.
    void drawImage(wxImage image, wxPoint at);

    // Both draw what is still to be drawn.
    eRgb pixel(int x, int y) const;
    void show(wxDC& dc);

    // For the diagnostic overlay; counted since reset.
    int graphLinesDrawn = 0;
    int graphRectsDrawn = 0;

private:
    enum class eOperation : uint8_t
    {
        span,
        lineToSpan,
        fill,
        shade,
        pattern,
        ink,
        image
    };

    // What the operation takes lies in `values`: a rectangle, points, or where its ink or image is kept.
    struct eCommand
    {
        eOperation operation;
        uint8_t alpha = 0;
        uint16_t pattern = 0;
        eRgb colour;
        int clip = 0;
        std::array<int, 6> values{};
    };

    // `left` and `right` are the outermost columns that the command may change. False when it changes none.
    bool record(const eCommand& command, int left, int right);
    void recordRect(eOperation operation, const wxRect& rect, eRgb colour, uint8_t alpha = 0, uint16_t pattern = 0);
    void drawPending() const;
    void run(const eCommand& command) const;

    int m_stripWidth = defaultStripWidth;
    wxSize m_size;
    eRgb m_background;
    wxRect m_clip;

    // Noted since the picture was last drawn. A command lies in the list of each strip whose columns it may change.
    mutable std::vector<std::vector<eCommand>> m_commandsByStrip;
    mutable std::vector<wxRect> m_clips;
    mutable int m_clipIndex = -1; // Of m_clip, once a command has used it.
    mutable std::vector<eInkDot> m_ink;
    mutable std::vector<wxImage> m_images;
    mutable bool m_drawnOnce = false; // Else the picture's strips are all yet to be filled.
    mutable bool m_pending = false;

    mutable eCanvasStrip m_strip;
    mutable std::vector<uint32_t> m_rows; // 0x00RRGGBB, in the order in which the screen takes them.
};
