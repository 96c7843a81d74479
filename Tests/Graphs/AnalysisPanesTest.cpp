// The scatter plot and the channel report in the main frame.

#include "Support/TestLog.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Graphs/Analysis/ScatterPlotCanvas.h"
#include "UI/Graphs/Analysis/ScatterPlotWindow.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Properties/PropertyWindow.h"
#include "UI/wx/Theme.h"

#include <wx/listctrl.h>

namespace
{
class AnalysisPanes : public eOfflineApplicationTest
{
protected:
    // Looks the pane up on each call, so no reference outlives a restart. The pane must be open,
    // and a pane of another type makes the cast throw.
    static eScatterPlotWindow& plot()
    {
        return dynamic_cast<eScatterPlotWindow&>(*theChildrenManager->findPaneByType(paneType::scatterPlot));
    }

    // Opens the dialog through its tool event and sets the rows in the order given. Each property
    // must be shown when its turn comes, so a row that depends on a switch belongs after that
    // switch, as "below value" does.
    static void defineChannels(const std::vector<std::pair<wxString, wxVariant>>& rows, int button = wxID_OK)
    {
        wxCommandEvent tool{wxEVT_TOOL, eScatterPlotWindow::defineChannelsTool};
        withModalDialog([&] { plot().ProcessWindowEvent(tool); },
                        [&](wxDialog& dialog) {
                            ePropertyGrid& grid = *dynamic_cast<ePropertyWindow&>(dialog).grid();
                            for (const auto& [label, value] : rows)
                            {
                                ASSERT_TRUE(grid.IsPropertyShown(grid.GetPropertyByLabel(label))) << label;
                                grid.ChangePropertyValue(grid.GetPropertyByLabel(label), value);
                            }
                            click(dialog.FindWindow(button));
                        });
    }
};

TEST_F(AnalysisPanes, AScatterPlotSurvivesARestartAndGatingStaysOff)
{
    openPane(paneType::scatterPlot);
    defineChannels({{"Channel X", "engine/rpm"},
                    {"Channel Y", "ignition/angle/base"},
                    {"Color channel", "sensors/lambda1"},
                    {"Discard color samples below", true},
                    {"below value", 0.85}});
    // A cancelled edit must leave no trace: after the restart, x is still expected to be
    // engine/rpm.
    defineChannels({{"Channel X", "sensors/map"}}, wxID_CANCEL);
    restartApplication();
    // The channels may be bound some time after the restart, so events are processed until x has
    // its channel.
    ASSERT_TRUE(processEventsUntil([] { return plot().config().x.isBound(); }));
    EXPECT_EQ(plot().config().x.id(), channelNamed("engine/rpm"));
    EXPECT_EQ(plot().config().y.id(), channelNamed("ignition/angle/base"));
    EXPECT_EQ(plot().config().colour.id(), channelNamed("sensors/lambda1"));
    EXPECT_TRUE(plot().config().gating.discardBelow);
    EXPECT_DOUBLE_EQ(plot().config().gating.belowValue, 0.85);

    // Switching off is tested apart from switching on, since a stored true must be replaced and
    // not merely left out.
    defineChannels({{"Discard color samples below", false}});
    restartApplication();
    EXPECT_FALSE(plot().config().gating.discardBelow);
}

TEST_F(AnalysisPanes, TheGraphLogsSelectionIsHighlightedWhileTheGraphLogIsTheActivePane)
{
    openPane(paneType::scatterPlot);
    defineChannels({{"Channel X", "engine/rpm"}, {"Channel Y", "engine/rpm"}});
    appendLogSamples(channelNamed("engine/rpm"), eLogFrequency::hz25, {1000, 2000, 3000, 4000, 5000, 6000});
    const eScatterPlotCanvas& canvas = *findWindows<eScatterPlotCanvas>(&plot()).at(0);
    // Fetches picture and colour anew on each call, so that a later redraw is seen. Only pixels
    // that match the highlight in all three components count.
    const auto highlightedPixels = [&] {
        const wxImage& picture = canvas.plot().picture();
        const wxColour highlight = drawnColour(eDrawnColour::scatterHighlight);
        int count = 0;
        for (int y = 0; y < picture.GetHeight(); ++y)
        {
            for (int x = 0; x < picture.GetWidth(); ++x)
                count += picture.GetRed(x, y) == highlight.Red() && picture.GetGreen(x, y) == highlight.Green() &&
                         picture.GetBlue(x, y) == highlight.Blue();
        }
        return count;
    };

    auto& graphLog = openPane<eGraphLogWindow>(paneType::graphLog);
    graphLog.toggleLogging();
    graphLog.viewport().setCursorAtStart();
    graphLog.viewport().moveCursor(2, false, true);
    // Without a selection the highlight could not appear, and the check for zero at the end would
    // prove nothing.
    ASSERT_TRUE(graphLog.viewport().range());
    EXPECT_TRUE(processEventsUntil([&] { return highlightedPixels() > 0; }));

    // The selection is not cleared here. Only the active pane changes, and that alone must take
    // the highlight away.
    openPane(paneType::scatterPlot);
    EXPECT_TRUE(processEventsUntil([&] { return highlightedPixels() == 0; }));
}

TEST_F(AnalysisPanes, APausedReportFollowsOnlyAChangeOfLog)
{
    const wxListCtrl& list = *findWindows<wxListCtrl>(&openPane(paneType::channelReport)).at(0);
    // Adds a single sample and lets the report have its ticks before reading the maximum, which is
    // in column 2 of the first row.
    const auto logAndReadMaximum = [&](int32_t rpm) {
        appendLogSamples(channelNamed("engine/rpm"), eLogFrequency::hz25, {rpm});
        waitForTicks();
        return list.GetItemText(0, 2);
    };
    EXPECT_EQ(logAndReadMaximum(2000), "2000");
    EXPECT_EQ(list.GetItemText(0, 0), "Engine RPM");
    // The list cuts a text short that comes nearer than its margins to the column's end.
    constexpr int listMargins = 16;
    for (int row = 0; row < list.GetItemCount(); ++row)
        EXPECT_LE(list.GetTextExtent(list.GetItemText(row, 0)).x + listMargins, list.GetColumnWidth(0)) << row;
    // With live logging off, the 3000 goes into the log but the report keeps showing 2000.
    theCommManager->liveLog().liveLogging = false;
    EXPECT_EQ(logAndReadMaximum(3000), "2000");
    // Clearing the log makes it a different one, which even a paused report must follow. The new
    // sample of 1000 is lower than both earlier ones, so a maximum left over from the old log
    // would be noticed.
    theLogStore->clear();
    EXPECT_EQ(logAndReadMaximum(1000), "1000");
}
} // namespace
