// A paint learns which parts of its window it must draw, not only the box around them.
#include "Platform/PaintRegion.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/WindowTest.h"

#include <wx/dcbuffer.h>

namespace
{
using PaintRegion = eWindowTest;

TEST_F(PaintRegion, TwoChangesFarApartLeaveTheWindowBetweenThemOut)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, "Paint region", wxDefaultPosition, {400, 300}};
    auto* canvas = new wxWindow{frame, wxID_ANY};
    canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    std::vector<wxRegion> painted;
    canvas->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxAutoBufferedPaintDC dc{canvas};
        // The update region is only meaningful during the paint, so each paint's region is kept
        // for the checks after it.
        painted.push_back(paintedRegion(dc, canvas->GetUpdateRegion()));
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
    });
    showAndActivate(frame);
    waitUntilPainted(canvas);
    processEvents();

    // The first paints cover the whole window and would hide the gap looked for below.
    painted.clear();
    const wxRect left{10, 10, 30, 20}, right{300, 200, 40, 30};
    canvas->RefreshRect(left, false);
    canvas->RefreshRect(right, false);
    ASSERT_TRUE(processEventsUntil([&] { return !painted.empty(); }));
    processEvents();

    // The two changes may come in one paint or in two, so their regions are joined before the
    // checks.
    wxRegion all;
    for (const wxRegion& each : painted)
        all.Union(each);
    EXPECT_EQ(all.Contains(left), wxInRegion);
    EXPECT_EQ(all.Contains(right), wxInRegion);
    // This rectangle lies inside the box around both changes, which spans x 10 to 339 and y 10 to
    // 229, but touches neither: a region widened to that box would fail here.
    EXPECT_EQ(all.Contains(wxRect{100, 80, 150, 80}), wxOutRegion) << "the window between the two is left as it is";

    // A paint of the whole window is told so.
    painted.clear();
    canvas->Refresh(false);
    ASSERT_TRUE(processEventsUntil([&] { return !painted.empty(); }));
    EXPECT_EQ(painted.back().Contains(wxRect{canvas->GetClientSize()}), wxInRegion);
}
}
