#include "UI/Graphs/GraphCanvas.h"

#include <gtest/gtest.h>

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
        const int top = random() % height;
        const int count = 1 + random() % (height - top);
        const eRgb colour = colours[random() % std::size(colours)];
        if (step % 7 == 0)
            canvas.fillRect({2, top, 1, count}, colour);
        else
            canvas.drawSpan(2, top, top + count - 1, colour);
        std::fill_n(expected.begin() + top, count, colour);

        for (int y = 0; y < height; ++y)
        {
            ASSERT_EQ(canvas.pixel(2, y), expected[y]) << "step " << step << ", y " << y;
            ASSERT_EQ(canvas.pixel(1, y), colours[0]);
            ASSERT_EQ(canvas.pixel(3, y), colours[0]);
        }
    }
}
