#include "SmallDeviceBus.h"

#include "SmallDevice/Keypads.h"

#include "Simulator/SmallDeviceKeypad.h"
#include "Support/Sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace
{
class Keypads : public testing::Test
{
protected:
    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTSKeypadList list{bus, clock};
    eSimKeypad rgb{21, true, "PKP2400"};
    eSimKeypad rg{23, false, "X"}; // Asked after node 21, so it answers second.

    void SetUp() override { bus.nodes = {&rgb, &rg}; }

    std::vector<uint32_t> writtenIds() const
    {
        std::vector<uint32_t> ids;
        for (const eCanFrame& frame : bus.written)
            ids.push_back(frame.id);
        return ids;
    }
};
} // namespace

TEST_F(Keypads, AreFoundByTheirVendorIdAndDescribed)
{
    ASSERT_TRUE(list.discoverKeypads());
    ASSERT_EQ(list.keypadCount(), 2u);
    const eTSKeypad& first = list.keypads()[0];
    EXPECT_EQ(first.nodeNumber, 21);
    EXPECT_EQ(first.kind, 1);
    EXPECT_EQ(first.deviceName, "Keypad RGB");
    EXPECT_EQ(first.hardwareRevision, "V1.2");
    EXPECT_EQ(first.firmwareRevision, "V1.3");
    EXPECT_EQ(first.modelId, "PKP2400");
    EXPECT_EQ(first.describe(), "keypad 4x2 RGB");
    const eTSKeypad& second = list.keypads()[1];
    EXPECT_EQ(second.kind, 0);
    EXPECT_EQ(second.hardwareRevision, "HW.2");
    EXPECT_EQ(second.describe(), "keypad RG");
    EXPECT_TRUE(list.hasThreeColourKeypad());
    // The acceptance range is left at the last keypad's replies.
    EXPECT_EQ(bus.lowest(), 0x580u + 23);
    EXPECT_EQ(bus.highest(), 0x580u + 23);
}

TEST_F(Keypads, SkipOtherVendorsSegmentedRepliesAndNodesAboveTheRange)
{
    rgb.vendorId = 123;
    ASSERT_TRUE(list.discoverKeypads());
    EXPECT_EQ(list.keypadCount(), 1u);

    // Replies that the adapter lets through but that are no keypad's vendor id.
    bus.nodes.clear();
    EXPECT_FALSE(list.discoverKeypads());
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(list.hasThreeColourKeypad());
}

TEST_F(Keypads, TextsKeepOnlyTheirPrintableCharactersAndAreCutAtTwentyOne)
{
    rg.texts[0x1008] = "A\x01"
                       "B-c_d.e f"
                       "0123456789ABCDEFGHIJ";
    ASSERT_TRUE(list.discoverKeypads());
    EXPECT_EQ(list.keypads()[1].deviceName, "ABc_d.e f0123456789");
    EXPECT_EQ(keypadRevisionText(0), "????");
    EXPECT_EQ(keypadRevisionText(0x56312E32), "V1.2");
    EXPECT_EQ(keypadRevisionText(0x322E3156), "V1.2");
}

TEST_F(Keypads, TakeANewNodeNumberAndBitRate)
{
    ASSERT_TRUE(list.discoverKeypads());
    eTSKeypad& seven = list.keypads()[0];
    eTSKeypad& three = list.keypads()[1];
    EXPECT_TRUE(seven.setNodeNumber(bus, 25));
    EXPECT_TRUE(three.setNodeNumber(bus, 26));
    EXPECT_EQ(rgb.node, 25);
    EXPECT_EQ(rg.node, 26);
    EXPECT_EQ(seven.nodeNumber, 25);

    bus.written.clear();
    list.setKeypadsBitRate(2);
    EXPECT_EQ(rgb.bitRateKbps, 250);
    EXPECT_EQ(rg.bitRateKbps, 250);
    // Both writes go out before any reply is read.
    EXPECT_THAT(writtenIds(), ElementsAre(0x600u + 25, 0x600u + 26));

    // The three-colour keypad has no 1 Mbit/s: it is sent its 500 kbit/s code.
    list.setKeypadsBitRate(0);
    EXPECT_EQ(rgb.bitRateKbps, 1000);
    EXPECT_EQ(rg.bitRateKbps, 500);
    EXPECT_THAT(bus.written.back().data, ElementsAre(0x23, 0x00, 0x65, 0x01, 0x11, 2, 0, 0));
}

TEST_F(Keypads, OutputFramesArePackedByKind)
{
    ASSERT_TRUE(list.discoverKeypads());
    list.sendFoundPattern();
    ASSERT_EQ(rgb.outputs.size(), 2u);
    EXPECT_THAT(rgb.outputs[0].data, ElementsAre(0, 0xFF, 0, 0, 0, 0, 0, 0));
    list.keypads()[1].sendOutputFrame1(bus, 0xABC, 0x123, 0x55);
    EXPECT_THAT(rg.outputs.back().data, ElementsAre(0xBC, 0x3A, 0x12, 0, 0, 0, 0, 0));
    rgb.outputs.clear();
    list.startKeypads();
    EXPECT_TRUE(rgb.started);
    EXPECT_THAT(rgb.outputs[1].data, ElementsAre(0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0));
}

TEST_F(Keypads, TheToggleMovesTheKeypadsToTheOtherRateAndEnds)
{
    eSandbox sandbox;
    sandbox.prompter.answers = {wxYES};
    EXPECT_THROW(list.toggleKeypadBitRate([] { return true; }), eQuit);
    EXPECT_THAT(sandbox.prompter.messages, ElementsAre("Found 2 at 500 K\n\nDo you want to change speed to 1000 K?"));
    EXPECT_THAT(sandbox.prompter.progressTexts,
                ElementsAre("Searching for keypads...", "Changing the keypads to 1000 K..."));
    EXPECT_EQ(rgb.bitRateKbps, 1000);
    EXPECT_EQ(bus.bitRate, 0);
    EXPECT_TRUE(rgb.started);
}
