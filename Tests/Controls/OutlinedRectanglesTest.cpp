// Cells and texts drawn the quick way look on screen and in memory as the toolkit's own drawing makes them.
#include "UI/wx/OutlinedRectangles.h"
#include "Support/Windows/WindowTest.h"
#include "UI/wx/TextDrawing.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>

namespace
{
using QuickDrawing = eWindowTest;

const wxSize pictureSize{200, 90};

struct eCell
{
    wxRect rect;
    eRgb outline;
    eRgb inside;
};

// Neighbours that share an edge, one drawn over others, the smallest and an empty one.
const std::vector<eCell> cells = {
    {{10, 10, 40, 20}, {160, 160, 160}, {255, 76, 76}}, {{49, 10, 40, 20}, {160, 160, 160}, {90, 200, 90}},
    {{10, 29, 40, 20}, {160, 160, 160}, {90, 200, 90}}, {{49, 29, 40, 20}, {255, 255, 255}, {255, 76, 76}},
    {{100, 5, 1, 1}, {0, 0, 255}, {255, 0, 0}},         {{105, 5, 2, 2}, {0, 0, 255}, {255, 0, 0}},
    {{110, 5, 3, 3}, {0, 0, 255}, {255, 0, 0}},         {{120, 5, 0, 4}, {0, 0, 255}, {255, 0, 0}},
    {{30, 20, 30, 30}, {255, 255, 255}, {40, 40, 200}},
};

// Draws the cells, and then texts over them and beside them, the quick way or the toolkit's. True where the cells were
// filled rather than stroked.
bool drawScene(wxDC& dc, bool quick, eOutlineCorners corners = eOutlineCorners::asThePen)
{
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(*wxYELLOW_PEN);
    dc.SetBrush(*wxGREEN_BRUSH);
    bool filled = false;
    if (quick)
    {
        eOutlinedRectangles rectangles{dc, corners};
        filled = rectangles.fills();
        for (const eCell& cell : cells)
            rectangles.draw(cell.rect, cell.outline, cell.inside);
    }
    else
    {
        const wxPen pen = dc.GetPen();
        const wxBrush brush = dc.GetBrush();
        for (const eCell& cell : cells)
        {
            wxPen outline{wxColour(cell.outline)};
            if (corners == eOutlineCorners::square)
                outline.SetJoin(wxJOIN_MITER);
            dc.SetPen(outline);
            dc.SetBrush(wxColour(cell.inside));
            dc.DrawRectangle(cell.rect);
        }
        dc.SetPen(pen);
        dc.SetBrush(brush);
    }
    // With the DC's own pen and brush, as they were before the cells.
    dc.DrawRectangle(130, 10, 20, 20);
    dc.DrawLine(155, 10, 175, 30);

    wxFont font = *wxNORMAL_FONT;
    for (const auto& [text, at, size, colour] : {std::tuple{"-12.25", wxPoint{12, 12}, 8, *wxBLACK},
                                                 {"Ignition", {100, 40}, 10, *wxWHITE},
                                                 {"Ignition", {100, 60}, 12, wxColour{250, 200, 40}}})
    {
        font.SetPointSize(size);
        dc.SetFont(font);
        dc.SetTextForeground(colour);
        quick ? drawTextUnmeasured(dc, text, at) : dc.DrawText(text, at);
    }
    dc.SetTextForeground(*wxCYAN);
    quick ? drawRotatedTextUnmeasured(dc, "Load", {185, 85}, 90) : dc.DrawRotatedText("Load", 185, 85, 90);
    return filled;
}

bool samePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

TEST_F(QuickDrawing, LooksOnScreenAsTheToolkitsOwn)
{
    wxFrame frame{nullptr, wxID_ANY, "Quick drawing"};
    std::array<wxWindow*, 2> windows{};
    std::array<int, 2> paints{};
    bool filled = false;
    for (const bool quick : {false, true})
    {
        wxWindow* window = windows[quick] = new wxWindow{&frame, wxID_ANY, {quick ? 220 : 10, 10}, pictureSize};
        window->SetBackgroundStyle(wxBG_STYLE_PAINT);
        window->Bind(wxEVT_PAINT, [&, window, quick](wxPaintEvent&) {
            wxPaintDC dc{window};
            filled |= drawScene(dc, quick);
            ++paints[quick];
        });
    }
    frame.SetClientSize(440, 120);
    showAndActivate(&frame);
    ASSERT_TRUE(processEventsUntil([&] { return paints[0] > 0 && paints[1] > 0; }));
    processEventsUntil([] { return false; }, 0.2);

    const auto picture = [](wxWindow* window) {
        return screenPicture({window->ClientToScreen(wxPoint{}), window->GetClientSize()});
    };
    EXPECT_TRUE(samePixels(picture(windows[true]), picture(windows[false])));
    // On this screen, as on most, the cells are filled.
    EXPECT_TRUE(filled);
}

TEST_F(QuickDrawing, LooksInMemoryAsTheToolkitsOwnAtEachScale)
{
    for (const double scale : {1.0, 2.0})
    {
        const auto picture = [&](bool quick) {
            wxBitmap bitmap;
            bitmap.CreateWithDIPSize(pictureSize, scale, 24);
            {
                wxMemoryDC dc{bitmap};
                drawScene(dc, quick);
            }
            return bitmap.ConvertToImage();
        };
        EXPECT_TRUE(samePixels(picture(true), picture(false))) << "at scale " << scale;
    }
}

// Filled straight into the picture's pixels: within the clipping, where the origin puts them, and as the toolkit draws
// where the DC scales.
TEST_F(QuickDrawing, InMemoryKeepsToTheClippingOriginAndScaleOfTheDC)
{
    struct eCase
    {
        wxPoint origin;
        wxRect clip;
        double userScale;
    };
    for (const eCase& each : {eCase{{0, 0}, {15, 12, 60, 25}, 1}, eCase{{7, -3}, {40, 0, 30, 90}, 1},
                              eCase{{-5, 4}, {0, 0, 200, 90}, 1}, eCase{{0, 0}, {20, 10, 50, 30}, 2}})
    {
        const auto picture = [&](bool quick) {
            wxBitmap bitmap{pictureSize, 24};
            {
                wxMemoryDC dc{bitmap};
                dc.SetBackground(*wxBLUE_BRUSH);
                dc.Clear();
                dc.SetDeviceOrigin(each.origin.x, each.origin.y);
                dc.SetUserScale(each.userScale, each.userScale);
                dc.SetClippingRegion(each.clip);
                drawScene(dc, quick, eOutlineCorners::square);
            }
            return bitmap.ConvertToImage();
        };
        EXPECT_TRUE(samePixels(picture(true), picture(false)))
            << each.origin.x << " " << each.clip.x << " " << each.userScale;
    }
}

// A grid drawn in memory to be put on a window: its outlines are whole pixels to the corners, filled.
TEST_F(QuickDrawing, SquareCornersInMemoryAreThoseOfMitredJoinsAtEachScale)
{
    for (const double scale : {1.0, 2.0})
    {
        bool filled = false;
        const auto picture = [&](bool quick) {
            wxBitmap bitmap;
            bitmap.CreateWithDIPSize(pictureSize, scale, 24);
            {
                wxMemoryDC dc{bitmap};
                filled |= drawScene(dc, quick, eOutlineCorners::square);
            }
            return bitmap.ConvertToImage();
        };
        EXPECT_TRUE(samePixels(picture(true), picture(false))) << "at scale " << scale;
        EXPECT_TRUE(filled || scale != 1.0);
    }
}
} // namespace
