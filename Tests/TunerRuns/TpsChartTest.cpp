#include "UI/Tuners/TpsChart.h"
#include "Support/Windows/WindowTest.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>

namespace
{
using TpsChart = eWindowTest;
} // namespace

TEST_F(TpsChart, MapsPositionAndVoltageIntoThePlot)
{
    const eTpsChartLayout layout = eTpsChartLayout::of({400, 200}, 40);
    EXPECT_EQ(layout.left, 68);
    EXPECT_EQ(layout.right, 332);
    EXPECT_EQ(layout.top, 10);
    EXPECT_EQ(layout.bottom, 175);
    EXPECT_EQ(layout.map(0, 0.5), wxPoint(68, 158));
    EXPECT_EQ(layout.map(100, 4.5), wxPoint(332, 26));
}

TEST_F(TpsChart, EdgeLabelsThatWouldMeetStandOneLabelHeightApart)
{
    const eTpsChartLayout layout = eTpsChartLayout::of({400, 200}, 40);
    const int height = 12;
    // Right edge: the main curve ends at y 60, the check curve 5 pixels below.
    const eEdgeLabelSlots right = edgeLabelSlots(layout, true, 60, 65, height);
    EXPECT_EQ(right.upper, 60);
    EXPECT_EQ(right.lower, 72);
    // A single label sits at its curve's end.
    EXPECT_EQ(edgeLabelSlots(layout, true, 60, std::nullopt, height).upper, 60);
    // Left edge: never above the top by less than a label, never below the axis.
    const eEdgeLabelSlots left = edgeLabelSlots(layout, false, 5, 8, height);
    EXPECT_EQ(left.upper, layout.top + height);
    EXPECT_EQ(left.lower, layout.top + 2 * height);
}

TEST_F(TpsChart, KeepsItsCurvesAndDrawsAnEmptyChart)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, "chart"};
    auto* chart = new eTpsChart{frame};
    frame->SetClientSize(400, 200);
    chart->SetSize(400, 200);
    chart->setMainColour(*wxBLUE);
    chart->setCheckColour(*wxRED);
    chart->clearCheckCurve();
    EXPECT_TRUE(chart->checkLinesShown());
    chart->setCheckCurve({{0, 4.5}, {100, 1.5}}, false);
    EXPECT_FALSE(chart->checkLinesShown()) << "points only";
    chart->setLimpPoint(20, 1.3);
    EXPECT_TRUE(chart->markerShown());
    chart->clearMainCurve();
    EXPECT_FALSE(chart->markerShown()) << "the marker goes with the main curve";
    showAndActivate(frame);
    chart->Update();
    frame->Destroy();
}

// The axis labels are written as the voltages at the curves' ends, and as the rest of the tuner's window writes them.
TEST_F(TpsChart, EveryVoltageHasTheSameDecimalSeparator)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, "chart"};
    auto* chart = new eTpsChart{frame};
    frame->SetClientSize(400, 200);
    chart->SetSize(400, 200);
    chart->setMainCurve({{0, 0.5}, {100, 4.501}});
    showAndActivate(frame);
    chart->Refresh();
    chart->Update();

    EXPECT_THAT(chart->paintedTexts(),
                testing::IsSupersetOf({wxString::Format("%.3f V", 0.5), wxString::Format("%.3f V", 4.501),
                                       wxString::Format("%.3f V", 0.0), wxString::Format("%.3f V", 5.0)}));
    EXPECT_EQ(wxString::Format("%.3f V", 4.501), "4.501 V");
    for (const wxString& text : chart->paintedTexts())
        EXPECT_FALSE(text.Contains(",")) << text;
    frame->Destroy();
}
