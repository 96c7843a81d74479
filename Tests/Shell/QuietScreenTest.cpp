// What the main window draws while nothing it shows changes: nothing.

#include "Model/Channels/LogMap.h"
#include "Shell/Frame.h"
#include "Shell/ProbePane.h"
#include "Support/Windows/Display.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/wx/Theme.h"

#include <wx/image.h>

namespace
{
using QuietScreen = eOfflineApplicationTest;

TEST_F(QuietScreen, TheStatusBarPaintsOnlyTheFieldThatChanged)
{
    eMainStatusBar& bar = theMainFrame->statusBar();
    waitUntilPainted(&bar);
    waitForTicks(6);
    const unsigned settled = bar.paintCount();
    waitForTicks(6);
    EXPECT_EQ(bar.paintCount(), settled) << "nothing on it changed";

    bar.showUsedResources("Usage: 1 %");
    ASSERT_TRUE(processEventsUntil([&] { return bar.paintCount() > settled; }));
    EXPECT_EQ(bar.lastPaintedBox(), bar.fieldRect(eMainStatusBar::usedResourcesField));
    EXPECT_EQ(bar.field(eMainStatusBar::usedResourcesField).text, "Usage: 1 %");

    const unsigned changed = bar.paintCount();
    bar.showUsedResources("Usage: 1 %");
    waitForTicks(3);
    EXPECT_EQ(bar.paintCount(), changed) << "the same text again";
}
}

namespace
{
using QuietConnectedScreen = eApplicationTest;

// Its text is made again only when the value changes, and then at once.
TEST_F(QuietConnectedScreen, TheStatusBarFollowsTheUnitsTemperature)
{
    const uint16_t temperature = theLogMap->boardTemperatureId;
    const eChannelDef& channel = theLogMap->getChannelDef(temperature);
    const auto shown = [&](int32_t raw) { return "T: " + channel.formatRaw(raw) + " " + channel.getUnitName(); };
    for (const int32_t raw : {43, 57, 43})
    {
        device()->driveChannel(temperature, [raw](int64_t) { return raw; });
        EXPECT_TRUE(processEventsUntil([&] { return statusText(eStatusField::BoardTemperature) == shown(raw); }))
            << statusText(eStatusField::BoardTemperature) << " for " << raw;
    }
}
}

namespace
{
using QuietDesktop = eWithProbes<eOfflineApplicationTest>;

// Counts the paints of each shown pane of the current desktop while it lives.
class ePanePaints
{
public:
    explicit ePanePaints(eGridSplitterWindow& grid)
    {
        for (const eGridTile* leaf : grid.currentDesktop()->root.leaves())
            leaf->pane->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
                event.Skip();
                ++count;
            });
    }

    unsigned count = 0;
};

// A point of a splitter: right of a pane or below it, and in no pane.
wxPoint splitterSpot(const eGridSplitterWindow& grid)
{
    const std::vector<eGridTile*> leaves = grid.currentDesktop()->root.leaves();
    const auto inNoPane = [&](wxPoint spot) {
        return grid.GetClientRect().Contains(spot) &&
               std::ranges::none_of(leaves, [&](const eGridTile* leaf) { return leaf->rect.Contains(spot); });
    };
    for (const eGridTile* leaf : leaves)
        for (const wxPoint spot : {wxPoint{leaf->rect.GetRight() + 1, leaf->rect.y + leaf->rect.height / 2},
                                   wxPoint{leaf->rect.x + leaf->rect.width / 2, leaf->rect.GetBottom() + 1}})
            if (inNoPane(spot))
                return spot;
    return wxDefaultPosition;
}

wxColour shownAt(const wxWindow& window, wxPoint spot)
{
    const wxImage picture = screenPicture({window.ClientToScreen(spot), wxSize{1, 1}});
    return {picture.GetRed(0, 0), picture.GetGreen(0, 0), picture.GetBlue(0, 0)};
}

// The frame lays out its children again without changing the grid's size: the panes neither move nor draw again.
TEST_F(QuietDesktop, ALayoutAtTheSameSizeDrawsNothingAgainAndARelayoutDrawsTheGrid)
{
    loadDesktops({"ay(bc)"});
    waitUntilPainted(&grid());
    eGridSplitterWindow& grid = this->grid();
    waitForTicks(6);
    const ePanePaints panes{grid};
    const unsigned settled = grid.paintCount();

    theMainFrame->Layout();
    grid.SendSizeEvent();
    waitForTicks(6);
    EXPECT_EQ(grid.paintCount(), settled);
    EXPECT_EQ(panes.count, 0u);

    grid.relayout();
    EXPECT_TRUE(processEventsUntil([&] { return grid.paintCount() > settled; })) << "a relayout draws the splitters";
}

// A pane that draws itself again leaves the grid undrawn, and the splitters keep their colour through it all.
TEST_F(QuietDesktop, APaneThatRepaintsLeavesTheGridAndItsSplittersAsTheyWere)
{
    loadDesktops({"ay(bc)"});
    waitUntilPainted(&grid());
    eGridSplitterWindow& grid = this->grid();
    waitForTicks(6);
    const wxPoint spot = splitterSpot(grid);
    ASSERT_NE(spot, wxDefaultPosition);
    const wxColour splitter = drawnColour(eDrawnColour::desktopSplitter);
    EXPECT_EQ(shownAt(grid, spot), splitter);

    const ePanePaints panes{grid};
    const unsigned settled = grid.paintCount();
    grid.currentDesktop()->root.leaves().front()->pane->Refresh();
    ASSERT_TRUE(processEventsUntil([&] { return panes.count > 0; }));
    waitForTicks(3);
    EXPECT_EQ(grid.paintCount(), settled);
    EXPECT_EQ(shownAt(grid, spot), splitter);

    grid.relayout();
    ASSERT_TRUE(processEventsUntil([&] { return grid.paintCount() > settled; }));
    waitForTicks(3);
    EXPECT_EQ(shownAt(grid, spot), splitter);
}
}
