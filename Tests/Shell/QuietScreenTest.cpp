// What the main window draws while nothing it shows changes: nothing.

#include "Shell/Frame.h"
#include "Support/Windows/Display.h"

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
