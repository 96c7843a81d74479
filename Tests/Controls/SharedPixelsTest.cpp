// A picture drawn on pixels that the display server shares looks, in memory and on the screen, as one drawn on a bitmap
// of the toolkit's.
#include "Platform/NativePixels.h"
#include "Support/Windows/WindowTest.h"
#include "UI/wx/OutlinedRectangles.h"
#include "UI/wx/TextDrawing.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace
{
using SharedPixels = eWindowTest;

// The bitmap and the shared pixels must both have this size, or samePixels refuses them before it
// looks at a colour.
const wxSize pictureSize{230, 110};

// Cells with their outlines and numbers, frames of odd and even widths, a line, and texts straight and turned, some
// within a clipping and some after it is gone, as a grid paints its parts.
void drawScene(wxDC& dc)
{
    dc.SetBackground(wxBrush{wxColour{30, 30, 40}});
    dc.Clear();
    // The region ends at x 125 and y 65, while the last cells reach 131 and 68, so the clipping
    // really cuts something.
    dc.SetClippingRegion(wxRect{5, 5, 120, 60});
    {
        eOutlinedRectangles cells{dc, eOutlineCorners::square};
        // Cells lie 30 and 19 apart but measure 31 by 20, so neighbours overlap by one pixel,
        // where their outlines meet.
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 3; ++row)
                cells.draw({10 + column * 30, 10 + row * 19, 31, 20}, {160, 160, 160},
                           {static_cast<uint8_t>(60 * column), static_cast<uint8_t>(200 - 50 * row), 90});
    }
    wxFont font = *wxNORMAL_FONT;
    font.SetPointSize(9);
    dc.SetFont(font);
    dc.SetTextForeground(*wxBLACK);
    {
        // The run lives in a block of its own, as the cells did, and has ended before the clipping
        // and the font change.
        eTextRun texts{dc};
        for (int column = 0; column < 4; ++column)
            texts.draw(wxString::Format("%d.%d", 10 + column, column * 7), {13 + column * 30, 13});
    }
    dc.DestroyClippingRegion();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (const int width : {1, 2, 3})
    {
        dc.SetPen(wxPen{*wxWHITE, width});
        dc.DrawRectangle(140 + 25 * (width - 1), 10, 20, 20);
    }
    dc.SetPen(*wxYELLOW_PEN);
    dc.DrawLine(140, 40, 220, 70);
    dc.SetTextForeground(wxColour{250, 200, 40});
    font.SetPointSize(12);
    dc.SetFont(font);
    dc.DrawText("Ignition -12.5", 10, 80);
    dc.SetTextForeground(*wxCYAN);
    drawRotatedTextUnmeasured(dc, "Load", {205, 105}, 90);
}

wxImage onBitmap()
{
    wxBitmap bitmap{pictureSize, 24};
    {
        // The DC must be gone before the bitmap is converted, as a bitmap is still selected into
        // it until then.
        wxMemoryDC dc{bitmap};
        drawScene(dc);
    }
    return bitmap.ConvertToImage();
}

wxImage imageOf(const eNativePixels& pixels)
{
    wxImage image{pixels.width(), pixels.height()};
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
        {
            // The stride counts pixels, not bytes, and may exceed the width. Red is in bits 16 to
            // 23, green in 8 to 15 and blue in 0 to 7: 0x1E1E28 gives 30, 30, 40. The top byte is
            // ignored.
            const uint32_t pixel = pixels.pixels()[static_cast<size_t>(y) * pixels.stride() + x];
            image.SetRGB(x, y, pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF);
        }
    return image;
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    // The sizes are compared first, so that the second image is not read past its end.
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// What a window shows once it has painted itself without a buffer, each paint running `paint`.
wxImage shownBy(wxSize size, const std::function<void(wxWindow&)>& paint)
{
    wxFrame frame{nullptr, wxID_ANY, "Shared pixels"};
    auto* window = new wxWindow{&frame, wxID_ANY, {10, 10}, size};
    // The toolkit leaves the background alone, so what is seen comes from `paint`.
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    int paints = 0;
    window->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        paint(*window);
        ++paints;
    });
    frame.SetClientSize(size + wxSize{20, 20});
    showAndActivate(&frame);
    // An empty image has no size, so a window that never paints fails the caller's comparison.
    if (!processEventsUntil([&] { return paints > 0; }))
        return {};
    // Done after a first paint, when the window is on the screen; only a paint counted after this
    // one is pictured.
    paintWithoutBuffer(*window);
    const int before = paints;
    window->Refresh();
    if (!processEventsUntil([&] { return paints > before; }))
        return {};
    // The condition is never met, so events run for the full time, in which the display server can
    // put the pixels on the screen.
    processEventsUntil([] { return false; }, 0.2);
    return screenPicture({window->ClientToScreen(wxPoint{}), size});
}

TEST_F(SharedPixels, DrawAsOnABitmapAndShowWhatTheyHoldOnAWindowWithoutABuffer)
{
    eNativePixels pixels;
    pixels.resize(pictureSize.x, pictureSize.y);
    {
        // The context ends with this block, before the pixels are read or shown.
        const std::unique_ptr<wxDC> dc = pixels.drawingContext();
        ASSERT_TRUE(dc);
        drawScene(*dc);
    }
    const wxImage expected = onBitmap();
    EXPECT_TRUE(samePixels(imageOf(pixels), expected));

    EXPECT_TRUE(samePixels(shownBy(pictureSize,
                                   [&](wxWindow& window) {
                                       wxPaintDC dc{&window};
                                       pixels.show(dc);
                                   }),
                           expected))
        << "through the paint DC";
    EXPECT_TRUE(samePixels(shownBy(pictureSize, [&](wxWindow& window) { pixels.show(window); }), expected))
        << "without a DC";
}

// The display server copies the pixels some time after they are shown: a change at once must not reach the screen.
TEST_F(SharedPixels, ChangedRightAfterTheyAreShownPutWhatTheyHeldOnTheScreen)
{
    // At four bytes a pixel this is 3.36 million bytes, so that copying them takes a noticeable
    // time.
    const wxSize size{1200, 700};
    eNativePixels pixels;
    pixels.resize(size.x, size.y);
    wxImage expected{size};
    // The casts wrap at 256, so x 300 gives a red of 44. Neighbouring pixels differ, which makes a
    // shifted picture fail as well.
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            expected.SetRGB(x, y, static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y));
    // Writes either the expected picture or plain magenta, which would stand out wherever the
    // later change got through.
    const auto draw = [&](bool asExpected) {
        uint32_t* rows = pixels.pixels();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x)
                rows[static_cast<size_t>(y) * pixels.stride() + x] =
                    asExpected ? static_cast<uint32_t>(expected.GetRed(x, y)) << 16 |
                                     static_cast<uint32_t>(expected.GetGreen(x, y)) << 8 | expected.GetBlue(x, y)
                               : 0xFF00FF;
    };
    // Each paint writes the expected picture anew, because the one before it has left magenta in
    // the pixels.
    const wxImage shown = shownBy(size, [&](wxWindow& window) {
        draw(true);
        pixels.show(window);
        draw(false);
    });
    EXPECT_TRUE(samePixels(shown, expected));
}

// Neither pixels that were never given a size nor those with a height but no width have anything
// to draw on, and the context is null.
TEST_F(SharedPixels, OfNoSizeGiveNoDrawing)
{
    eNativePixels pixels;
    EXPECT_FALSE(pixels.drawingContext());
    pixels.resize(0, 12);
    EXPECT_FALSE(pixels.drawingContext());
}
} // namespace
