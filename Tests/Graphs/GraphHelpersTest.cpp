// The threads that draw the graph's strips beside the one that shows the picture, which the program ends at its exit.
#include "Platform/Process.h"
#include "UI/Graphs/GraphCanvas.h"

#include <gtest/gtest.h>

namespace
{
// Those that were stopped leave the system's list a moment after.
const wxString helperName = "strips";

long helperThreads(long expected)
{
    const wxString& name = helperName;
    return std::ranges::count(
        getOtherOwnThreadsOnce(
            [&](const std::vector<wxString>& running) { return std::ranges::count(running, name) == expected; },
            std::chrono::seconds{1}),
        name);
}
}

TEST(GraphHelpers, StoppingEndsThemAndTheNextPictureStartsThemAgain)
{
    constexpr eRgb background{0, 0, 0}, red{255, 0, 0}, blue{0, 0, 255};
    eGraphCanvas::stopHelpers();
    const long before = std::ranges::count(getOtherOwnThreads(), helperName);
    const long running = before + eGraphCanvas::helperCount();
    {
        eGraphCanvas canvas;
        canvas.reset({512, 64}, background);
        canvas.fillRect({0, 0, 512, 64}, red);
        EXPECT_EQ(canvas.pixel(500, 10), red);
    }
    EXPECT_EQ(helperThreads(running), running);

    eGraphCanvas::stopHelpers();
    EXPECT_EQ(helperThreads(before), before);

    eGraphCanvas canvas;
    canvas.reset({512, 64}, background);
    canvas.fillRect({0, 0, 512, 64}, blue);
    EXPECT_EQ(canvas.pixel(500, 10), blue);
    EXPECT_EQ(helperThreads(running), running);
    eGraphCanvas::stopHelpers();
}
