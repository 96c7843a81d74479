// What the scope paints in a pane too low for its rows.
#include "UI/Graphs/Scope/ScopePainter.h"
#include "ScopeCapture.h"
#include "Support/Windows/WindowTest.h"

#include <wx/dcmemory.h>

#include <set>

using ScopePainting = eWindowTest;

// Paints one capture at three heights and collects the picture lines that hold the title's colour
// and those that hold the camshaft's. No line may be in both.
TEST_F(ScopePainting, ARowsTitleStaysClearOfTheSignalsInALowPane)
{
    constexpr int titlesFrom = 20; // To where the longest ends.
    constexpr int titlesTo = 150;
    constexpr eRgb text{220, 220, 220};
    constexpr eRgb camshaft{255, 255, 15};
    eScopeCapture capture;
    capture.teeth(1, 20).edge(eScopeSignal::IntakeCam1, 0.5, 0.3).teeth(21, 30);
    const eScopeTrace trace{capture.data()};
    wxFrame frame{nullptr, wxID_ANY, "scope"};

    for (const int height : {150, 300, 800})
    {
        SCOPED_TRACE(height);
        eScopeView view;
        view.setWidth(600);
        view.setCapture(trace);
        view.fitAll();
        // The bitmap has at least the height that the rows need, while drawScope is told the
        // pane's own, so what it paints below a low pane is checked too.
        wxBitmap bitmap{600, std::max(height, leastScopeHeight(frame)), 24};
        {
            // The block ends the device context before the bitmap is converted, as a bitmap should
            // not be read while it is selected into one.
            wxMemoryDC dc{bitmap};
            dc.SetFont(frame.GetFont());
            drawScope(dc, {600, height}, 0, trace, view, {});
        }

        // The camshaft's base line runs under its title.
        const wxImage picture = bitmap.ConvertToImage();
        std::set<int> titleLines;
        std::set<int> signalLines;
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x)
            {
                const eRgb pixel{picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)};
                if (pixel == text && x >= titlesFrom && x < titlesTo)
                    titleLines.insert(y);
                if (pixel == camshaft)
                    signalLines.insert(y);
            }
        // Two empty sets share nothing either, so without these checks a blank picture would pass.
        ASSERT_FALSE(titleLines.empty());
        ASSERT_FALSE(signalLines.empty());
        std::vector<int> shared;
        std::ranges::set_intersection(titleLines, signalLines, std::back_inserter(shared));
        EXPECT_THAT(shared, testing::IsEmpty());
    }
}
