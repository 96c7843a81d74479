#pragma once

#include "Platform/NativePixels.h"
#include "UI/Graphs/CanvasStrip.h"

#include <wx/image.h>

#include <array>
#include <bit>
#include <functional>
#include <span>

class wxDC;

// The picture of the graph log. The toolkit takes far longer to stroke long curves than to show an image, so they are
// drawn here. What is drawn is noted first, and drawn when the picture is shown or read: a strip of columns at a time,
// so that each strip stays in the processor's cache from its first fill until it is copied into the picture. A strip
// draws only its own part of each line, and gives the same pixels as one strip as wide as the picture would.
class eGraphCanvas
{
public:
    // A strip's width is a power of two, to be quick to find.
    static constexpr int defaultStripWidth = 64;
    eGraphCanvas() { startHelpers(); }
    explicit eGraphCanvas(int stripWidth) : m_stripShift{static_cast<int>(std::bit_width(std::max(stripWidth, 1) - 1U))}
    {
        startHelpers();
    }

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

    // See eCanvasStrip::drawColumns; all columns are drawn.
    void drawColumns(std::span<const eTraceColumn> columns, eRgb colour, bool dots);
    // Columns whose places are known now, and whose heights `fill` works out only when the picture is drawn: the
    // reading of many long curves is then shared among the helper threads. `fill` is given the columns with their x
    // set, and may only read what stays as it is until the picture is drawn. `cost` is about the number of values it
    // reads.
    using eColumnFill = std::function<void(std::span<eTraceColumn> columns)>;
    void drawColumnsLater(std::span<const int> xs, eColumnFill fill, size_t cost, eRgb colour, bool dots);

    using eInkDot = ::eInkDot;
    void drawInk(std::span<const eInkDot> ink, wxPoint at, eRgb colour);
    // Quickest with an alpha channel.
    void drawImage(wxImage image, wxPoint at);

    // Of the picture with all that was drawn since reset.
    eRgb pixel(int x, int y) const;
    void show(wxDC& dc);

    // Ends the threads that draw strips beside the one that shows the picture, and waits for them. On the GUI thread,
    // while no picture is drawn; the next canvas to draw one starts them again.
    static void stopHelpers();
    // How many there are while they run: none where the machine has one processor.
    static unsigned helperCount();

    // For the diagnostic overlay; counted since reset.
    int graphLinesDrawn = 0;
    int graphRectsDrawn = 0;

private:
    // The threads that draw strips beside the one that shows the picture are started once, by the first canvas.
    static void startHelpers();

    enum class eOperation : uint8_t
    {
        span,
        lineToSpan,
        fill,
        shade,
        pattern,
        ink,
        image,
        columns
    };

    // What the operation takes lies in `values`: a rectangle, points, or where its ink, image or columns are kept.
    // For ink and columns, `pattern` says whether the dots come left to right, or whether the curve is dots.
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
    int clipIndex();
    void recordRect(eOperation operation, const wxRect& rect, eRgb colour, uint8_t alpha = 0, uint16_t pattern = 0);
    // Notes a command for each strip that the columns from `offset` on cross; false when they cross none.
    bool recordColumns(int offset, int count, eRgb colour, bool dots);
    void fillColumnsLater() const;
    void run(const eCommand& command, eCanvasStrip& strip) const;
    void drawStrip(int index, eCanvasStrip& strip) const;
    int stripWidth() const { return 1 << m_stripShift; }
    const uint32_t* rows() const;

    int m_stripShift = std::countr_zero(unsigned{defaultStripWidth});
    wxSize m_size;
    eRgb m_background;
    wxRect m_clip;

    // All that was drawn since reset. A command lies in the list of each strip whose columns it may change.
    std::vector<std::vector<eCommand>> m_commandsByStrip;
    std::vector<wxRect> m_clips;
    int m_clipIndex = -1; // Of m_clip, once a command has used it.
    std::vector<eInkDot> m_ink;
    mutable std::vector<eTraceColumn> m_columns; // Those drawn later get their heights as the picture is drawn.
    struct eLaterColumns
    {
        int offset;
        int count;
        eColumnFill fill;
        size_t cost;
    };
    mutable std::vector<eLaterColumns> m_laterColumns;
    std::vector<std::pair<int, int>> m_columnsOfStrip; // Scratch: the first and the end of those that a strip draws.
    std::vector<wxImage> m_images;

    // Reading a pixel draws what is still to be drawn. The strips are drawn on several threads, this one among them,
    // unless the picture is quick to draw.
    mutable eCanvasStrip m_strip;
    // The whole picture, which the strips are copied into and the screen takes as it is.
    mutable eNativePixels m_picture;
    mutable bool m_rowsCurrent = false;
    // The last picture was quick to draw: the next is drawn without the helpers.
    mutable bool m_drawAlone = false;
};
