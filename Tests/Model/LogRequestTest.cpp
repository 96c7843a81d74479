/*
 * Builds log requests from a pair of frequencies per channel and checks the packet bytes, the
 * limits, the way back and the editing. The first tests fill the fixture's own block and prepare
 * it. The later ones edit the working settings, where a change also reaches the image, the link
 * and the undo history. Some tests change theLogMap first, because its layout and minimum rates
 * shape the result.
 */
#include "Common/Crc16.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogFrequencyChange.h"
#include "Model/Undo/UndoHistory.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"
#include "Support/TestLog.h"

using enum eLogFrequency;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
class LogRequest : public eModelTest
{
protected:
    LogRequest() { block.channelFrequencies.fill(notLogged); }

    void logRange(int first, int count, eLogFrequency frequency)
    {
        std::fill_n(&block.channelFrequencies[first], count, eLogFrequencyPair{frequency, frequency});
    }

    eBytes profileBytes(size_t offset, size_t count) const
    {
        const eByteSpan bytes = block.request.profile(0).subspan(offset, count);
        return {bytes.begin(), bytes.end()};
    }

    eLogRequestBlock block;
};
}

TEST_F(LogRequest, WithoutChannelsIsAHeaderAndTwoEmptyProfiles)
{
    ASSERT_TRUE(prepareLogRequestsToQARNO(block));
    EXPECT_EQ(block.usage.bytesPerFrame, 13);

    // 00 D8 is 216, the length of the whole packet: 8 bytes of header and two profiles of 104. The
    // checksum is computed while its own bytes 4 and 5 are still zero, so it is stored last.
    eBytes expected = hexBytes("EC 16 00 D8 00 00 00 02");
    eByteWriter{expected}.u16(104).fill(102).u16(104).fill(102);
    storeU16(&expected[4], crc16ModbusBitwise(expected));
    EXPECT_EQ(block.request.toPacket(), expected);
}

TEST_F(LogRequest, RefusesMoreThanAThousandBytesAFrame)
{
    // At 100 Hz each of these channels adds 4 bytes to a frame: 13 + 300 * 4 = 1213. The count in
    // a part is one byte, so a run of 300 channels takes two parts.
    logRange(10, 300, hz100);
    EXPECT_FALSE(checkLogRequestLimits(block));
    EXPECT_FALSE(prepareLogRequestsToQARNO(block, "Sorry. "));
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Sorry. Too much data per log frame (1213 bytes, max 1000 bytes)."));
    EXPECT_EQ(block.usage.parts, 2);
    EXPECT_EQ(block.request.toPacket().size(), 8u);

    logRange(210, 100, off);
    EXPECT_TRUE(prepareLogRequestsToQARNO(block));
    EXPECT_EQ(block.usage.bytesPerFrame, 813);
}

TEST_F(LogRequest, OrdersPartsByRateThenWidthAndSpreadsTheSlowOnes)
{
    const int wide = theLogMap->first32BitId;
    logRange(10, 5, hz10);
    logRange(20, 1, hz500);
    logRange(wide, 4, hz25);
    ASSERT_TRUE(prepareLogRequestsToQARNO(block));

    EXPECT_EQ(profileBytes(0, 14), hexBytes("00 72  00 01 00 00 00 01  00 00 00 00 00 01"));
    EXPECT_EQ(profileBytes(26, 10), hexBytes("00 01 00 01 00 01 00 01 00 01"));
    eBytes parts;
    // Three parts of 3 bytes and one byte of padding make 10, so the profile is 104 + 10 = 114
    // bytes long, the 00 72 at its start.
    eByteWriter{parts}.u16(wide << 4 | 4).u8(4).u16(20 << 4 | 0).u8(1).u16(10 << 4 | 5).u8(5).u8(0);
    EXPECT_EQ(profileBytes(104, 10), parts);
    // The sum fits 50 frames a second: four 32-bit channels at 25 Hz give 16 bytes over two frames
    // (8), one 2-byte channel at 500 Hz comes ten times (20), and five at 10 Hz are spread over
    // five frames (2).
    EXPECT_EQ(block.usage.bytesPerFrame, 13 + 8 + 20 + 2);
}

// The same rates give another request when the channels lie elsewhere.
TEST_F(LogRequest, FollowsTheLayoutOfTheChannels)
{
    const uint16_t boundary = theLogMap->first16BitId;
    ASSERT_LE(boundary + 8, theLogMap->endId);
    logRange(boundary - 8, 16, hz10);
    ASSERT_TRUE(prepareLogRequestsToQARNO(block));
    const eBytes asLoaded = block.request.toPacket();
    const int partsAsLoaded = block.usage.parts;

    // The rates in the block stay and just the border moves. The 16 channels lay on both sides of
    // it and now lie on one side, so they need one part less. A request kept because the rates are
    // the same would be out of date here.
    theLogMap->first16BitId = static_cast<uint16_t>(boundary + 8);
    ASSERT_TRUE(prepareLogRequestsToQARNO(block));
    EXPECT_NE(block.request.toPacket(), asLoaded);
    EXPECT_EQ(block.usage.parts, partsAsLoaded - 1);

    theLogMap->first16BitId = boundary;
    ASSERT_TRUE(prepareLogRequestsToQARNO(block));
    EXPECT_EQ(block.request.toPacket(), asLoaded);
}

TEST_F(LogRequest, ReadsBackIntoTheSameFrequenciesAndUsage)
{
    block = workingLogSettings();
    block.setChannelProfileFrequency(channelNamed("sensors/clt"), 1, hz250);
    ASSERT_TRUE(prepareLogRequestsToQARNO(block));

    eLogRequestBlock fromDevice;
    fromDevice.resetFrequencies();
    EXPECT_FALSE(fromDevice.readFrequenciesFromRequest());
    fromDevice.request = *eLogRequest::fromPacket(block.request.toPacket());
    EXPECT_TRUE(fromDevice.readFrequenciesFromRequest());
    EXPECT_TRUE(fromDevice == block);
}

TEST_F(LogRequest, AChannelIsNeverSetSlowerThanItsMinimum)
{
    const uint16_t id = channelNamed("sensors/clt");
    theLogMap->getChannelDef(id).minFreq = hz5;
    // The minimum also lifts off: off and 1 Hz both become 5 Hz, while 50 Hz stays.
    for (const auto& [wanted, stored] : {std::pair{off, hz5}, {hz1, hz5}, {hz50, hz50}})
    {
        block.setChannelFrequency(id, wanted);
        EXPECT_THAT(block.channelFrequencies[id], ElementsAre(stored, stored));
    }
}

TEST_F(LogRequest, SettingAFrequencyIsOneUndoStepAndOnePacket)
{
    eRecordingLink link;
    const uint16_t id = channelNamed("sensors/iat");
    const eLogRequestBlock before = workingLogSettings();

    EXPECT_TRUE(setChannelLogFrequency(id, hz250, 1));
    // The repeated rate and the refused sampleId leave no trace: below there is still one packet
    // and one undo step.
    EXPECT_FALSE(setChannelLogFrequency(id, hz250, 1));
    EXPECT_FALSE(setChannelLogFrequency(theLogMap->sampleId, hz25));
    EXPECT_THAT(workingLogSettings().channelFrequencies[id], ElementsAre(before.channelFrequencies[id][0], hz250));
    EXPECT_TRUE(std::ranges::equal(theUberBuffer->regionBytes(L_ProfileTwo), workingLogSettings().request.profile(1)));
    EXPECT_EQ(link.packets.size(), 1u);
    EXPECT_EQ(theUndoHistory->count(), 1);

    theUndoHistory->undo();
    EXPECT_TRUE(workingLogSettings() == before);

    // The index of the next packet, counted after those sent so far.
    link.lostPacket = static_cast<int>(link.packets.size());
    setChannelLogFrequency(id, hz100);
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("did not confirm")));
}

TEST_F(LogRequest, AGroupSetsItsAvailableChannelsAndClearsAll)
{
    ASSERT_TRUE(addNumber("n_used"));
    const uint16_t used = channelNamed("n_used");
    const int group = theLogMap->findLogGroupIndex("Custom");
    const auto& frequencies = workingLogSettings().channelFrequencies;

    ASSERT_TRUE(setGroupLogFrequency(group, hz50));
    EXPECT_THAT(frequencies[used], ElementsAre(hz50, hz50));
    // The neighbour has no number behind it, so the group passes it over. Set by itself it does
    // take a rate, and off for the group then clears it too.
    EXPECT_EQ(frequencies[used + 1], notLogged);

    ASSERT_TRUE(setChannelLogFrequency(used + 1, hz5));
    ASSERT_TRUE(setGroupLogFrequency(group, off));
    EXPECT_EQ(frequencies[used], notLogged);
    EXPECT_EQ(frequencies[used + 1], notLogged);
}

TEST_F(LogRequest, AChangeThatDoesNotFitChangesNothing)
{
    fillUberBuffer();
    prompter.takeMessages();
    const auto image = theMemoryMap->workingImage.bytes;
    const int steps = theUndoHistory->count();

    EXPECT_FALSE(setGroupLogFrequency(theLogMap->findLogGroupIndex("Sensors"), hz500));
    std::vector<uint16_t> scattered;
    // These 95 ids have gaps between them and cannot form a run, so they need 95 parts of 3 bytes.
    // The low rate keeps the frame within its limit, and the change fails for want of memory
    // instead.
    for (uint16_t id = 10; id < 200; id += 2)
        scattered.push_back(id);
    EXPECT_FALSE(setChannelsLogFrequency(scattered, hz25, "Set log frequency"));

    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("Too much data"), HasSubstr("not enough free memory")));
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == image);
    EXPECT_EQ(theUndoHistory->count(), steps);
}
