/*
 * Draws on graph canvases and checks the result pixel by pixel against a simple array, a second
 * canvas or fixed colours. reset() comes first, as it sets the size and the background, and
 * pixel() reads back what the drawing calls left, including columns whose filling was put off. The
 * random generators keep their default seed, so a failing step or run comes back each time.
 */
#include "UI/Graphs/GraphCanvas.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <random>

TEST(GraphCanvas, ShowsWhatWasDrawnLastWhereSpansAndRectanglesOverlap)
{
    constexpr int height = 45;
    constexpr eRgb colours[] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};
    eGraphCanvas canvas;
    canvas.reset({5, height}, colours[0]);
    std::vector<eRgb> expected(height, colours[0]);

    std::minstd_rand random;
    for (int step = 0; step < 2000; ++step)
    {
        // The count is at least 1 and ends at the last row at most: from top 40 it is 1 to 5. A
        // span includes its last row, hence the - 1 below, while a rectangle takes a height.
        const int top = random() % height;
        const int count = 1 + random() % (height - top);
        const eRgb colour = colours[random() % std::size(colours)];
        if (step % 7 == 0)
            canvas.fillRect({2, top, 1, count}, colour);
        else
            canvas.drawSpan(2, top, top + count - 1, colour);
        std::fill_n(expected.begin() + top, count, colour);

        // The whole column is compared after each step, so a failure names the step that caused
        // it. The columns on both sides must keep the background.
        for (int y = 0; y < height; ++y)
        {
            ASSERT_EQ(canvas.pixel(2, y), expected[y]) << "step " << step << ", y " << y;
            ASSERT_EQ(canvas.pixel(1, y), colours[0]);
            ASSERT_EQ(canvas.pixel(3, y), colours[0]);
        }
    }
}

TEST(GraphCanvas, ALineThatEndsInASpanLooksLikeTheTwoDrawnApart)
{
    const wxSize size{12, 40};
    constexpr eRgb below{0, 200, 0};
    constexpr eRgb ink{255, 128, 0};
    std::minstd_rand random;
    for (int run = 0; run < 3000; ++run)
    {
        // What lies below: a held span in another colour, as the curve before leaves it.
        std::array<eGraphCanvas, 2> canvases;
        // x is at least 1 and the line starts left of it, so it always runs to the right. The ends
        // of the span come in either order, and the span need not touch the end of the line.
        const int x = 1 + random() % (size.x - 1);
        const wxPoint from{static_cast<int>(random() % x), static_cast<int>(random() % size.y)};
        const wxPoint to{x, static_cast<int>(random() % size.y)};
        const int y0 = random() % size.y;
        const int y1 = random() % size.y;
        for (eGraphCanvas& canvas : canvases)
        {
            canvas.reset(size, {});
            canvas.drawSpan(to.x, 3, size.y - 3, below);
        }
        canvases[0].drawLine(from, to, ink);
        canvases[0].drawSpan(to.x, y0, y1, ink);
        // One call must give the same pixels as the two above, also where line and span cover the
        // colour below.
        canvases[1].drawLineToSpan(from, to, y0, y1, ink);
        for (int px = 0; px < size.x; ++px)
        {
            for (int py = 0; py < size.y; ++py)
                ASSERT_EQ(canvases[0].pixel(px, py), canvases[1].pixel(px, py))
                    << "from " << from.x << "," << from.y << " to " << to.x << "," << to.y << " span " << y0 << "-"
                    << y1 << " at " << px << "," << py;
        }
    }
}

TEST(GraphCanvas, ShadingGivesEqualPixelsAnEqualShade)
{
    eGraphCanvas canvas;
    canvas.reset({3, 11}, {10, 200, 70});
    canvas.shadeRect({1, 0, 1, 11}, {250, 0, 128}, 100);
    const eRgb shaded = canvas.pixel(1, 0);
    EXPECT_NE(shaded, (eRgb{10, 200, 70}));
    // Row 0 sets the shade that the other ten rows must match exactly, so the shade may not depend
    // on the position.
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(canvas.pixel(1, y), shaded) << y;
    EXPECT_EQ(canvas.pixel(0, 5), (eRgb{10, 200, 70}));
}

TEST(GraphCanvas, ColumnsDrawnLaterAreFilledOnceAsThePictureIsDrawnAndNeverAfterAReset)
{
    eGraphCanvas canvas;
    std::atomic<int> fills = 0;
    // The canvas supplies each x and the fill adds the rows. The counter is atomic, so it stays
    // right even if fills run on several threads.
    const auto fill = [&](std::span<eTraceColumn> columns) {
        ++fills;
        for (eTraceColumn& column : columns)
            column = {column.x, 5, 6, 2, 8};
    };
    canvas.reset({200, 10}, {});
    canvas.drawColumnsLater(std::vector<int>{0, 50, 199}, fill, 0, {255, 0, 0}, false);
    canvas.drawColumnsLater(std::vector<int>{100, 101}, fill, 1'000'000, {0, 255, 0}, false);
    EXPECT_EQ(fills, 0);
    // The first pixel read draws the picture and fills both batches, one call for each. Later
    // reads must not fill them again.
    EXPECT_EQ(canvas.pixel(0, 5), (eRgb{255, 0, 0}));
    EXPECT_EQ(canvas.pixel(101, 2), (eRgb{0, 255, 0}));
    EXPECT_EQ(canvas.pixel(101, 9), (eRgb{}));
    EXPECT_EQ(fills, 2);
    canvas.pixel(0, 0);
    EXPECT_EQ(fills, 2);

    canvas.drawColumnsLater(std::vector<int>{3}, fill, 0, {255, 0, 0}, true);
    // The reset drops the waiting column, so its fill is not called and the count stays at 2.
    canvas.reset({200, 10}, {});
    EXPECT_EQ(canvas.pixel(3, 5), (eRgb{}));
    EXPECT_EQ(fills, 2);
}
