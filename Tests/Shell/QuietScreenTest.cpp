// What the main window draws while nothing it shows changes: nothing.

#include "Model/Channels/LogMap.h"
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
