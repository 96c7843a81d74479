/*
 * Checks the arithmetic between ticks, pixels and labels in the graph log. The viewport tests
 * share a view 1000 pixels wide over a log of 10000 ticks, so at first a pixel is a tick and pixel
 * 0 is tick 9000. They scroll, zoom, and send mouse actions or cursor moves in the order a user
 * would, since each step builds on the state left by the last. The scale tests need no log.
 */
#include "GraphTestLog.h"

#include "Support/ModelTest.h"
#include "UI/Graphs/GraphScales.h"
#include "UI/Graphs/GraphViewport.h"

namespace
{
class GraphViewport : public eModelTest
{
protected:
    GraphViewport()
    {
        view.setWidth(1000);
        advanceLog(10000);
    }

    void mouse(ePointerAction action, int pixel, bool shift = false)
    {
        view.updateCursorFromMouse(action, pixel, shift);
    }
    // The part after the bar is empty unless a range is drawn.
    wxString texts() const { return view.cursorTexts()[0] + "|" + view.cursorTexts()[1]; }

    eGraphViewport view;
};

wxString labels(const eValueScale& scale, double divider)
{
    wxString text;
    for (const eValueScale::eMark& mark : scale.marks(divider))
        text << mark.text << " ";
    return text.Trim();
}
}

TEST_F(GraphViewport, TheScrollPositionMovesOverWhatDoesNotFit)
{
    EXPECT_EQ(view.firstVisibleTick(), 9000);
    // The position runs over the length of the log but moves just the 9000 ticks that do not fit:
    // 5000 of 10000 gives 4500.
    view.setScrollPosition(5000);
    EXPECT_EQ(view.firstVisibleTick(), 4500);
    view.setScrollPosition(20000);
    view.setZoom(16);
    // 1000 / 16 is 62.5 ticks, rounded up to 63, with one tick more.
    EXPECT_EQ(view.firstVisibleTick(), 10000 - 63 - 1);
    view.setZoom(0.05);
    EXPECT_EQ(view.firstVisibleTick(), 0);
}

TEST_F(GraphViewport, ZoomingKeepsTheCursorAtItsPixel)
{
    // The view starts at 4500, so tick 4900 is at pixel 400. The factors multiply: 2, then 0.5,
    // then 0.125.
    view.setScrollPosition(5000);
    view.setCursor(4900);
    for (const auto& [factor, text] : {std::pair{2.0, "zoom: 200%"}, {0.25, "zoom: 50%"}, {0.25, "zoom: 12.5%"}})
    {
        view.zoom(factor);
        EXPECT_EQ(view.zoomText(), text);
        EXPECT_EQ(view.pixelOf(4900), 400);
    }
    view.zoom(1e-9);
    EXPECT_EQ(view.zoomText(), "zoom: 0.2%");
}

TEST_F(GraphViewport, ALiveViewStillFollowsTheEndAfterZoomingOutBeyondTheLog)
{
    view.placeCursor(true);
    // The view now spans 16000 ticks, more than the log has, so for a while there is nothing to
    // scroll. Following the end has to survive that.
    view.zoom(1.0 / 16);
    advanceLog(50000);
    EXPECT_EQ(view.pixelOf(60000), 1000);
}

TEST_F(GraphViewport, TheMouseSetsTheCursorAndDrawsRanges)
{
    using enum ePointerAction;
    mouse(drag, 250);
    mouse(release, 250);
    EXPECT_EQ(texts(), "C: 0:18.500s|");
    EXPECT_EQ(theLogStore->cursorTick(), 9250);

    // A tick is 2 ms. Drawn from right to left, the range still starts at its lower end, 9100 or
    // 18.2 s, and 500 ticks last one second.
    mouse(drag, 600, true);
    mouse(drag, 100, true);
    mouse(release, 100, true);
    mouse(move, 900);
    EXPECT_EQ(texts(), "S: 0:18.200s|L: 0:01.000s");

    // A range without any length clears the one before.
    mouse(drag, 5, true);
    mouse(release, 5, true);
    EXPECT_EQ(view.range(), std::nullopt);

    // A double click starts a range, and the next click zooms into it.
    for (const ePointerAction action : {drag, release, doubleClick, release})
        mouse(action, 200);
    mouse(move, 300);
    EXPECT_EQ(view.range(), (eTickRange{9200, 9300}));
    mouse(drag, 300);
    mouse(release, 300);
    // The 100 ticks get 950 of the 1000 pixels, which leaves a margin, and the cursor goes to the
    // middle of the range.
    EXPECT_EQ(view.zoomText(), "zoom: 950%");
    EXPECT_EQ(texts(), "C: 0:18.500s|");
    EXPECT_NEAR(view.pixelOf(9250), 500, 10);
}

TEST_F(GraphViewport, KeysMoveTheCursorAndTheViewFollows)
{
    view.setCursor(9110);
    view.moveCursor(-10, false, true);
    view.moveCursor(-10, false, true);
    EXPECT_EQ(view.range(), (eTickRange{9070, 9110}));
    // Tick 9070 would be at pixel 70. The view scrolls to keep 100 pixels between the cursor and
    // the edge.
    EXPECT_EQ(view.pixelOf(9070), 100);

    view.moveCursor(1, false, false);
    EXPECT_EQ(view.range(), std::nullopt);
    // This leaves the cursor far out of sight. The next move lands at 1100, beside the part in
    // view, not beyond 9070.
    view.setScrollPosition(0);
    view.moveCursor(10, true, false);
    EXPECT_EQ(view.firstVisibleTick(), 100);
    EXPECT_EQ(view.cursorTick(), 1100);
}

TEST(GraphScales, TimesAndDistancesAreLabelledInRoundSteps)
{
    // Milliseconds that are not zero are shown even when not asked for, and hours appear once
    // there are any.
    EXPECT_EQ(formatTime(59999, false), "0:59.999");
    EXPECT_EQ(formatTime(3599000, false), "59:59");
    EXPECT_EQ(formatTime(3661250, false), "1:01:01.250");
    EXPECT_EQ(formatTime(0, true), "0:00.000");
    // Whatever time it is given, as printf writes its parts.
    for (const auto& [milliseconds, text] : {std::pair<int64_t, const char*>{86399999, "23:59:59.999"},
                                             {int64_t{1} << 40, "305419:53:47.776"},
                                             {INT64_MAX, "596523:14:07.807"},
                                             {-1, "0:00.-01"},
                                             {-61001, "-1:-1.-01"}})
        EXPECT_EQ(formatTime(milliseconds, true), text) << milliseconds;
    EXPECT_EQ(formatDistance(1500, true), "  1.500");
    EXPECT_EQ(formatDistance(2000, false), "  2");

    // The step shrinks as the zoom grows, but not below 1.
    for (const auto& [zoom, step] : {std::pair{16.0, 5}, {1, 100}, {0.125, 1000}, {1.0 / 512, 60000}, {1000, 1}})
        EXPECT_EQ(timeLabelStep(zoom, false), step) << zoom;
    EXPECT_EQ(timeLabelStep(0.01, true), 10000);
}

TEST(GraphScales, ValuesAreLabelledInRoundStepsWhateverTheRange)
{
    EXPECT_EQ(labels({0, 100, 0, 215}, 1), "0 10 20 30 40 50 60 70 80 90 100");
    // With a divider of 1 there are no fractions to label, however much room is left.
    EXPECT_EQ(labels({0, 1, 0, 215}, 1), "0 1");
    EXPECT_EQ(labels({-0.25, 0.25, 0, 115}, 100), "-0.2 -0.1 0.0 0.1 0.2");
    // A range without any height is widened by 1 on both sides.
    EXPECT_EQ(labels({5, 5, 0, 215}, 1), "4 5 6");
    EXPECT_EQ(labels({NAN, NAN, 0, 215}, 1), "-1 0 1");
    // Infinite, huge and reversed ranges must still end after a few marks.
    for (const eValueScale& odd : {eValueScale{-INFINITY, INFINITY, 0, 215}, {1e300, 1e301, 0, 215}, {9, 1, 0, 0}})
        EXPECT_LT(odd.marks(10).size(), 20U);

    // The scale starts at row 50 and keeps 7 rows free at both ends, so 100 lies on 57 and 0 on
    // 257. Values beyond the range stop at the outermost rows, 50 and 264.
    const eValueScale scale{0, 100, 50, 215};
    EXPECT_EQ((std::array{scale.yOf(100), scale.yOf(0), scale.yOf(1e9), scale.yOf(-1e9)}),
              (std::array{57, 257, 50, 264}));
}
