// The shipped description is edited by hand: these catch the slips that the loader accepts without a warning.
#include "Model/Channels/LogMap.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogRequestBlock.h"
#include "Support/ModelTest.h"

#include <algorithm>
#include <functional>
#include <set>

namespace
{

using ShippedDescription = eModelTest;

// Visits depth first, a setting before its children. It also descends into settings, so nested
// ones are reached, but the parent passed in is not visited itself.
void forEachSetting(const ePItem& parent, const std::function<void(const ePProperty&)>& visit)
{
    for (const auto& child : parent.children)
    {
        if (const auto* setting = dynamic_cast<const ePProperty*>(child.get()))
            visit(*setting);
        forEachSetting(*child, visit);
    }
}

// The limits that the client enforces would otherwise change the value when a project is reopened.
TEST_F(ShippedDescription, EveryDefaultIsAValueTheUserCouldEnter)
{
    forEachSetting(theProjectStructure->root, [](const ePProperty& setting) {
        // Names the setting in each failure, which the loop would otherwise leave unclear.
        SCOPED_TRACE(setting.helpKey.utf8_string());
        const eMapItem& item = *setting.item;
        EXPECT_GE(item.defaultRaw, item.min);
        EXPECT_LE(item.defaultRaw, item.max);
        // A null list means that the setting is no choice. For a choice the range is not enough:
        // with values 0, 1 and 3, a default of 2 lies within the limits but matches no entry.
        const eParamList* choices = item.getParamList();
        EXPECT_TRUE(!choices || choices->indexOfValue(item.defaultRaw) >= 0);
    });
}

TEST_F(ShippedDescription, EveryTableHasRisingBinsOnAChannelAndOneCellForEach)
{
    for (const eMapTable& table : theMemoryMap->tables)
    {
        SCOPED_TRACE(table.id.utf8_string());
        for (const eMapTableAxis axis : {table.xAxis(), table.yAxis()})
            for (int i = 1; i < axis.bins(); ++i)
            {
                // Equal neighbours fail too. An axis with fewer than two bins skips the loop, so
                // its channel is not touched.
                EXPECT_LT(axis.getRawBin(i - 1), axis.getRawBin(i));
                EXPECT_LE(axis.channel()->getStorageSize(), 2);
            }

        std::vector<int32_t> stored;
        // Cells are collected row by row to match the order of defaultCells: in a table 3 wide,
        // x=1, y=2 is entry 7. Comparing whole vectors also catches a default list of the wrong
        // length.
        for (int y = 0; y < table.rows(); ++y)
            for (int x = 0; x < table.width(); ++x)
                stored.push_back(table.getRawCell(x, y));
        EXPECT_EQ(stored,
                  table.defaultCells.empty() ? std::vector(stored.size(), table.defaultRaw) : table.defaultCells);
    }
}

// An axis that names a channel of its own structure binds to the first match in the outermost structure.
TEST_F(ShippedDescription, AnAxisOnALocalChannelStaysInItsOwnInstance)
{
    for (const eMapTable& table : theMemoryMap->tables)
    {
        const wxString& name = table.xAxisRef.channelName;
        // A bare name is expected beside the table: speed in test/spare/map means
        // test/spare/speed. A name with a slash is taken as the full id.
        const wxString expected = name.Contains("/") ? name : table.id.BeforeLast('/') + "/" + name;
        EXPECT_EQ(table.xAxis().channel()->fullId, expected);
    }
}

TEST_F(ShippedDescription, NoOutputIsAssignedTwice)
{
    // Each selector passes itself, so the output it already holds does not count against it.
    for (const ePProperty* selector : theProjectStructure->outputSelectors)
        EXPECT_FALSE(theProjectStructure->isOutputConflict(selector->getRawValue(), selector)) << selector->helpKey;
}

TEST_F(ShippedDescription, TheChannelChooserCanTellAllChannelsApart)
{
    std::vector<eLabelledValue> choices;
    theLogMap->listChannelChoices(choices);
    std::set<wxString> labels;
    // The second of two equal labels fails to insert and is reported.
    for (const eLabelledValue& choice : choices)
        EXPECT_TRUE(labels.insert(choice.label).second) << choice.label;
}

TEST_F(ShippedDescription, HasTheChannelsThatTheClientReads)
{
    const eLogMap& map = *theLogMap;
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_THAT((std::vector{map.boardTemperatureId, map.maxStackSize8Id, map.flashDriveStateId,
                             map.flashDriveBufferUsageMaxId, map.can2ErrorsId, map.syncStateId, map.engineStateId,
                             map.vehicleSpeedId, map.gpsSpeedId, map.trackLapId}),
                testing::Each(testing::Ne(noChannel)));
}

TEST_F(ShippedDescription, LeavesRoomForTheUsersTablesElementsAndLogging)
{
    constexpr size_t roomForElements = 4096;
    constexpr int largestUpgradableQuota = 12 * 1024;
    const size_t roomForTables = theMemoryMap->uberBufferQuota / 4;

    // The reserves are added on the left because subtracting them from an unsigned size could wrap
    // around. With a quota of 40000 they come to 10000 + 4096 = 14096 bytes.
    EXPECT_LE(theUberBuffer->getImageSize() + roomForTables + roomForElements, imageLayout::uberBufferSize);
    EXPECT_LE(theMemoryMap->variableQuota, largestUpgradableQuota);
    EXPECT_LE(workingLogSettings().usage.bytesPerFrame, maxLogFrameBytes / 2);
}

} // namespace
