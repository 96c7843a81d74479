/*
 * Checks how long-term fuel trims move from the device into the VE table. Trims are planted in the
 * simulated device's memory, read back through theFuelTrims, and multiplied into the table by
 * transferLtftToVe(). The tests then compare the working image, the device and the undo history.
 * The last test plants nothing and lets the simulator learn trims from a table that is too low.
 */
#include "Model/Description/StructDef.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "Simulator/DiagnosticsMemory.h"
#include "Tables/TableTest.h"

using testing::Each;
using testing::ElementsAre;

namespace
{
class FuelTrims : public eTableTest
{
protected:
    FuelTrims()
    {
        // With two decimals a trimmed cell such as 51.25 is held exactly, as raw 5125.
        ve.divider = 100;
        ve.max = UINT16_MAX;
        trims.setTable(&ve, -1);
    }

    void setTrims(const std::function<double(int column, int row)>& percent)
    {
        // Row by row, 16 trims to a row, in units of 1e-7 percent: -1 is stored as -10000000 in
        // two's complement.
        for (int i = 0; i < 256; ++i)
            storeU32(&device()->feature<eDiagnosticsMemory>().bytes[4 * i], std::lround(percent(i % 16, i / 16) * 1e7));
        ASSERT_TRUE(theFuelTrims->readLtftData());
    }

    eLtftTableConfig trims;
};
} // namespace

TEST_F(FuelTrims, AreTransferredOneToOneAndClearedOnBothSides)
{
    fillTable(ve, evenBins(16), evenBins(16), {50});
    setTrims([](int column, int row) { return column == 3 && row == 1 ? 2.5 : -1; });
    EXPECT_EQ(trims.getCell(3, 1), 2.5F);

    ASSERT_TRUE(transferLtftToVe(ve));
    // 50 * 1.025 = 51.25 and 50 * 0.99 = 49.5. The mirrored cell (1, 3) would show swapped axes.
    EXPECT_EQ(std::pair(config.getCell(3, 1), config.getCell(1, 3)), std::pair(51.25F, 49.5F));
    EXPECT_TRUE(deviceHoldsImage());
    ASSERT_TRUE(theFuelTrims->readLtftData());
    EXPECT_THAT(cellsOf(trims), Each(0));

    // The trims are gone from the device: the transfer is a step that undo takes back and redo brings again.
    ASSERT_EQ(theUndoHistory->stepName(theUndoHistory->position() - 1), "Transfer ALL to VE");
    theUndoHistory->undo();
    EXPECT_EQ(config.getCell(3, 1), 50);
    theUndoHistory->redo();
    EXPECT_EQ(config.getCell(3, 1), 51.25F);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(FuelTrims, AreAveragedForACoarserAxisAndInterpolatedForAFinerOne)
{
    // Two columns take the mean of trims 0-7 and 8-15; 31 rows lie on and between the trims.
    fillTable(ve, evenBins(2), evenBins(31), {100});
    setTrims([](int column, int row) { return column + row; });
    // The 16 trims span the table's own axes evenly, so trim row 1 lies on the third of the 31
    // bins.
    EXPECT_EQ(std::pair(trims.getXBin(15), trims.getYBin(1)), std::pair(200.0F, 300.0F));

    ASSERT_TRUE(transferLtftToVe(ve));
    // Columns 0-7 average 3.5 and columns 8-15 average 11.5. Table row 1 lies at trim row 0.5,
    // which gives 11.5 + 0.5 = 12, and row 30 at trim row 15.
    EXPECT_EQ(config.getCell(0, 0), 103.5F);
    EXPECT_EQ(config.getCell(1, 1), 112);
    EXPECT_EQ(config.getCell(1, 30), 126.5F);
}

TEST_F(FuelTrims, AreNotTransferredToOneRowOrWithoutADevice)
{
    fillTable(ve, evenBins(4), {}, {50});
    setTrims([](int, int) { return 10; });
    EXPECT_FALSE(transferLtftToVe(ve));

    // The table still has one row, yet the second message is about the link: the connection is
    // checked before the shape.
    eOfflineLink offline;
    const eDeviceLinkAttachment attachment{offline};
    EXPECT_FALSE(transferLtftToVe(ve));
    EXPECT_THAT(prompter.messages,
                ElementsAre(testing::HasSubstr("two bins on each axis"), "Not connected to device."));
    EXPECT_THAT(cellsOf(config), Each(50));
    EXPECT_THAT(cellsOf(trims), Each(10));
}

TEST_F(FuelTrims, TheSimulatorLearnsWhatALeanTableLacksOnceLearningIsOn)
{
    for (int i = 0; i < 256; ++i)
        ve.setRawCell(i % 16, i / 16, ve.getRawCell(i % 16, i / 16) * 9 / 10);
    // The cells were changed in the image alone, so the device has to be sent the table before it
    // can run on it.
    theCommManager->writeWholeTable(ve);
    const auto largestTrim = [&] {
        receiveFrames(50);
        theFuelTrims->readLtftData();
        return std::ranges::max(cellsOf(trims));
    };
    EXPECT_EQ(largestTrim(), 0);

    const eMapVariable& settings = variableAt("fuel/longTermTrim");
    ePacketBuilder builder;
    settings.getStruct()->findField("enable")->setRawValueAt(1, settings.offset, builder);
    deviceLink().sendPacket(builder);
    // Cells at 90 % need a factor of 1 / 0.9, so a full correction would be about 11 %.
    EXPECT_THAT(largestTrim(), testing::AllOf(testing::Gt(2), testing::Le(15)));
}
