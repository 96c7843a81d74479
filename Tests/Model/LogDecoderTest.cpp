/*
 * Feeds hand-made log packets to the global log store and checks the samples, ticks, bookmarks and
 * blobs that come out. Two kinds of frame occur: self-describing ones, which list their own
 * channels, and data frames, which can be decoded only with the log request bound to the store.
 * The helpers build and seal packets, so a test can damage one byte and still get past the
 * checksum. The fixture is also the blob listener and records each blob with its id in front.
 */
#include "Common/Trace.h"
#include "Model/Log/LogDump.h"
#include "Support/ModelTest.h"
#include "Support/TestLog.h"

#include <random>

using enum eLogFrequency;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// A set of channels with consecutive ids in a self-describing frame. The count is in 16-bit ids,
// so a 32-bit channel counts as two. The values may be out of range on purpose.
struct eEntry
{
    int firstId;
    eLogFrequency frequency;
    int count;
};

// An 0xE8 packet with the counter 3 and the condition 1.
eBytes describedFrame(const std::vector<eEntry>& entries, std::string_view data)
{
    eBytes packet;
    eByteWriter out{packet};
    out.u8(0xE8).u8(0).u8(0x23).u8(entries.size());
    // Id and frequency share one 16-bit word, with the frequency code in the low four bits.
    for (const eEntry& entry : entries)
        out.u16(entry.firstId << 4 | logFrequencyCode(entry.frequency)).u16(entry.count);
    out.bytes(hexBytes(data)).padTo(8);
    // The size is given in units of 8 bytes, less one: a packet of 48 bytes has 5 here. It can be
    // filled in only after the padding.
    packet[1] = packet.size() / 8 - 1;
    return packet;
}

// Changes one byte and seals the packet again, so that the decoder gets past the checksum to the
// check under test. Bytes 2 and 3 hold the length to which the packet is cut first.
eBytes resealed(eBytes packet, size_t at, uint8_t value)
{
    packet.resize(loadU16(&packet[2]));
    packet[at] = value;
    sealLogPacket(packet);
    return packet;
}

eBytes sealed(eBytes packet)
{
    sealLogPacket(packet);
    return packet;
}

class LogDecoder : public eModelTest, public eILogBlobListener
{
protected:
    void onLogBlob(uint8_t blobId, eByteSpan data) override
    {
        blobs.push_back({blobId});
        blobs.back().insert(blobs.back().end(), data.begin(), data.end());
        if (onBlob)
            onBlob();
    }

    bool feed(const eBytes& packet) { return store.processPacket(packet, true); }

    eLogStore& store = *theLogStore;
    // These ids stand for the different widths. The 32-bit channels end where the 16-bit ones
    // begin and take two ids each, so the last of them starts two below.
    const uint16_t byte = std::ranges::find(theLogMap->channels, eStorageType::u8, &eChannelDef::storage)->channelId;
    const uint16_t record = theLogMap->firstU8x16Id;
    const uint16_t lastWide = theLogMap->first16BitId - 2;
    const uint16_t word = theLogMap->first16BitId;
    std::vector<eBytes> blobs;
    std::function<void()> onBlob;
};
}

TEST_F(LogDecoder, ASelfDescribingFrameHoldsSetsOfMixedWidths)
{
    // The second set spans three ids: both halves of the last 32-bit channel and the first 16-bit
    // one. At 50 Hz it has two rows in the frame, 00010002 with 0003 and FFFFFFFE with 0004. The
    // record takes eight ids for its 16 bytes.
    ASSERT_TRUE(feed(describedFrame({{byte, hz5, 1}, {lastWide, hz50, 3}, {record, hz25, 8}},
                                    "2A  00 01 00 02 00 03  FF FF FF FE 00 04 "
                                    "01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10")));
    EXPECT_THAT(loggedSamples(byte), ElementsAre(42));
    EXPECT_THAT(loggedSamples(lastWide), ElementsAre(0x10002, -2));
    EXPECT_THAT(loggedSamples(word), ElementsAre(3, 4));
    EXPECT_EQ(store.channel(record)->getMinMax(), (eSampleRange{1, 16}));

    // A frame covers 20 ticks of 2 ms, which is 40 ms.
    EXPECT_EQ(store.endTick(), 20);
    EXPECT_EQ(store.lastSequence(), 3);
    EXPECT_EQ(store.getValueAtCursor(theLogMap->conditionId), 2);
    // 4 bytes of header, 12 for the three entries and 29 of data make 45, which are padded to 48.
    EXPECT_EQ(store.getValueAtCursor(theLogMap->bytesPerFrameId), 48);
    EXPECT_EQ(store.getValueAtCursor(theLogMap->kilobytesPerSecondId), 2.1);
    EXPECT_EQ(loggedSamples(theLogMap->sampleId).back(), 20);
}

TEST_F(LogDecoder, ADataFrameInterleavesFastChannelsAndCarriesTwoTenHertzSlots)
{
    // Five channels at 10 Hz fill the five slots of that rate one by one. Two slots go into each
    // frame, so frame 2 starts at slot 2 * 2 = 4 and wraps around to slot 0.
    std::vector<std::pair<uint16_t, eLogFrequency>> channels{{word, hz50}, {byte, hz100}};
    for (uint16_t slot = 0; slot < 5; ++slot)
        channels.emplace_back(word + 1 + slot, hz10);
    const eLogRequest request = makeLogRequest(channels);
    ASSERT_TRUE(feed(sealed(request.toPacket())));

    // Ticks 0, 5, 10 and 15; then, in frame 2, the slots 4 and 0.
    ASSERT_TRUE(feed(makeDataFrame(request, 2, hexBytes("00 0A 01  02  00 0B 03  04   00 44 00 40"))));
    EXPECT_THAT(loggedSamples(word), ElementsAre(10, 11));
    EXPECT_THAT(loggedSamples(byte), ElementsAre(1, 2, 3, 4));
    EXPECT_THAT(loggedSamples(word + 5), ElementsAre(0x44));
    EXPECT_THAT(loggedSamples(word + 1), ElementsAre(0x40));
    // Slot 1 is not part of this frame, so its channel has no samples at all.
    EXPECT_EQ(store.channel(word + 2), nullptr);
}

TEST_F(LogDecoder, StoresOnlyWholeRecordsAndWholeSamples)
{
    const eLogRequest fast = makeLogRequest({{record, hz25}, {word, hz25}, {word + 1, hz25}});
    store.bindLogRequest(fast);
    // The data holds the 16 bytes of the record and one 16-bit value, and ends before the second
    // word. That channel must get no sample rather than a made-up one.
    ASSERT_TRUE(feed(makeDataFrame(fast, 0, hexBytes("05 05 05 05 05 05 05 05 05 05 05 05 05 05 05 06  00 07"))));
    EXPECT_EQ(store.channel(record)->getMinMax(), (eSampleRange{5, 6}));
    EXPECT_THAT(loggedSamples(word), ElementsAre(7));
    EXPECT_EQ(store.channel(word + 1), nullptr);

    // The buckets cut the record into four pieces.
    store.clear();
    const eLogRequest slow = makeLogRequest({{record, hz5}, {word, hz5}});
    store.bindLogRequest(slow);
    // At 5 Hz the 18 bytes are spread over five frames: four with 4 bytes of the record each, and
    // a fifth with the 2 bytes of the word. No frame holds a whole record, so none may be stored.
    for (int sequence = 0; sequence < 5; ++sequence)
        ASSERT_TRUE(feed(makeDataFrame(slow, sequence, hexBytes(sequence < 4 ? "01 01 01 01" : "00 09"))));
    for (int id = record; id < word; ++id)
        EXPECT_EQ(store.channel(id), nullptr);
    EXPECT_THAT(loggedSamples(word), ElementsAre(9));
}

TEST_F(LogDecoder, RejectsAFaultyPacketWithoutChangingAnything)
{
    const eLogRequest request = makeLogRequest({{word, hz25}});
    const eBytes frame = makeDataFrame(request, 0, hexBytes("00 01"));
    const eBytes requestPacket = sealed(request.toPacket());
    // A data frame does not say which channels it holds, so it is refused until a request is
    // bound.
    EXPECT_FALSE(feed(frame));
    EXPECT_EQ(store.takePacketProblem(), "logpacket ED: no logrequest in manager");
    store.bindLogRequest(request);

    eBytes flipped = frame;
    flipped[13] ^= 1;
    eBytes oversize(1032);
    oversize[0] = 0xE8;
    // (128 + 1) * 8 = 1032, so the stated size matches the real one and only the upper limit is
    // broken.
    oversize[1] = 128;
    // Most of these packets are sealed again after the change, so the named check refuses them and
    // not the checksum. At 500 Hz, for example, a word needs 20 samples or 40 bytes, far more than
    // the packet holds, and the custom data byte 2F announces 15 bytes that are not there.
    const std::pair<eBytes, const char*> cases[] = {
        {{}, "wrong magic"},
        {hexBytes("E7 00 00 08 00 00 00 00"), "wrong magic 0xE7"},
        {flipped, "content corruption"},
        {eBytes(frame.begin(), frame.begin() + 8), "exceeds the packet"},
        {resealed(frame, 6, ~frame[6]), "does not match the bound logrequest"},
        {resealed(frame, 1, 25), "counter out of range"},
        {resealed(requestPacket, 7, 3), "number of profiles must be 2 (got 3)"},
        {resealed(requestPacket, 8, 0x20), "do not fit"},
        {resealed(requestPacket, 8 + 5, 9), "do not fit"},
        {resealed(requestPacket, 8 + 105, (word << 4 & 0xF0) | 6), "do not fit"},
        {sealed(hexBytes("EA 00 00 00 00 00 00 00")), "logbookmark EA: size too small (8)"},
        {hexBytes("EB 16 10 00 00 00 00 00"), "exceeds the packet"},
        {sealed(hexBytes("E9 16 00 00 00 00 00 00 00 00 FF FF 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")), "E9"},
        {oversize, "size 1032 too big - max 1024"},
        {describedFrame({{2048, hz25, 1}}, "00 00"), "chnlId out of range"},
        {describedFrame({{record - 1, hz25, 2}}, "00 00"), "count out of range"},
        {describedFrame({{word, hz25, 0}}, ""), "count=0"},
        {describedFrame({{lastWide, hz25, 1}}, "00 00"), "only first part of x32"},
        {describedFrame({{word, hz500, 1}}, "00 00"), "end of packet"},
        {describedFrame({}, "2F"), "customData broken"},
    };
    for (const auto& [packet, problem] : cases)
    {
        EXPECT_FALSE(feed(packet)) << problem;
        EXPECT_THAT(store.takePacketProblem().utf8_string(), HasSubstr(problem));
    }
    EXPECT_EQ(store.endTick(), 0);
    EXPECT_EQ(store.numPages(), 0);
    EXPECT_THAT(prompter.messages, IsEmpty());
    // The untouched frame is still accepted, so none of the faulty requests replaced the bound
    // one.
    EXPECT_TRUE(feed(frame));
}

TEST_F(LogDecoder, AnyRequestWithAGoodChecksumIsDecodedWithinBounds)
{
    // The generator starts from its default seed, so the rounds do not change from run to run.
    std::minstd_rand random;
    const eBytes original = sealed(workingLogSettings().request.toPacket());
    for (int round = 0; round < 150; ++round)
    {
        eBytes packet = original;
        for (int i = 0; i < 4; ++i)
            packet = resealed(packet, 34 + random() % 350, random());
        // Many damaged requests are refused, which is fine. One that is accepted must also be able
        // to decode a frame of arbitrary length.
        if (!feed(packet))
            continue;
        const eLogRequest request = *eLogRequest::fromPacket(packet);
        ASSERT_TRUE(feed(makeDataFrame(request, random() % 25, eBytes(random() % 1000, 0x21))));
    }
    // Makes sure that enough frames were accepted for the check below to mean something.
    ASSERT_GT(store.endTick(), 1000);
    for (int id = 0; id < maxChannels; ++id)
    {
        // A run of samples is created only when there is something to put into it, so an empty one
        // would be a trace of a broken decode.
        for (size_t run = 0; store.channel(id) && run < store.channel(id)->buffers().size(); ++run)
            ASSERT_GT(store.channel(id)->buffers()[run].sampleCount(), 0);
    }
}

TEST_F(LogDecoder, ABookmarkCountsFromTheCurrentFrame)
{
    store.advanceEnd(5000);
    const eBytes packet = sealed(hexBytes("EA 00 00 00 00 00 00 1E 00 00 03 E8 00 00 00 00 50 69 74"));
    EXPECT_TRUE(feed(packet));
    EXPECT_TRUE(feed(resealed(packet, 1, 1)));
    // The packet counts in milliseconds and the store in ticks of 2 ms. 0x1E is 30 ms or 15 ticks
    // behind 5000, and 0x3E8 is 1000 ms or 500 ticks, which gives 5015 to 5515. The packet with 1
    // in byte 1 is accepted but leaves no second bookmark.
    EXPECT_THAT(store.bookmarks(), ElementsAre(eLogBookmark{5015, 5515, "Pit"}));
    EXPECT_EQ(makeBookmarkPacket(store.bookmarks()[0]), packet);
}

TEST_F(LogDecoder, BlobsWaitForDeliveryAndTheListenerMayDoAnything)
{
    // The first item is of another kind, and its five bytes look like blob headers, so it must be
    // skipped by its length. The zero byte between the two blobs must not end the list either.
    const eBytes frame = describedFrame({}, "45 23 23 23 23 23  23 07 11 22  00  21 08");
    feed(frame);
    store.setBlobListener(this);
    feed(frame);
    // Feeding only queues the blobs; the listener hears of them in deliverBlobs().
    EXPECT_THAT(blobs, IsEmpty());

    // As under a dialog that the listener opens: more frames arrive, and the delivery is entered again.
    onBlob = [&] {
        const size_t before = blobs.size();
        store.clear();
        if (before == 1)
            feed(frame);
        store.deliverBlobs();
        EXPECT_EQ(blobs.size(), before);
        if (before == 3)
            store.setBlobListener(nullptr);
    };
    store.deliverBlobs();
    EXPECT_THAT(blobs, ElementsAre(hexBytes("07 11 22"), hexBytes("08"), hexBytes("07 11 22")));
}

TEST_F(LogDecoder, ListsPacketsAndChannelsInTheTrace)
{
    const eBytes frame = describedFrame({{word, hz50, 1}}, "00 03 00 04  22 07 11");
    feed(frame);
    openTraceFile(tempPath("trace.txt"));
    dumpPacket(frame, theLogMap->layout());
    // Two ids are only a quarter of a record, so the dump must report this packet as corrupted and
    // go on.
    dumpPacket(describedFrame({{record, hz25, 2}}, "00 00 00 00"), theLogMap->layout());
    dumpChannels(store);
    openTraceFile();

    const std::string trace = readFile(tempPath("trace.txt"));
    // The data starts at 8, behind 4 bytes of header and one entry of 4. At 50 Hz the frame holds
    // two samples, which the channel dump lists as 3 and 4.
    for (const char* text : {"count: 1, freq: 50 Hz (data at 8)\n", " 0003 0004\n",
                             "customID 0x1 'BLOB', 2 bytes: 0x07 0x11\nSTATUS: OKAY\n",
                             "x128 data transfered: PACKET CORRUPTED\nSTATUS: ERROR",
                             "buffer #0: freq=3, count=2, numPages=1\n", "    3     4 \n"})
        EXPECT_THAT(trace, HasSubstr(text));
}
