#include "SmallDevice/FrameTables.h"
#include "SmallDevice/TraceRecorder.h"

#include "Common/SettingsStore.h"
#include "Support/Sandbox.h"

#include <gtest/gtest.h>

namespace
{
eTSCanFrame frame(uint32_t id, std::initializer_list<uint8_t> bytes, uint8_t frequency = 10)
{
    eTSCanFrame f;
    f.id = id;
    f.length = static_cast<uint8_t>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), f.data.begin());
    f.frequency = frequency;
    return f;
}

class TransmitList : public ::testing::Test, protected eSandbox
{
protected:
    bool send(const eCanFrame& f)
    {
        if (refuse)
            return false;
        sent.push_back(f);
        return true;
    }

    eTSTraceRecorder trace;
    eTSReceivedFrames received{&trace};
    eTSTransmitList list{*theSettingsStore, [this](const eCanFrame& f) { return send(f); }, &received};
    std::vector<eCanFrame> sent;
    bool refuse = false;
};
} // namespace

TEST(FrameText, StoresAndReadsTransmitFrames)
{
    eTSCanFrame cyclic = frame(0x123, {0x11, 0x22});
    EXPECT_EQ(formatTransmitFrame(cyclic), "123  2  11 22  manual=0,cycle=10Hz,paused=0");
    cyclic.comment = "to the #2 pump";
    cyclic.paused = true;
    eTSCanFrame back;
    ASSERT_TRUE(parseTransmitFrame(formatTransmitFrame(cyclic), back));
    EXPECT_EQ(back.id, 0x123u);
    EXPECT_EQ(back.length, 2);
    EXPECT_EQ(back.data[1], 0x22);
    EXPECT_TRUE(back.paused);
    EXPECT_FALSE(back.active);
    EXPECT_EQ(back.comment, "to the #2 pump");

    const struct
    {
        const char* text;
        bool parsed;
        uint32_t id;
        uint8_t length;
        bool rtr, cyclic;
        int frequency;
        uint8_t firstByte;
    } cases[] = {
        {"7FF  8  RTR manual=1", true, 0x7FF, 8, true, false, 0, 0},
        {"1234  2  AA BB", true, 0x20001234, 2, false, true, 0, 0xAA},
        {"123  2  AA BB  cycle = 5 Hz", true, 0x123, 2, false, true, 5, 0xAA},
        {"0712  1  05 paused=0, Cycle=20hz ,manual=0", true, 0x712, 1, false, true, 20, 5},
        {"00012  0", true, 0x20000012, 0, false, true, 0, 0},
        {"123  AA BB  cycle=5", false, 0, 0, false, false, 0, 0},
        {"  3  AA", false, 0, 0, false, false, 0, 0},
        {"123 9 AA", false, 0, 0, false, false, 0, 0},
    };
    for (const auto& c : cases)
    {
        eTSCanFrame f;
        ASSERT_EQ(parseTransmitFrame(c.text, f), c.parsed) << c.text;
        if (!c.parsed)
            continue;
        EXPECT_EQ(f.id, c.id) << c.text;
        EXPECT_EQ(f.length, c.length) << c.text;
        EXPECT_EQ(f.rtr, c.rtr) << c.text;
        EXPECT_EQ(f.cyclic, c.cyclic) << c.text;
        EXPECT_EQ(f.frequency, c.frequency) << c.text;
        EXPECT_EQ(f.data[0], c.firstByte) << c.text;
    }
}

TEST(FrameText, ShowsTheCellsOfBothLists)
{
    eTSCanFrame f = frame(0x7FF, {1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(frameCellText(f, 1, false), "7FFh");
    EXPECT_EQ(frameCellText(frame(0x20000005, {}), 1, false), "00000005h");
    EXPECT_EQ(frameCellText(frame(0x3FFFFFFF, {}), 1, false), "1FFFFFFFh");
    EXPECT_EQ(frameCellText(f, 3, false), "01 02 03 04  05 06 07 08");
    EXPECT_EQ(frameCellText(frame(1, {1, 2, 3, 4}), 3, false), "01 02 03 04");
    f.rtr = true;
    EXPECT_EQ(frameCellText(f, 3, false), "RTR");

    const struct
    {
        uint64_t interval;
        const char* text;
    } rates[] = {{0, ""},
                 {100000, "10.0 Hz"},
                 {500, "> 1000 Hz"},
                 {2000000, "< 1 Hz"},
                 {1000, "1000.0 Hz"},
                 {1000000, "1.0 Hz"}};
    for (const auto& r : rates)
    {
        f.interval = r.interval;
        EXPECT_EQ(frameCellText(f, 4, false), r.text);
    }
    EXPECT_EQ(frameCellText(f, 4, true), "10 Hz [X]");
    f.paused = true;
    EXPECT_EQ(frameCellText(f, 4, true), wxString::FromUTF8("10 Hz [\xE2\x80\x8A ]"));
    f.cyclic = false;
    EXPECT_EQ(frameCellText(f, 4, true), "Manual");
    f.fromBus = false;
    EXPECT_EQ(frameCellText(f, 6, false), "Tx");
}

TEST_F(TransmitList, KeepsItsFramesInTheSettingsInSlots)
{
    for (uint32_t id : {0x300u, 0x100u, 0x200u})
    {
        eTSCanFrame f = frame(id, {1});
        f.slot = static_cast<uint8_t>(list.freeSlot());
        list.add(f);
    }
    EXPECT_EQ(list.frames()[0].id, 0x100u);
    EXPECT_EQ(list.frames()[0].slot, 1);
    EXPECT_EQ(theSettingsStore->read("transmitFrame2"), "100  1  01  manual=0,cycle=10Hz,paused=0");

    list.remove(0);
    EXPECT_EQ(theSettingsStore->read("transmitFrame2"), "");
    EXPECT_EQ(list.freeSlot(), 1);

    // Another run of the program.
    eSettingsStore again;
    eTSTransmitList reloaded{again, {}};
    reloaded.load();
    ASSERT_EQ(reloaded.frames().size(), 2u);
    EXPECT_EQ(reloaded.frames()[0].id, 0x200u);
    EXPECT_EQ(reloaded.frames()[0].slot, 2);
    EXPECT_EQ(reloaded.frames()[1].slot, 0);

    for (int i = 0; i < eTSTransmitList::maxTransmitFrames - 2; ++i)
    {
        eTSCanFrame f = frame(0x400, {});
        f.slot = static_cast<uint8_t>(list.freeSlot());
        list.add(f);
    }
    EXPECT_EQ(list.freeSlot(), -1);
}

// "Add" offers 500h with eight bytes, "Duplicate" the chosen row as it is but unsent; each in a slot of its own.
TEST_F(TransmitList, OffersANewOrCopiedFrameInAFreeSlot)
{
    const std::optional<eTSCanFrame> fresh = list.draft(-1);
    ASSERT_TRUE(fresh.has_value());
    EXPECT_EQ(fresh->id, 0x500u);
    EXPECT_EQ(fresh->length, 8);
    EXPECT_EQ(fresh->slot, 0);

    eTSCanFrame sent = frame(0x123, {0x11, 0x22}, 10);
    sent.slot = 0;
    list.add(sent);
    list.frames()[0].count = 7;
    list.frames()[0].selected = true;
    const std::optional<eTSCanFrame> copy = list.draft(0);
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(copy->id, 0x123u);
    EXPECT_EQ(copy->length, 2);
    EXPECT_EQ(copy->data[1], 0x22);
    EXPECT_EQ(copy->frequency, 10);
    EXPECT_EQ(copy->count, 0u);
    EXPECT_FALSE(copy->selected);
    EXPECT_EQ(copy->slot, 1);
    EXPECT_EQ(list.draft(5)->id, 0x500u) << "a row that is not there gives a new frame";

    for (int i = 1; i < eTSTransmitList::maxTransmitFrames; ++i)
    {
        eTSCanFrame f = frame(0x400, {});
        f.slot = static_cast<uint8_t>(list.freeSlot());
        list.add(f);
    }
    EXPECT_FALSE(list.draft(-1).has_value());
    EXPECT_FALSE(list.draft(0).has_value());
}

TEST_F(TransmitList, SendsCyclicFramesOnTheirTicks)
{
    eTSCanFrame f = frame(0x123, {0x11, 0x22}, 10);
    list.add(f);
    eTSCanFrame slow = frame(0x124, {}, 3);
    slow.slot = 1;
    list.add(slow);
    std::vector<int> ticks10, ticks3;
    for (int tick = 1; tick <= 14; ++tick)
    {
        const size_t before = sent.size();
        list.tick();
        for (size_t i = before; i < sent.size(); ++i)
            (sent[i].id == 0x123 ? ticks10 : ticks3).push_back(tick);
    }
    EXPECT_EQ(ticks10, (std::vector<int>{2, 4, 6, 8, 10, 12, 14}));
    EXPECT_EQ(ticks3, (std::vector<int>{7, 14}));
    EXPECT_EQ(list.frames()[0].count, 7u);
    ASSERT_EQ(received.frames().size(), 2u);
    EXPECT_FALSE(received.frames()[0].fromBus);
    EXPECT_EQ(trace.entries().size(), 9u);

    // Paused and resumed: ceil(20 / f) + 1 ticks to the first frame.
    list.frames()[0].selected = true;
    list.pause();
    EXPECT_FALSE(list.frames()[0].active);
    list.start();
    sent.clear();
    for (int tick = 1; tick <= 3; ++tick)
    {
        list.tick();
        if (!sent.empty() && sent.back().id == 0x123)
        {
            EXPECT_EQ(tick, 3);
            break;
        }
    }
}

TEST_F(TransmitList, AFailedSendIsNeitherCountedNorTraced)
{
    eTSCanFrame f = frame(0x7FF, {}, 20);
    f.rtr = true;
    f.length = 8;
    list.add(f);
    list.tick();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].remote);
    EXPECT_EQ(sent[0].dlc, 8);

    refuse = true;
    for (int i = 0; i < 3; ++i)
        list.tick();
    EXPECT_EQ(list.frames()[0].count, 1u);
    EXPECT_EQ(trace.entries().size(), 1u);
    EXPECT_TRUE(trace.entries()[0].remote);
    EXPECT_FALSE(trace.entries()[0].received);
}

TEST(ReceivedFrames, CountsTimesAndAgesEachId)
{
    eTSTraceRecorder trace;
    eTSReceivedFrames table{&trace};
    const std::array<uint8_t, 8> data{1, 2, 3, 4, 5, 6, 7, 8};
    table.record(0x300, data, 1000, 8, false, true);
    table.record(0x100, data, 2000, 2, false, true);
    table.record(0x300, data, 101000, 12, false, true); // A length above 8 counts as 8.
    ASSERT_EQ(table.frames().size(), 2u);
    EXPECT_EQ(table.frames()[0].id, 0x100u);
    EXPECT_EQ(table.frames()[1].count, 2u);
    EXPECT_EQ(table.frames()[1].interval, 100000u);
    EXPECT_EQ(table.frames()[1].length, 8);
    EXPECT_EQ(trace.entries().back().length, 8);

    // 0x300 comes every 100 ms: it has stopped once 250 ms pass without it, and its rate falls to 0 then. 0x100 was
    // seen once and has no rate.
    const auto rates = [&] {
        return frameCellText(table.frames()[0], 4, false) + "|" + frameCellText(table.frames()[1], 4, false);
    };
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_FALSE(table.age()) << tick;
    EXPECT_EQ(rates(), "|10.0 Hz");
    EXPECT_TRUE(table.age()) << "the list shows the new rate";
    EXPECT_EQ(rates(), "|0.0 Hz");
    for (int tick = 6; tick < 24; ++tick)
        EXPECT_FALSE(table.age()) << tick;
    EXPECT_TRUE(table.age());
    EXPECT_FALSE(table.frames()[0].active);

    table.record(0x300, data, 2'601'000, 8, false, true);
    EXPECT_EQ(rates(), "|< 1 Hz") << "a frame two seconds late";
    for (int tick = 0; tick < 300; ++tick)
        table.age();
    EXPECT_EQ(rates(), "|0.0 Hz") << "long after the oldest age that the record counts";
    table.record(0x300, data, 2'701'000, 8, false, true);
    EXPECT_EQ(rates(), "|10.0 Hz");
    EXPECT_TRUE(table.frames()[1].active);
}

TEST(ReceivedFrames, ASlowFrameHasStoppedOnlyAfterTwoOfItsOwnIntervals)
{
    eTSReceivedFrames table;
    table.record(0x200, {}, 0, 0, false, true);
    table.record(0x200, {}, 2'000'000, 0, false, true);
    const eTSCanFrame& frame = table.frames()[0];
    for (int tick = 0; tick < 81; ++tick)
        table.age();
    EXPECT_FALSE(frame.active);
    EXPECT_EQ(frameCellText(frame, 4, false), "< 1 Hz") << "4.05 s: not yet";
    EXPECT_TRUE(table.age());
    EXPECT_EQ(frameCellText(frame, 4, false), "0.0 Hz");
}
