#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/UberRegions.h"
#include "Model/Project/ProjectFile.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
class ReceiveFrames : public eModelTest
{
protected:
    eAdapter& frames = theAdapterRegistry->receiveFrames();

    // Opens the frame editor's model on an element (or a new one), runs `edit` on it and applies it as OK would.
    bool editFrame(int index, const std::function<void(eReceiveFrameModel&)>& edit, const wxString& name = "frame")
    {
        theAdapterRegistry->registerEditor("eCanbusReceiveFrame", [&](eElementEdit& e) {
            eReceiveFrameModel model{e.items, e.index, e.isNew, e.isNew ? name : e.name};
            edit(model);
            model.storeName(e.isNew ? name : e.name);
            return true;
        });
        return index < 0 ? frames.onNew(0) >= 0 : frames.onEdit(index);
    }

    static eReceiveChannel channel(const wxString& name, int bits = 8)
    {
        eReceiveChannel c = newReceiveChannel(name);
        eReceiveChannelSettings s = loadChannel(c);
        s.format = bits == 8 ? eDataFormat::bits8 : bits == 16 ? eDataFormat::bits16 : eDataFormat::bits32;
        s.bitCount = bits;
        storeChannel(s, c);
        return c;
    }

    static std::vector<std::string> firstColumn(const eReceiveFrameModel& model)
    {
        std::vector<std::string> texts;
        for (const eFrameRow& row : model.rows())
            texts.push_back(row.texts[0].utf8_string());
        return texts;
    }
};
}

TEST_F(ReceiveFrames, ACompoundFrameListsItsIndexesAndMarksTheMultiplexer)
{
    eUberItems items = frames.loadItems(frames.count(), 0);
    eReceiveFrameModel model{items, -1, true, "frame"};
    EXPECT_EQ(model.subFrameCount(), 1);
    model.setCompound(true);
    EXPECT_THAT(firstColumn(model), ElementsAre(" === Normal:"));

    ASSERT_FALSE(model.addChannel(0, channel("mux")));
    ASSERT_FALSE(model.addIndex(2));
    ASSERT_FALSE(model.addChannel(1, channel("a", 16)));
    ASSERT_FALSE(model.addChannel(0, channel("b")));
    EXPECT_THAT(firstColumn(model), ElementsAre(" === Normal:", "mux (MUX)", "b", " === Index 0x0002:", "a"));
    EXPECT_EQ(model.rows()[4].value, frameRowValue(1, 2));
    EXPECT_EQ(model.rows()[4].texts[7], "X16");
    EXPECT_EQ(model.rows()[3].value, frameRowValue(1, headerRowChannel));

    EXPECT_FALSE(model.deleteIndex(1)) << "It still has a channel.";
    EXPECT_FALSE(model.deleteIndex(0));
    model.deleteChannel(2);
    EXPECT_TRUE(model.deleteIndex(1));

    model.setCompound(false);
    ASSERT_FALSE(model.addIndex(3));
    EXPECT_THAT(firstColumn(model), ElementsAre("mux", "b", " === Index 0x0003:"));
    EXPECT_TRUE(model.channels().isConsistent());
}

TEST_F(ReceiveFrames, CountsThatAOneByteFieldCannotHoldAreRefused)
{
    eUberItems items = frames.loadItems(frames.count(), 0);
    eReceiveFrameModel model{items, -1, true, "frame"};
    for (int k = 0; k < maxNestedCount; ++k)
        ASSERT_FALSE(model.addChannel(0, channel(wxString::Format("c%i", k)))) << k;
    EXPECT_THAT(model.addChannel(0, channel("more")).value_or(""), HasSubstr("at most 255"));
    EXPECT_THAT(model.duplicateChannel(0, channel("copy")).value_or(""), HasSubstr("at most 255"));
    EXPECT_EQ(model.channelsIn(0), maxNestedCount);
    for (int j = 1; j < maxNestedCount; ++j)
        ASSERT_FALSE(model.addIndex(static_cast<uint16_t>(j)));
    EXPECT_TRUE(model.addIndex(0).has_value());
    EXPECT_EQ(items[0].data()[receiveFrameField::numSubFrames], maxNestedCount);
}

TEST_F(ReceiveFrames, ADamagedElementIsWalkedOnlyAsFarAsItsRecordsGo)
{
    eUberItems items = frames.loadItems(frames.count(), 0);
    {
        eReceiveFrameModel model{items, -1, true, "frame"};
        ASSERT_FALSE(model.addChannel(0, channel("a")));
    }
    items[0].data()[receiveFrameField::numSubFrames] = 9;
    items[1].data()[receiveSubFrameField::numChannels] = 40;
    eReceiveFrameModel model{items, -1, false, "frame"};
    EXPECT_EQ(model.subFrameCount(), 1);
    EXPECT_EQ(model.channelsIn(0), 1);
    EXPECT_THAT(firstColumn(model), ElementsAre("a"));
}

TEST_F(ReceiveFrames, NamesAreProposedAndCheckedAgainstTheFrameAndEveryOtherElement)
{
    ASSERT_TRUE(addNumber("speed"));
    eUberItems items = frames.loadItems(frames.count(), 0);
    eReceiveFrameModel model{items, -1, true, "frame"};
    EXPECT_EQ(model.newChannelName(), "c_channel1");
    ASSERT_FALSE(model.addChannel(0, channel("c_channel1")));
    EXPECT_EQ(model.newChannelName(), "c_channel2");

    EXPECT_EQ(model.channelNameProblem("", -1), "Please specify channel name.");
    EXPECT_THAT(model.channelNameProblem(wxString('x', 31), -1), HasSubstr("too long"));
    EXPECT_THAT(model.channelNameProblem("SPEED", -1), HasSubstr("already used"));
    EXPECT_THAT(model.channelNameProblem("C_CHANNEL1", -1), HasSubstr("already used by another channel"));
    EXPECT_EQ(model.channelNameProblem("c_channel1", 0), "") << "Its own name.";
    EXPECT_TRUE(model.addChannel(0, channel("speed")).has_value());

    EXPECT_EQ(model.copyName("c_channel1"), "c_channel2");
    EXPECT_EQ(model.copyName("rpm"), "rpm2");
    const wxString longName(L'\u00e9', 15); // 30 bytes of UTF-8
    const wxString copy = model.copyName(longName);
    EXPECT_EQ(model.channelNameProblem(copy, -1), "");
    EXPECT_TRUE(copy.EndsWith("2"));
}

TEST_F(ReceiveFrames, EditsMovesAndDeletesKeepEveryUseOfTheChannels)
{
    ASSERT_TRUE(editFrame(-1, [&](eReceiveFrameModel& model) {
        model.setCanId(0x100);
        for (const char* name : {"a", "b", "c"})
            ASSERT_FALSE(model.addChannel(0, channel(name, 16)));
    }));
    ASSERT_TRUE(addTransmitFrame("tx", 0x200, "b"));
    const eAdapter& transmit = theAdapterRegistry->transmitFrames();
    const auto sent = [&] { return transmit.describeFormula(0).Trim(false).BeforeFirst(',').utf8_string(); };
    ASSERT_EQ(sent(), "b");

    ASSERT_TRUE(editFrame(0, [&](eReceiveFrameModel& model) {
        // Widen b to 32 bits and rename it, move it to the front, and drop the channel that was in front.
        eReceiveChannel b = model.channel(1);
        eReceiveChannelSettings s = loadChannel(b);
        s.name = "b32";
        s.format = eDataFormat::bits32;
        s.bitCount = 32;
        storeChannel(s, b);
        ASSERT_FALSE(model.replaceChannel(1, b));
        ASSERT_TRUE(model.moveUp(1));
        model.deleteChannel(1);
        ASSERT_FALSE(model.duplicateChannel(0, [&] {
            eReceiveChannel copy = model.channel(0);
            copy.entry.name = model.copyName("b32");
            return copy;
        }()));
        EXPECT_TRUE(model.channels().isConsistent());
    }));
    EXPECT_EQ(sent(), "b32");
    std::vector<wxString> names;
    for (const uint16_t id : frames.channelsOf(0))
        names.push_back(channelRefToName(id));
    EXPECT_THAT(names, ElementsAre("b32", "b33", "c"));

    ASSERT_TRUE(editFrame(0, [&](eReceiveFrameModel& model) {
        EXPECT_EQ(model.channel(0).entry.name, "b32");
        EXPECT_EQ(model.channel(1).entry.name, "b33");
        EXPECT_EQ(model.channel(2).entry.name, "c");
        ASSERT_TRUE(model.moveDown(0));
        ASSERT_TRUE(model.moveDown(1));
    }));
    EXPECT_EQ(sent(), "b32");
    EXPECT_NE(parseChannelRef("b33"), channelRef::none);

    // The project file keeps the transmit slot on the channel, and so does an edit after reopening it.
    const wxString path = tempPath("frames.vellix");
    ASSERT_TRUE(saveProject(path));
    loadDefaults();
    ASSERT_EQ(transmit.count(), 0);
    ASSERT_TRUE(loadProject(path));
    ASSERT_EQ(transmit.count(), 1);
    EXPECT_EQ(sent(), "b32");
    ASSERT_TRUE(editFrame(0, [&](eReceiveFrameModel& model) {
        EXPECT_EQ(model.channel(2).entry.name, "b32");
        ASSERT_TRUE(model.moveUp(2));
        ASSERT_TRUE(model.moveUp(1));
    }));
    EXPECT_EQ(sent(), "b32");
    ASSERT_TRUE(saveProject(path));
    loadDefaults();
    ASSERT_TRUE(loadProject(path));
    EXPECT_EQ(sent(), "b32");
}

TEST_F(ReceiveFrames, ACopyOfAFrameGivesItsChannelsNamesOfTheirOwnSoThatUsesFindThemAfterReopening)
{
    ASSERT_TRUE(editFrame(-1, [&](eReceiveFrameModel& model) {
        model.setCanId(0x100);
        for (const char* name : {"rpm", "rpm2", "map"})
            ASSERT_FALSE(model.addChannel(0, channel(name, 16)));
    }));
    theAdapterRegistry->registerEditor("eCanbusReceiveFrame", [](eElementEdit& e) {
        eReceiveFrameModel model{e.items, e.index, e.isNew, e.name};
        model.storeName(e.name);
        return true;
    });
    ASSERT_EQ(frames.onDuplicate(0), 1);
    const auto namesOf = [&](int frame) {
        std::vector<std::string> names;
        for (const uint16_t id : frames.channelsOf(frame))
            names.push_back(channelRefToName(id).utf8_string());
        return names;
    };
    EXPECT_THAT(namesOf(0), ElementsAre("rpm", "rpm2", "map"));
    EXPECT_THAT(namesOf(1), ElementsAre("rpm3", "rpm4", "map2"));

    // A project names the channels it uses: the copy's channel must be told from the original's.
    const uint16_t copied = frames.channelsOf(1).at(2);
    ASSERT_TRUE(addTransmitFrame("tx", 0x200, channelRefToName(copied)));
    const eAdapter& transmit = theAdapterRegistry->transmitFrames();
    const auto sent = [&] { return transmit.describeFormula(0).Trim(false).BeforeFirst(','); };
    const wxString path = tempPath("copy.vellix");
    ASSERT_TRUE(saveProject(path));
    loadDefaults();
    ASSERT_TRUE(loadProject(path));
    EXPECT_EQ(channelRef::id(parseChannelRef(sent())), frames.channelsOf(1).at(2));
}
