// The signals of a DBC file as rows with proposed names and units, and the received frames that they become.
#include "Model/CanFiles/DbcImport.h"
#include "CanxDecoding.h"
#include "Model/CanFiles/CanxImport.h"
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"
#include "Protocol/LinkFrames.h"
#include "Simulator/UnitCanBus.h"
#include "Support/CanmatrixPeer.h"
#include "Support/ChildProcess.h"
#include "Support/ConnectedTest.h"
#include "Support/DbcText.h"
#include "Support/TestElements.h"

#include <bit>
#include <functional>
#include <map>
#include <random>
#include <set>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Several tests depend on this text's details. Temp occurs in two messages, so its names need
// numbers. PageA and PageB share bits 8 to 23 and are told apart by Sel, while Always belongs to
// no page. Changing a start bit, a name or the order of the messages changes the layouts expected
// below.
const std::string twoTemps = "BO_ 256 Engine: 8 ECU\n"
                             " SG_ Temp : 0|8@1+ (1,-40) [0|0] \"degC\" X\n"
                             " SG_ Rpm : 7|16@0+ (0.25,0) [0|0] \"rpm\" X\n"
                             "BO_ 257 Gearbox: 8 ECU\n"
                             " SG_ Temp : 8|8@1- (0.5,0) [0|0] \"V\" X\n"
                             "BO_ 768 Pages: 8 ECU\n"
                             " SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" X\n"
                             " SG_ PageA m0 : 8|16@1+ (0.5,-10) [0|0] \"\" X\n"
                             " SG_ PageB m1 : 8|16@1+ (1,0) [0|0] \"\" X\n"
                             " SG_ Always : 56|8@1+ (1,0) [0|0] \"\" X\n";

// Declared here because the float test calls it before its definition further down. Both unnamed
// namespaces are the same one within a translation unit, so the declaration and the definition
// belong together.
std::vector<double> frameValues(int frame, const eCanData& data);

// Fixture for tests that import into the project and then judge the result by the stored receive
// frames, read back through the adapter, rather than by the rows of the import.
class DbcImport : public eModelTest
{
protected:
    // Bound when the fixture is constructed, after the base class, so the registry has to exist by
    // the end of eModelTest's constructor.
    eCanbusReceiveFrameAdapter& frames = theAdapterRegistry->receiveFrames();

    // "name@startBit" by sub-frame, and the index values.
    std::vector<std::vector<std::string>> layout(int frame, std::vector<int>* indexes = nullptr,
                                                 bool* compound = nullptr)
    {
        // The items are loaded anew on each call, so a layout taken after a second import shows
        // what that import left in the project.
        eUberItems items = frames.loadItems(frame, 1);
        eReceiveFrameModel model{items, frame, false, frames.name(frame)};
        std::vector<std::vector<std::string>> result;
        for (int j = 0; j < model.subFrameCount(); ++j)
        {
            // Sub-frame 0 holds the channels that are in every frame and has no index value, hence
            // j > 0. The values are appended: a caller that reuses its vector has to clear it
            // first.
            if (indexes && j > 0)
                indexes->push_back(model.indexValue(j));
            auto& sub = result.emplace_back();
            // Channels are numbered through the whole frame, not within a sub-frame. With Sel and
            // Always in sub-frame 0 and one page in each of the next two, sub-frame 1 starts at
            // channel 2 and sub-frame 2 at channel 3.
            for (int k = model.firstChannelOf(j); k < model.firstChannelOf(j) + model.channelsIn(j); ++k)
                sub.push_back(model.channel(k).entry.name.utf8_string() + "@" +
                              std::to_string(model.channel(k).record[receiveChannelField::startBit]));
        }
        if (compound)
            *compound = model.isCompound();
        return result;
    }
};
}

TEST_F(DbcImport, RowsGetNamesThatAreFreeInTheProjectAndTheFile)
{
    // This channel has to be in the project before the import is built, because the rows get their
    // proposed names from what is free at that time.
    ASSERT_TRUE(addReceiveFrame("old", {{"Rpm"}}));
    // Speed and SPEED differ only in case, which makes them one name for the project. The long
    // ASCII name has 36 characters, six more than a channel name may have. Both umlaut signals
    // have the same 24 characters, one byte each in the file but two each in UTF-8.
    const std::string text = twoTemps + "BO_ 258 Other: 8 ECU\n"
                                        " SG_ Speed : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                        " SG_ SPEED : 8|8@1+ (1,0) [0|0] \"\" X\n"
                                        " SG_ ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 : 16|8@1+ (1,0) [0|0] \"\" X\n"
                                        " SG_ \xC4\xD6\xDC\xC4\xD6\xDC\xC4\xD6\xDC\xC4\xD6\xDC\xC4\xD6\xDC\xC4\xD6"
                                        "\xDC\xC4\xD6\xDC\xC4\xD6\xDC : 24|8@1+ (1,0) [0|0] \"\" X\n"
                                        " SG_ \xC4\xD6\xDC\xC4\xD6\xDC\xC4\xD6\xDC\xC4\xD6\xDC\xC4\xD6\xDC\xC4\xD6"
                                        "\xDC\xC4\xD6\xDC\xC4\xD6\xDC : 32|8@1+ (1,0) [0|0] \"\" X\n";
    const eDbcImport import{readDbc(text)};
    std::map<std::string, std::vector<std::string>> names;
    for (const eDbcRow& row : import.rows())
        names[row.signalName().utf8_string()].push_back(row.channelName().utf8_string());
    // When a name occurs more than once in the file, the first signal gets a number as well. The
    // rows are collected by signal name, so the lists below show the numbers in the order of the
    // rows.
    EXPECT_THAT(names["Temp"], ElementsAre("Temp-1", "Temp-2"));
    EXPECT_THAT(names["Rpm"], ElementsAre("Rpm-2")) << "The project has Rpm.";
    EXPECT_THAT(names["Speed"], ElementsAre("Speed-1"));
    EXPECT_THAT(names["SPEED"], ElementsAre("SPEED-2"));
    EXPECT_THAT(names["ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"], ElementsAre("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"));
    // Two long names of letters that take two bytes each: cut at a character, by bytes, and numbered.
    const std::vector<std::string> umlauts = names[wxString::FromUTF8("ÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜÄÖÜ").utf8_string()];
    ASSERT_EQ(umlauts.size(), 2u);
    // Fourteen letters of two bytes make 28 bytes, and "-1" fills the 30 that are allowed. A cut
    // by characters would let the name grow too long, and a cut at an arbitrary byte could split a
    // letter.
    EXPECT_EQ(umlauts[0], wxString::FromUTF8("ÄÖÜÄÖÜÄÖÜÄÖÜÄÖ-1").utf8_string());
    EXPECT_EQ(umlauts[1], wxString::FromUTF8("ÄÖÜÄÖÜÄÖÜÄÖÜÄÖ-2").utf8_string());
    for (const eDbcRow& row : import.rows())
        EXPECT_LE(row.channelName().utf8_string().size(), 30u);
}

TEST_F(DbcImport, SignalsThatNoNumberCanNameKeepTheirNameForTheUserToMend)
{
    // A name that begins with "-" reads as a number, so "-" takes no number either; the row keeps it, and the import
    // names the problem.
    const eDbcImport import{readDbc("BO_ 256 Engine: 8 ECU\n"
                                    " SG_ 1e : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                    " SG_ 1e : 8|8@1+ (1,0) [0|0] \"\" X\n"
                                    " SG_ - : 16|8@1+ (1,0) [0|0] \"\" X\n"
                                    " SG_ Gear : 24|8@1+ (1,0) [0|0] \"\" X\n"
                                    " SG_ Gear : 32|8@1+ (1,0) [0|0] \"\" X\n")};
    std::vector<std::string> names;
    for (const eDbcRow& row : import.rows())
        names.push_back(row.channelName().utf8_string());
    // The order of the rows doesn't matter here, so the names are compared without it. The Gear
    // signals follow "-" in the file and show that a name that takes no number doesn't stop the
    // numbering of the others.
    EXPECT_THAT(names, testing::UnorderedElementsAre("1e-1", "1e-2", "-", "Gear-1", "Gear-2"));
}

TEST_F(DbcImport, CheckedSignalsBecomeFramesWithTheirLayoutAndOneStep)
{
    eDbcImport import{readDbc(twoTemps)};
    eUnitMap units;
    units.addRule({.from = "degC", .to = wxString::FromUTF8("°C"), .caseSensitive = false, .scale = 1, .offset = 0});
    // Scale and offset are applied on top of the signal's own: a raw value becomes (raw * 0.25 +
    // 0) * 2 + 3, so the channel must end up with multiplier 0.5 and offset 3. The rules have to
    // be translated before the import, since the channels are written from the rows.
    units.addRule({.from = "rpm", .to = "", .caseSensitive = false, .scale = 2, .offset = 3});
    import.translateUnits(units);
    for (eDbcRow& row : import.rows())
        row.checked = row.signalName() != "PageB" && row.signalName() != "Sel";
    const eImportOutcome outcome = importDbcRows(import, 1, nullptr);
    ASSERT_TRUE(outcome.applied);
    EXPECT_TRUE(outcome.messages.empty());
    // Three frames were added, yet the whole import is a single step, so one undo takes all of it
    // back.
    EXPECT_EQ(theUndoHistory->count(), 1);
    EXPECT_EQ(theUndoHistory->stepName(0), "Load DBC File");
    ASSERT_EQ(frames.count(), 3);
    EXPECT_EQ(frames.name(0), "Engine");
    // Rpm comes before Temp although the file lists Temp first. Its DBC start bit 7 is the top bit
    // of byte 0, which is bit 63 of the frame read as one big-endian number; 16 bits down from
    // there end at 63 - 15 = 48.
    EXPECT_THAT(layout(0), ElementsAre(ElementsAre("Rpm@48", "Temp-1@0"))) << "Motorola 7|16 starts at bit 48.";
    EXPECT_THAT(layout(1), ElementsAre(ElementsAre("Temp-2@8")));

    // The multiplexor comes along, first, when one of its pages is checked.
    std::vector<int> indexes;
    bool compound = false;
    EXPECT_THAT(layout(2, &indexes, &compound), ElementsAre(ElementsAre("Sel@0", "Always@56"), ElementsAre("PageA@8")));
    EXPECT_THAT(indexes, ElementsAre(0));
    EXPECT_TRUE(compound);
    // Item 2 of the adapter's first bound array is the record of the third frame. It holds the bus
    // that was passed to the import, counted from 0.
    EXPECT_EQ(theUberBuffer->itemBytes(*frames.bindings()[0].array, 2)[receiveFrameField::bus], 1);

    // Names, units and scaling as the rows show them.
    eUberItems items = frames.loadItems(0, 1);
    eReceiveFrameModel model{items, 0, false, "Engine"};
    const eUnifiedChannel rpm = model.channel(0).entry.channel;
    EXPECT_FLOAT_EQ(rpm.multiplier, 0.5f) << "0.25 x 2";
    EXPECT_FLOAT_EQ(rpm.offset, 3.0f) << "0 x 2 + 3";
    const eUnifiedChannel temp = model.channel(1).entry.channel;
    EXPECT_FLOAT_EQ(temp.offset, -40.0f);
    EXPECT_EQ(temp.unitId,
              theUnitRegistry->getUnitId(import.rows()[1].unit().unit.quantity, import.rows()[1].unit().unit.unit));
    // The comparison above would also pass if both ids were 0, so this makes sure that the unit
    // was really found.
    EXPECT_NE(temp.unitId, 0);

    // Checking the second page later adds its index to the same frame; the rest is found again.
    for (eDbcRow& row : import.rows())
        row.checked = true;
    ASSERT_TRUE(importDbcRows(import, 1, nullptr).applied);
    // layout() appends to the list, which still holds the index of the first import.
    indexes.clear();
    EXPECT_THAT(layout(2, &indexes),
                ElementsAre(ElementsAre("Sel@0", "Always@56"), ElementsAre("PageA@8"), ElementsAre("PageB@8")));
    EXPECT_THAT(indexes, ElementsAre(0, 1));
    EXPECT_EQ(frames.count(), 3);

    // On the other bus the same messages are new frames.
    ASSERT_TRUE(importDbcRows(import, 0, nullptr).applied);
    EXPECT_EQ(frames.count(), 6);
    // Frames 0 to 2 are those of bus 1, so the first new one is number 3. Its message has the same
    // id and name as frame 0, but the bus is part of what identifies a frame, and the name is
    // taken, so it gets a number.
    EXPECT_EQ(frames.name(3), "Engine-2");
}

TEST_F(DbcImport, AMultiplexorGoesFirstIntoAFrameThatHasChannelsAlready)
{
    eDbcImport import{readDbc(twoTemps)};
    // Checks exactly the named signals and unchecks the rest, so a selection from an earlier call
    // doesn't linger. The calls share one import object and build on each other: each has to find
    // the channels that the ones before it put into the project.
    const auto importOnly = [&](std::set<wxString> names) {
        for (eDbcRow& row : import.rows())
            row.checked = names.contains(row.signalName());
        return importDbcRows(import, 0, nullptr).applied;
    };
    // A plain frame first, then the multiplexor alone: it is a plain channel too, and comes last.
    ASSERT_TRUE(importOnly({"Always"}));
    // Sel is not yet needed to select a page, so it is appended like any other channel, and the
    // frame stays plain until PageA is imported.
    ASSERT_TRUE(importOnly({"Sel"}));
    EXPECT_THAT(layout(0), ElementsAre(ElementsAre("Always@56", "Sel@0")));

    // A page makes the frame compound: its multiplexor, found again, moves to channel 0 of sub-frame 0.
    ASSERT_TRUE(importOnly({"PageA"}));
    bool compound = false;
    EXPECT_THAT(layout(0, nullptr, &compound), ElementsAre(ElementsAre("Sel@0", "Always@56"), ElementsAre("PageA@8")));
    EXPECT_TRUE(compound);

    // Into a frame that had other channels, a new multiplexor is put first.
    eDbcImport other{readDbc(twoTemps)};
    for (eDbcRow& row : other.rows())
        row.checked = row.signalName() == "Always";
    ASSERT_TRUE(importDbcRows(other, 1, nullptr).applied);
    for (eDbcRow& row : other.rows())
        row.checked = row.signalName() == "PageB";
    // Only PageB is checked. Its multiplexor has to come with it and has to be put before the
    // Always channel that the previous import left in the frame.
    ASSERT_TRUE(importDbcRows(other, 1, nullptr).applied);
    // The second import object was built when Sel and Always were already in the project from bus
    // 0, so its rows proposed the names with "-2". PageB had not been imported before and keeps
    // its plain name.
    EXPECT_THAT(layout(1), ElementsAre(ElementsAre("Sel-2@0", "Always-2@56"), ElementsAre("PageB@8")));
}

// A single-precision signal becomes a float channel, which the editor shows as such and decodes to the number sent;
// a double and a 64-bit integer, which no channel holds, are left out and named with the file.
TEST_F(DbcImport, FloatSignalsBecomeFloatChannelsAndWiderOnesAreNamed)
{
    // The value type 1 in SIG_VALTYPE_ marks a single-precision number and 2 a double. Each
    // message ends up in leftOut(), whether the signal is dropped, as Wide and Count are, or kept
    // with a limited range, as Ratio and Temp are. The limit 2147483.647 is 2^31 - 1 steps of
    // 0.001.
    eDbcImport import{readDbc("BO_ 512 Floats: 8 ECU\n"
                              " SG_ Ratio : 0|32@1- (1,0) [0|0] \"\" X\n"
                              " SG_ Temp : 39|32@0- (1,0) [0|0] \"\" X\n"
                              " SG_ Wide : 0|64@1- (1,0) [0|0] \"\" X\n"
                              " SG_ Count : 0|64@1+ (1,0) [0|0] \"\" X\n"
                              "SIG_VALTYPE_ 512 Ratio : 1;\n"
                              "SIG_VALTYPE_ 512 Temp : 1;\n"
                              "SIG_VALTYPE_ 512 Wide : 2;\n")};
    // A float channel holds thousandths of the number in 32 bits: the file says nothing of a narrower range.
    EXPECT_THAT(import.leftOut(),
                ElementsAre("Signal 'Count' of message 'Floats' was left out: it has 64 bits, a channel at most 32.",
                            "Signal 'Ratio' of message 'Floats' is a floating-point number: its channel carries it "
                            "only from -2147483.647 to 2147483.647, in steps of 0.001.",
                            "Signal 'Temp' of message 'Floats' is a floating-point number: its channel carries it "
                            "only from -2147483.647 to 2147483.647, in steps of 0.001.",
                            "Signal 'Wide' of message 'Floats' was left out: it is a 64-bit floating-point number, "
                            "which a channel cannot hold."));
    EXPECT_EQ(import.rows().size(), 2u) << "only the signals that a channel holds are offered";
    for (eDbcRow& row : import.rows())
        row.checked = true;
    const eImportOutcome outcome = importDbcRows(import, 0, nullptr);
    ASSERT_TRUE(outcome.applied);
    EXPECT_THAT(outcome.messages, IsEmpty()) << "told once, with the file";
    // Both start at bit 0 and still don't overlap. For little-endian Ratio, bit 0 is the lowest
    // bit of byte 0; for big-endian Temp, it is the lowest bit of byte 7. Temp's DBC start bit 39
    // is the top of byte 4, which is position (7 - 4) * 8 + 7 = 31, and 32 bits down from there
    // end at 0.
    EXPECT_THAT(layout(0), ElementsAre(ElementsAre("Ratio@0", "Temp@0")));

    eUberItems items = frames.loadItems(0, 1);
    const eReceiveFrameModel model{items, 0, false, frames.name(0)};
    eCanData data{};
    storeU32(&data[4], std::bit_cast<uint32_t>(-20.25f));
    const uint32_t ratio = std::bit_cast<uint32_t>(1.5f);
    // Ratio is little-endian, so the lowest byte goes first: 1.5f has the bits 0x3FC00000 and is
    // stored as 00 00 C0 3F. Temp is big-endian and fills bytes 4 to 7 from the top byte down.
    for (int i = 0; i < 4; ++i)
        data[static_cast<size_t>(i)] = static_cast<uint8_t>(ratio >> (8 * i));
    const std::vector<eFrameRow> rows = model.rows();
    // The index is that of the channel in the frame, and the same index picks its row in the list:
    // 0 is Ratio, 1 is Temp.
    for (const auto& [k, expected] : {std::pair{0, "1.500 "}, std::pair{1, "-20.250 "}})
    {
        EXPECT_EQ(rows.at(static_cast<size_t>(k)).texts[1], "float") << "The list shows the type.";
        const eReceiveChannelSettings shown = loadChannel(model.channel(k));
        EXPECT_NEAR(shown.factor, 1, 1e-6) << "The editor shows the factor of the signal.";
        EXPECT_EQ(previewChannel(shown, data, 8, "user").text, expected) << "The editor's result, as opened.";
    }
    // frameValues() applies the stored multiplier and offset without going through the editor's
    // settings, so the stored channel is checked apart from what the editor shows.
    EXPECT_THAT(frameValues(0, data), testing::Pointwise(testing::DoubleNear(1e-5), {1.5, -20.25}));
}

// A comment's quoted text that runs over several lines is its text, even where its lines look like statements: the
// reader, the converter and the import see the messages that the other tool sees, and nothing of the comment.
TEST_F(DbcImport, ACommentOverSeveralLinesIsTextAndNeverAMessage)
{
    // Each comment holds a line that would be valid on its own. In the second one, a reader that
    // ended the text at the first escaped quote would take the following SG_ line for a signal.
    // Message 257 stands after both comments, so it is lost if the reader misses the end of a
    // text.
    const std::string text = "VERSION \"\"\n\nBS_:\n\nBU_: ECU\n\n"
                             "BO_ 256 Engine: 8 ECU\n"
                             " SG_ Rpm : 0|16@1+ (0.25,0) [0|16383.75] \"rpm\" ECU\n"
                             " SG_ Temp : 16|8@1- (1,-40) [0|0] \"degC\" ECU\n\n"
                             "CM_ BO_ 256 \"The engine's frame.\n"
                             "BO_ 1000 FAKE_MSG: 8 ECU\n"
                             " SG_ FAKE_SIG : 0|8@1+ (1,0) [0|0] \"\" ECU\n"
                             "end of the comment\";\n"
                             "CM_ SG_ 256 Rpm \"A \\\"quoted\\\" word, then\n"
                             " SG_ NOT_A_SIGNAL : 8|8@1+ (1,0) [0|0] \"\" ECU\n"
                             "and the end\";\n"
                             "BO_ 257 After: 8 ECU\n"
                             " SG_ Level : 0|8@1+ (0.5,0) [0|0] \"V\" ECU\n";
    const wxString dbcPath = writeFile("commented.dbc", text);
    const eDbcConverter dbc = readDbc(text);
    std::vector<std::string> ours;
    for (const eDbcMessage& message : dbc.messages)
    {
        std::vector<std::string> names;
        for (const eDbcSignal& signal : message.signals)
            names.push_back(signal.name().utf8_string());
        std::ranges::sort(names);
        // Builds the form in which listWithCanmatrix() gives its list: the id in hexadecimal, the
        // message's name, then its signals sorted by name. Message 256 becomes "100 Engine Rpm
        // Temp".
        std::string line = wxString::Format("%X ", message.id).utf8_string() + message.name.utf8_string();
        for (const std::string& name : names)
            line += " " + name;
        ours.push_back(line);
    }
    EXPECT_EQ(ours, listWithCanmatrix(dbcPath.utf8_string()));
    // The expected list is also spelled out, because two lists that are wrong in the same way, or
    // both empty, would pass the comparison above.
    EXPECT_THAT(ours, ElementsAre("100 Engine Rpm Temp", "101 After Level"));

    eDbcConverter::convertFile(dbcPath);
    const std::string canx = readFile(tempPath("commented.canx"));
    // Level has to be found first: an empty or truncated file would satisfy both checks for absent
    // names.
    EXPECT_THAT(canx, HasSubstr("Level"));
    EXPECT_THAT(canx, testing::Not(HasSubstr("FAKE")));
    EXPECT_THAT(canx, testing::Not(HasSubstr("NOT_A_SIGNAL")));

    eDbcImport import{readDbc(text)};
    for (eDbcRow& row : import.rows())
        row.checked = true;
    ASSERT_TRUE(importDbcRows(import, 0, nullptr).applied);
    ASSERT_EQ(frames.count(), 2);
    EXPECT_EQ(frames.name(0), "Engine");
    EXPECT_EQ(frames.name(1), "After");
}

// A message whose every signal is left out adds no frame without channels; the file's message names them.
TEST_F(DbcImport, AMessageWhoseSignalsAreAllLeftOutAddsNoEmptyFrame)
{
    // WideFrame loses its only signal, while Counter loses one of two. The first must not become a
    // frame, and the second must become one with the channel that remains.
    eDbcImport import{readDbc("BO_ 512 WideFrame: 8 ECU\n"
                              " SG_ BigDouble : 0|64@1- (1,0) [0|0] \"\" X\n"
                              "BO_ 513 Counter: 8 ECU\n"
                              " SG_ Odometer : 0|64@1+ (1,0) [0|0] \"km\" X\n"
                              " SG_ Short : 0|8@1+ (1,0) [0|0] \"\" X\n"
                              "SIG_VALTYPE_ 512 BigDouble : 2;\n")};
    EXPECT_THAT(
        import.leftOut(),
        ElementsAre("Signal 'BigDouble' of message 'WideFrame' was left out: it is a 64-bit floating-point "
                    "number, which a channel cannot hold.",
                    "Signal 'Odometer' of message 'Counter' was left out: it has 64 bits, a channel at most 32."));
    for (eDbcRow& row : import.rows())
        row.checked = true;
    const eImportOutcome outcome = importDbcRows(import, 0, nullptr);
    ASSERT_TRUE(outcome.applied);
    // The signals were already named by leftOut() when the file was read, so the import itself has
    // nothing more to tell.
    EXPECT_THAT(outcome.messages, IsEmpty());
    ASSERT_EQ(frames.count(), 1) << "WideFrame would be a frame with no channel";
    EXPECT_EQ(frames.name(0), "Counter");
    EXPECT_THAT(layout(0), ElementsAre(ElementsAre("Short@0")));
}

namespace
{
// A DBC file of several messages written by the other tool, imported whole into a connected unit.
class DbcImportOnTheUnit : public eConnectedTest
{
protected:
    // The keys of the result are the position in sent and the signal's name, such as "3 Ratio". A
    // message can therefore be sent many times and each sending looked up on its own. A signal on
    // a page that the frame didn't select has no key.
    std::map<std::string, double> decodeWithPeer(const std::string& dbcPath,
                                                 const std::vector<std::pair<uint32_t, eCanData>>& sent)
    {
        return byFrameAndSignal(decodeWithCanmatrix(dbcPath, sent, tempPath("frames.txt").utf8_string()));
    }
};
}

// The unit, sent random frames of the file, shows in its log the values that the other tool decodes from them.
TEST_F(DbcImportOnTheUnit, TheUnitDecodesWhatTheOtherToolDecodes)
{
    const std::string dbcPath = tempPath("peer.dbc").utf8_string();
    // The other tool writes the file, and wait() makes sure that it has finished before the file
    // is read. If it fails, its log is shown with the failure.
    ASSERT_EQ(eChildProcess({peerPython, canmatrixPeer(), "write", dbcPath, "11"}, tempPath("write.log").utf8_string())
                  .wait(),
              0)
        << readFile(tempPath("write.log"));
    eDbcConverter dbc;
    ASSERT_TRUE(dbc.loadDbcFile(wxString::FromUTF8(dbcPath)));
    // The converter is moved into the import, so from here on the messages are reached through
    // import.dbc() and no longer through dbc.
    eDbcImport import{std::move(dbc)};
    for (eDbcRow& row : import.rows())
        row.checked = true;
    // The range follows from the scaling. For Level, 2^31 - 1 steps of 0.0005 reach 1073741.8235
    // to either side, and the signal's offset moves both ends up by 2, which gives -1073739.823
    // and 1073743.823.
    EXPECT_THAT(import.leftOut(),
                ElementsAre("Signal 'Level' of message 'FloatMsg' is a floating-point number: its channel carries it "
                            "only from -1073739.823 to 1073743.823, in steps of 0.0005.",
                            "Signal 'Ratio' of message 'FloatMsg' is a floating-point number: its channel carries it "
                            "only from -2147483.647 to 2147483.647, in steps of 0.001.",
                            "Signal 'Huge' of message 'DoubleMsg' was left out: it is a 64-bit floating-point number, "
                            "which a channel cannot hold."));
    const eImportOutcome outcome = importDbcRows(import, 0, nullptr);
    ASSERT_TRUE(outcome.applied);
    EXPECT_THAT(outcome.messages, IsEmpty());
    // The unit decodes with the layout in its own image, so it must hold the imported frames
    // before the first one is sent.
    EXPECT_TRUE(deviceHoldsImage());

    // The fixed seed gives the same frames on each run, so a failure can be repeated.
    std::mt19937 random{3};
    std::vector<std::pair<uint32_t, eCanData>> sent;
    std::vector<std::map<std::string, double>> shown; // By round: channel name to value.
    for (int round = 0; round < 6; ++round)
    {
        std::vector<eUnitCanBus::eScriptedFrame> script;
        // Each round sends every message once, in the order of the file. The comparison further
        // down relies on this when it works out the round from a position in sent.
        for (const eDbcMessage& message : import.dbc().messages)
        {
            eCanData data;
            for (uint8_t& byte : data)
                byte = static_cast<uint8_t>(random());
            // The first byte runs through 0, 1 and 2, so each value comes up in two of the six
            // rounds. A random byte would rarely hit one of these values.
            if (message.name == "MuxMsg")
                data[0] = static_cast<uint8_t>(round % 3);
            // Random bits read as a float may be NaN or far beyond the range of the channel, and
            // then there would be no number to compare. The bytes of this message therefore come
            // from floatMessageBytes().
            if (message.name == "FloatMsg")
                data = floatMessageBytes(random(), random());
            sent.emplace_back(message.id, data);
            // The lambda holds copies of the id and the data, because the script is used in
            // receiveFrames(), when the variables of this iteration no longer exist.
            const uint32_t id = message.id;
            script.push_back({id, 0, 20, [id, data](uint32_t) { return eCanFrame::withData(id, data); }});
        }
        device()->feature<eUnitCanBus>().script = script;
        // Lets the new frames get through to the log before it is read. The last sample is taken
        // as the value of this round, so with too short a wait it would still be the one from the
        // round before.
        receiveFrames(4);
        auto& values = shown.emplace_back();
        for (const eDbcRow& row : import.rows())
        {
            const uint32_t id = channelRef::id(parseChannelRef(row.channelName()));
            const eLogChannel* samples = theLogStore->channel(id);
            // A channel without samples is only skipped here. It doesn't go unnoticed: the
            // comparison below fails when it looks for the name in this round and finds nothing.
            if (!samples || samples->buffers().empty() || samples->buffers().back().sampleCount() == 0)
                continue;
            const auto& run = samples->buffers().back();
            // The log keeps raw samples. Converting the last one by the channel's definition in
            // the log map brings the imported factor and offset into the comparison.
            values[row.channelName().utf8_string()] =
                theLogMap->getChannelDef(id).rawToValue(run.getSample(run.sampleCount() - 1));
        }
    }

    const std::map<std::string, double> expected = decodeWithPeer(dbcPath, sent);
    int compared = 0, floats = 0;
    for (size_t line = 0; line < sent.size(); ++line)
    {
        const size_t round = line / import.dbc().messages.size();
        for (const eDbcRow& row : import.rows())
        {
            const eDbcMessage& message = import.dbc().messages[static_cast<size_t>(row.message)];
            if (message.id != sent[line].first)
                continue;
            const auto peerValue = expected.find(std::to_string(line) + " " + row.signalName().utf8_string());
            if (peerValue == expected.end())
                continue; // A page that the frame did not select.
            const eDbcSignal& signal = import.signal(row);
            // A text here is the reason why a channel can't hold the signal, as with the double
            // Huge. The other tool decodes it all the same, so it has to be passed over before the
            // log is searched.
            if (!whyNotReceivable(signal, message).empty())
                continue;
            floats += signal.valueType == dbcFloat32;
            const auto value = shown[round].find(row.channelName().utf8_string());
            ASSERT_NE(value, shown[round].end()) << row.channelName() << " is not in the log.";
            // The tolerance is one ten-thousandth of the value, but not less than 0.0001, so
            // values near zero aren't held to an impossible precision.
            EXPECT_NEAR(value->second, peerValue->second, 1e-4 * std::max(1.0, std::abs(peerValue->second)))
                << row.channelName() << " in round " << round;
            ++compared;
        }
    }
    // The loop passes over rows in three places. Without a lower limit, a test that skipped
    // everything would succeed.
    EXPECT_GT(compared, 200);
    EXPECT_EQ(floats, 12) << "Two single-precision numbers in each of six rounds.";
}

// Another unit on the bus of the link sends a frame of the file: the unit hears it among the frames of the link, and
// logs its signals until the other unit sends new values.
TEST_F(DbcImportOnTheUnit, TheFramesOfAnotherUnitOnTheBusOfTheLinkAreLogged)
{
    eDbcImport import{readDbc("BO_ 928 Gearbox: 8 Gearbox\n"
                              " SG_ OilTemp : 0|8@1+ (1,-40) [0|0] \"degC\" X\n"
                              " SG_ ShaftSpeed : 8|16@1+ (0.25,0) [0|0] \"rpm\" X\n")};
    for (eDbcRow& row : import.rows())
        row.checked = true;
    ASSERT_TRUE(importDbcRows(import, 0, nullptr).applied);
    receiveFrames(2);

    // Gives the last logged value of a signal, or nullopt while its channel has no sample. An
    // empty optional is unequal to every number, so logs() simply goes on waiting.
    const auto latest = [&](const char* name) -> std::optional<double> {
        for (const eDbcRow& row : import.rows())
        {
            const uint16_t id = channelRef::id(parseChannelRef(row.channelName()));
            const eLogChannel* samples = theLogStore->channel(id);
            if (row.signalName() != name || !samples || samples->buffers().empty() ||
                samples->buffers().back().sampleCount() == 0)
                continue;
            const auto& run = samples->buffers().back();
            return theLogMap->getChannelDef(id).rawToValue(run.getSample(run.sampleCount() - 1));
        }
        return std::nullopt;
    };
    // Waits for both values at once, one frame of the link at a time, and gives up after 100, so
    // the test doesn't depend on how soon the unit reacts. Comparing with == works because the
    // factors 1 and 0.25 and the values used here are exact in binary.
    const auto logs = [&](double oil, double speed) {
        for (int frames = 0; frames < 100; ++frames)
        {
            if (latest("OilTemp") == oil && latest("ShaftSpeed") == speed)
                return true;
            receiveFrames(1);
        }
        return false;
    };
    // Before the first frame arrives both signals have the raw value 0, which the scaling turns
    // into 0 - 40 = -40 and 0 * 0.25 = 0.
    EXPECT_TRUE(logs(-40, 0)) << "The defaults before the other unit sends.";

    // The other unit is looked up when the lambda is called, so it may be defined before the unit
    // is added but must not be called earlier. Three bytes are enough, as both signals lie in
    // bytes 0 to 2.
    const auto send = [&](std::initializer_list<uint8_t> bytes) {
        simulator->peerUnit(0)->send(eCanFrame::withData(928, std::span{bytes.begin(), bytes.size()}), 20);
    };
    simulator->addPeerUnit(std::make_unique<eSimPeerUnit>());
    // 130 - 40 is 90. The speed is little-endian: 0x2710 is 10000, times 0.25 gives 2500. In the
    // second frame 40 - 40 is 0, and 0x4E20 is 20000, which gives 5000.
    send({130, 0x10, 0x27});
    EXPECT_TRUE(logs(90, 2500));
    send({40, 0x20, 0x4E});
    EXPECT_TRUE(logs(0, 5000));
    EXPECT_TRUE(deviceHoldsImage());
}

namespace
{
// The value of every channel of a received frame, decoded from the bytes as the unit decodes them.
[[maybe_unused]] std::vector<double> frameValues(int frame, const eCanData& data)
{
    eCanbusReceiveFrameAdapter& frames = theAdapterRegistry->receiveFrames();
    eUberItems items = frames.loadItems(frame, 1);
    eReceiveFrameModel model{items, frame, false, frames.name(frame)};
    std::vector<double> values;
    // Goes through the channels of all sub-frames without looking at the index, so for a compound
    // frame the result also holds the pages that the data doesn't select.
    for (int k = 0; k < model.channelCount(); ++k)
    {
        const eReceiveChannel channel = model.channel(k);
        // The record stores the bit count less one, so a 32-bit field is stored as 31 and needs
        // the 1 added back.
        const eBitField field{channel.record[receiveChannelField::startBit],
                              channel.record[receiveChannelField::bitCountMinus1] + 1,
                              channel.record[receiveChannelField::isLittleEndian] != 0};
        // The float flag is asked first and decides alone; the sign flag matters only for
        // integers.
        const eChannelType type = channel.record[receiveChannelField::isFloat] ? eChannelType::floating
                                  : channel.entry.channel.isSigned             ? eChannelType::signedInt
                                                                               : eChannelType::unsignedInt;
        values.push_back(rawFieldValue(data, field, type) * channel.entry.channel.multiplier +
                         channel.entry.channel.offset);
    }
    return values;
}
}

// Converting car.dbc writes car.canx beside it; importing that file gives the frames that importing the DBC gives.
TEST_F(DbcImport, TheConvertedFileImportsAsTheDbcFileDoes)
{
    // The signals cover both byte orders, a signed field across a byte boundary (Slip, bits 12 to
    // 21), scalings with fractions and offsets, a single bit and one float. The four ids follow
    // one another, which the checks on the converted file depend on.
    const std::string car = "BO_ 256 Engine: 8 ECU\n"
                            " SG_ Rpm : 7|16@0+ (0.25,0) [0|0] \"rpm\" X\n"
                            " SG_ Coolant : 16|8@1+ (1,-40) [0|0] \"degC\" X\n"
                            "BO_ 257 Wheels: 8 ECU\n"
                            " SG_ Speed : 0|12@1+ (0.05,0) [0|0] \"km/h\" X\n"
                            " SG_ Slip : 12|10@1- (0.3,1.5) [0|0] \"%\" X\n"
                            "BO_ 258 Battery: 8 ECU\n"
                            " SG_ Volts : 39|20@0+ (0.001,0) [0|0] \"V\" X\n"
                            "BO_ 259 Misc: 8 ECU\n"
                            " SG_ Flag : 63|1@1+ (1,0) [0|0] \"\" X\n"
                            " SG_ Ratio : 0|32@1- (0.5,2) [0|0] \"\" X\n"
                            "SIG_VALTYPE_ 259 Ratio : 1;\n";
    const wxString dbcPath = writeFile("car.dbc", car);
    const std::vector<wxString> texts = eDbcConverter::convertFile(dbcPath);
    ASSERT_FALSE(texts.empty());
    // The last text is the result for the whole file; notices about single signals, such as the
    // one for Ratio, come before it. Units that have no counterpart are no failure, so both
    // endings are accepted.
    EXPECT_TRUE(texts.back() == "OK" || texts.back().StartsWith("Following units were not converted (using 'user'):"))
        << texts.back();
    // The format has no floating-point type: a reader of it would take any other type for "u8".
    EXPECT_THAT(texts, testing::Contains("Signal 'Ratio' of message 'Misc' was left out: it is a floating-point "
                                         "number, which a CANX file cannot describe. Import the DBC file itself to "
                                         "receive it."));
    const eCanxFile file = readCanxFile(tempPath("car.canx"));
    ASSERT_TRUE(file.failures.empty());
    const std::set<wxString> formatTypes = {"u8",     "s8",     "u16-le", "u16-be", "s16-le", "s16-be", "u32-le",
                                            "u32-be", "s32-le", "s32-be", "u64-le", "u64-be", "s64-le", "s64-be"};
    // Each type name written to the file must be one that the format knows. The 8-bit types carry
    // no byte order because a single byte has none.
    for (const eCanxReadFrame& frame : file.messages.at(0).frames)
        for (const eCanxReadChannel& channel : frame.channels)
            EXPECT_TRUE(formatTypes.contains(channel.type)) << channel.id << " has type " << channel.type;
    // The consecutive ids 256 to 259 are joined into one CANX message with base id 0x100 and width
    // 4, in which each DBC message is a frame of its own.
    ASSERT_EQ(file.messages.size(), 1u);
    EXPECT_EQ(file.messages[0].width, 4);
    EXPECT_EQ(file.messages[0].canId, 0x100u);
    ASSERT_EQ(file.messages[0].frames.size(), 4u);

    // The CANX file on CAN1, the DBC file on CAN2.
    const eImportOutcome fromCanx = loadCanxFile(
        tempPath("car.canx"),
        [](eCanxChoice& choice) {
            for (size_t i = 0; i < choice.import.inputs().size(); ++i)
                choice.import.setChecked(i, true);
            return true;
        },
        nullptr);
    ASSERT_TRUE(fromCanx.applied);
    eDbcImport import{readDbc(car)};
    for (eDbcRow& row : import.rows())
        row.checked = true;
    // The same frames now exist twice: 0 to 3 on bus 0 from the CANX file, and 4 to 7 on bus 1
    // from the DBC file.
    ASSERT_TRUE(importDbcRows(import, 1, nullptr).applied);
    ASSERT_EQ(frames.count(), 8);

    std::mt19937 random{5};
    for (int frame = 0; frame < 4; ++frame)
    {
        // The partner is looked up by bus 1 and the CAN id in the frame's own record. That it lies
        // exactly four further on shows that both imports keep the order of the messages.
        const int twin = frames.findFrame(
            1, loadU32(&theUberBuffer->itemBytes(*frames.bindings()[0].array, frame)[receiveFrameField::canId]));
        ASSERT_EQ(twin, frame + 4);
        for (int round = 0; round < 20; ++round)
        {
            eCanData data;
            for (uint8_t& byte : data)
                byte = static_cast<uint8_t>(random());
            if (frame == 3)
                data = floatMessageBytes(random(), random());
            const std::vector<double> canx = frameValues(frame, data);
            const std::vector<double> dbc = frameValues(twin, data);
            ASSERT_EQ(canx.size() + (frame == 3 ? 1 : 0), dbc.size()) << "Ratio comes only from the DBC file.";
            // Runs over the channels from the CANX file. In Misc the DBC frame holds Flag and then
            // Ratio, so Flag has index 0 in both, and the additional channel at the end isn't
            // compared.
            for (size_t k = 0; k < canx.size(); ++k)
                EXPECT_NEAR(canx[k], dbc[k], 1e-5 * std::max(1.0, std::abs(dbc[k]))) << frame << " " << k;
        }
    }
}

namespace
{
// Twenty messages of four signals: an import that goes to the unit in several packets.
std::string manyMessages(int firstId)
{
    std::string text;
    for (int message = 0; message < 20; ++message)
    {
        text += "BO_ " + std::to_string(firstId + message) + " Msg" + std::to_string(message) + ": 8 ECU\n";
        // Four signals of 16 bits start at 0, 16, 32 and 48 and fill the eight bytes without
        // overlapping.
        for (int signal = 0; signal < 4; ++signal)
            text += " SG_ S" + std::to_string(signal) + " : " + std::to_string(signal * 16) +
                    "|16@1+ (0.1,-5) [0|0] \"V\" X\n";
    }
    return text;
}
}

// The line goes dead after the first packets of an import. The project keeps the frames and the user learns that the
// unit is gone; at the next connection the user is asked, and afterwards unit and screen hold the same.
TEST_F(DbcImportOnTheUnit, ALinkThatDiesInTheMiddleIsToldAndTheNextConnectionMakesUnitAndScreenAgree)
{
    // The second pass starts from the project that the first one left, including its twenty
    // frames, so counts and images are compared with the state at the start of each pass.
    for (const bool keepsOurs : {true, false})
    {
        SCOPED_TRACE(keepsOurs ? "the user keeps the project" : "the user takes the unit's");
        const int framesBefore = theAdapterRegistry->receiveFrames().count();
        // A copy, not a view: the buffer changes with the import, and the old bytes are needed at
        // the end for the case in which the unit's image wins.
        const eBytes imageBefore(theUberBuffer->image().begin(), theUberBuffer->image().end());
        // The two passes use ids that don't overlap. With the same ids, the second import would
        // find the frames of the first instead of adding twenty.
        eDbcImport import{readDbc(manyMessages(keepsOurs ? 0x200 : 0x300))};
        for (eDbcRow& row : import.rows())
            row.checked = true;
        // Lets 40 request frames through and drops each one after that. The counter is part of the
        // lambda, hence mutable, and goes down only for the two request ids, so other frames on
        // the bus neither use it up nor get lost.
        bus()->addFault({eFrameFault::eKind::Drop,
                         [spared = 40](const eCanFrame& frame) mutable {
                             return (frame.id == canId::request || frame.id == canId::requestRest) && --spared < 0;
                         },
                         INT_MAX});
        prompter.messages.clear();
        const eImportOutcome outcome = importDbcRows(import, 0, nullptr);
        // The import counts as applied although the unit received only part of it, because the
        // project has taken all twenty frames.
        ASSERT_TRUE(outcome.applied) << testing::PrintToString(outcome.messages);
        EXPECT_EQ(theAdapterRegistry->receiveFrames().count(), framesBefore + 20);
        // Either the import itself notices the dead link, or the status does once the connection
        // is given up. Which comes first is left open; one of them has to tell the user.
        const bool toldByTheImport = !outcome.messages.empty();
        const bool toldByTheStatus = !theCommManager->isConnected() &&
                                     theCommManager->getStatus(eStatusField::Connection).level == eStatusLevel::Bad;
        EXPECT_TRUE(toldByTheImport || toldByTheStatus) << "the user was not told that the unit did not take it";
        // Taken before the next connection, which may replace the project's image with the unit's.
        const eBytes imported(theUberBuffer->image().begin(), theUberBuffer->image().end());
        // Makes sure that the link really died before everything was written. Otherwise there
        // would be no difference to ask about, and the checks below would prove nothing.
        ASSERT_FALSE(deviceHoldsImage());

        // The counter stays below zero, so the fault would go on dropping requests and has to be
        // removed before connecting.
        bus()->clearFaults();
        // The replies are laid out beforehand because the question comes up inside
        // connectClient(). The list of choices is empty afterwards only if the question was asked.
        prompter.choices = {keepsOurs};
        prompter.answers = {wxYES};
        // The next tick of the timer finds the unit gone; the unit is connected again as the user plugs it back.
        theCommManager->tick();
        ASSERT_FALSE(theCommManager->isConnected()) << "the dead link went unnoticed";
        ASSERT_TRUE(connectClient());
        EXPECT_TRUE(prompter.choices.empty()) << "the user was not asked which to keep";
        EXPECT_TRUE(deviceHoldsImage());
        const eBytes now(theUberBuffer->image().begin(), theUberBuffer->image().end());
        // If the project is kept, its image must be the one right after the import. If the unit's
        // is taken, it must be the image from before, so the packets that did arrive may not have
        // changed what the unit holds.
        if (keepsOurs)
            EXPECT_EQ(now, imported);
        else
            EXPECT_EQ(now, imageBefore) << "the unit took part of the import";
    }
}

namespace
{
// A message for each bit count and byte order, with an unsigned and a signed signal of that many bits side by side.
struct eWidthMessage
{
    uint32_t id;
    int bits;
    bool littleEndian;
};

std::vector<eWidthMessage> widthMessages()
{
    std::vector<eWidthMessage> messages;
    // Adding 2 * bits and one for big-endian gives each message an id of its own, from 0x202 for
    // one bit little-endian to 0x241 for 32 bits big-endian, 64 messages in all.
    for (int bits = 1; bits <= 32; ++bits)
        for (const bool littleEndian : {true, false})
            messages.push_back({static_cast<uint32_t>(0x200 + 2 * bits + (littleEndian ? 0 : 1)), bits, littleEndian});
    return messages;
}

// The unsigned signal lies in the upper half of the frame's 64-bit number, the signed one in the lower.
std::string widthDbc()
{
    // Six factors and five offsets have no common divisor, so counting n through both lists meets
    // all 30 pairs before one repeats. Adding an entry to the offsets would make them run in step.
    constexpr const char* factors[] = {"1", "0.5", "0.001", "0.25", "0.1", "3"};
    constexpr const char* offsets[] = {"0", "-40", "100", "-0.5", "2000000"};
    std::string text = "VERSION \"\"\n\nBS_:\n\nBU_: X\n\n";
    int n = 0;
    for (const eWidthMessage& m : widthMessages())
    {
        text +=
            "BO_ " + std::to_string(m.id) + " W" + std::to_string(m.bits) + (m.littleEndian ? "le" : "be") + ": 8 X\n";
        for (const int position : {32, 0})
        {
            int start = position;
            if (!m.littleEndian) // The DBC start bit of a big-endian signal is its most significant bit.
            {
                // Counts from the top bit of the field in the 64-bit number to the DBC's numbering
                // by bytes. For 12 bits at position 0 the top bit is 11, so the start is (7 - 1) *
                // 8 + 3 = 51, which is bit 3 of byte 6.
                const int msb = position + m.bits - 1;
                start = (7 - msb / 8) * 8 + msb % 8;
            }
            const bool isSigned = position == 0;
            text += std::string{" SG_ "} + (isSigned ? "S" : "U") + std::to_string(m.bits) +
                    (m.littleEndian ? "le" : "be") + " : " + std::to_string(start) + "|" + std::to_string(m.bits) +
                    (m.littleEndian ? "@1" : "@0") + (isSigned ? "-" : "+") + " (" + factors[n % std::size(factors)] +
                    "," + offsets[n % std::size(offsets)] + ") [0|0] \"\" X\n";
            ++n;
        }
        text += "\n";
    }
    return text;
}

// The same raw pattern in both signals of the message.
eCanData widthFrame(const eWidthMessage& m, uint32_t raw)
{
    // The shift is done in 64 bits, since shifting a 32-bit 1 by 32 would be undefined. For 12
    // bits, a raw value of all ones is cut to 0xFFF, and number becomes 0x00000FFF00000FFF.
    const uint64_t field = raw & ((uint64_t{1} << m.bits) - 1);
    const uint64_t number = field << 32 | field;
    eCanData data;
    // Little-endian writes the lowest byte first, and big-endian the highest. The signed signal
    // therefore lies in bytes 0 to 3 in the first case and in bytes 4 to 7 in the second.
    for (size_t k = 0; k < 8; ++k)
        data[k] = static_cast<uint8_t>(number >> (m.littleEndian ? 8 * k : 56 - 8 * k));
    return data;
}
} // namespace

// Every bit count from 1 to 32, unsigned and signed, in both byte orders, with factors and offsets: the unit logs, and
// the log's list shows, what the other tool decodes at the ends of each range and on either side of the sign bit.
TEST_F(DbcImportOnTheUnit, EveryWidthAndSignIsShownAsTheOtherToolDecodesItAtItsEdges)
{
    const std::string text = widthDbc();
    const std::string dbcPath = writeFile("widths.dbc", text).utf8_string();
    eDbcImport import{readDbc(text)};
    EXPECT_THAT(import.leftOut(), IsEmpty());
    for (eDbcRow& row : import.rows())
        row.checked = true;
    const eImportOutcome outcome = importDbcRows(import, 0, nullptr);
    ASSERT_TRUE(outcome.applied);
    EXPECT_THAT(outcome.messages, IsEmpty());
    EXPECT_TRUE(deviceHoldsImage());

    // The ends of the range, the sign bit alone and the pattern just below it, for every bit count at once.
    const std::vector<std::function<uint32_t(int)>> patterns = {
        [](int) { return 0u; },
        [](int) { return ~0u; },
        [](int bits) { return uint32_t{1} << (bits - 1); },
        [](int bits) { return (uint32_t{1} << (bits - 1)) - 1; },
        [](int) { return 1u; },
    };
    std::vector<std::pair<uint32_t, eCanData>> sent;
    std::vector<std::map<std::string, std::pair<double, wxString>>> shown; // By round: signal to value and text.
    for (const auto& pattern : patterns)
    {
        std::vector<eUnitCanBus::eScriptedFrame> script;
        for (const eWidthMessage& m : widthMessages())
        {
            // For 8 bits the five patterns are 0x00, 0xFF, 0x80, 0x7F and 0x01, which the signed
            // signal reads as 0, -1, -128, 127 and 1. Patterns wider than the field are cut in
            // widthFrame().
            const eCanData data = widthFrame(m, pattern(m.bits));
            sent.emplace_back(m.id, data);
            script.push_back({m.id, 0, 20, [id = m.id, data](uint32_t) { return eCanFrame::withData(id, data); }});
        }
        device()->feature<eUnitCanBus>().script = script;
        receiveFrames(4);
        // The text is formatted for the cursor's position, so the log has to be at its live end
        // for the text and the latest raw value to belong to the same round.
        theLogStore->followLiveEnd();
        auto& values = shown.emplace_back();
        for (const eDbcRow& row : import.rows())
        {
            const uint32_t reference = parseChannelRef(row.channelName());
            const auto raw = theLogStore->getLatestRawValue(channelRef::id(reference));
            const auto text = formatValueAtCursor(reference);
            if (raw && text)
                values[row.signalName().utf8_string()] = {
                    theLogMap->getChannelDef(channelRef::id(reference)).rawToValue(*raw), *text};
        }
    }

    const std::map<std::string, double> expected = decodeWithPeer(dbcPath, sent);
    const size_t perRound = widthMessages().size();
    int compared = 0;
    for (const auto& [key, peerValue] : expected)
    {
        // A key such as "130 U2le" holds the position in sent and the signal. With 64 messages in
        // a round, 130 / 64 gives round 2, and the remainder 2 is the third message, W2le.
        const size_t space = key.find(' ');
        const size_t round = std::stoul(key.substr(0, space)) / perRound;
        const std::string signal = key.substr(space + 1);
        const auto value = shown[round].find(signal);
        ASSERT_NE(value, shown[round].end()) << signal << " is not in the log.";
        // The factor and the offset are single-precision numbers in the unit.
        const double tolerance = 2e-7 * std::max(1.0, std::abs(peerValue)) + 1e-6;
        EXPECT_NEAR(value->second.first, peerValue, tolerance) << signal << " in round " << round;
        double listed = 0;
        EXPECT_TRUE(value->second.second.ToCDouble(&listed)) << value->second.second;
        // The text is rounded, so it may differ by a further half of its third decimal. Beyond a
        // million this allowance grows with the value, as for 2000000, where it is 0.001.
        EXPECT_NEAR(listed, peerValue, tolerance + 0.0005 * std::max(1.0, std::abs(peerValue) / 1e6))
            << signal << " in round " << round << " shown as " << value->second.second;
        ++compared;
    }
    // The loop follows what the other tool returned, so signals missing there would go unnoticed
    // without this count: 5 patterns * 64 messages * 2 signals = 640.
    EXPECT_EQ(compared, static_cast<int>(patterns.size() * perRound * 2));
}

// A float that its channel cannot carry (beyond the 32 bits at the channel's step of 0.001, NaN or infinite) is shown
// as no value; those that it carries, up to the ends of its range, as the other tool decodes them, and a value finer
// than the step rounded to it as the file's notice says.
TEST_F(DbcImportOnTheUnit, AFloatThatItsChannelCannotCarryIsShownAsNoValue)
{
    const std::string text = "VERSION \"\"\n\nBS_:\n\nBU_: X\n\n"
                             "BO_ 259 Floats: 8 X\n"
                             " SG_ Ratio : 0|32@1- (1,0) [0|0] \"\" X\n\n"
                             "SIG_VALTYPE_ 259 Ratio : 1;\n";
    const std::string dbcPath = writeFile("floats.dbc", text).utf8_string();
    eDbcImport import{readDbc(text)};
    EXPECT_THAT(import.leftOut(), ElementsAre("Signal 'Ratio' of message 'Floats' is a floating-point number: its "
                                              "channel carries it only from -2147483.647 to 2147483.647, in steps "
                                              "of 0.001."));
    for (eDbcRow& row : import.rows())
        row.checked = true;
    ASSERT_TRUE(importDbcRows(import, 0, nullptr).applied);
    ASSERT_TRUE(deviceHoldsImage());
    const uint32_t reference = parseChannelRef(import.rows().at(0).channelName());

    constexpr float infinity = std::numeric_limits<float>::infinity();
    // The cases close to the limit are neighbouring floats: at this size they lie 0.25 apart, so
    // 2147483.5 is the last one within 2147483.647 and 2147483.75 the first one beyond. 0.00042 is
    // less than half a step of 0.001 and is rounded to 0.
    const struct
    {
        float sent;
        bool carried;
    } cases[] = {
        {5'000'000.0f, false}, {-3'000'000.0f, false}, {std::numeric_limits<float>::quiet_NaN(), false},
        {infinity, false},     {-infinity, false},     {2147483.75f, false}, // Just beyond the top.
        {1.5f, true},          {2147483.5f, true},     {-2147483.5f, true},
        {0.00042f, true},      {-0.25f, true},         {0.0f, true},
    };
    std::vector<std::pair<uint32_t, eCanData>> carried;
    std::vector<wxString> carriedTexts;
    for (const auto& c : cases)
    {
        eCanData data{};
        const auto bits = std::bit_cast<uint32_t>(c.sent);
        for (size_t k = 0; k < 4; ++k)
            data[k] = static_cast<uint8_t>(bits >> (8 * k));
        device()->feature<eUnitCanBus>().script = {
            {259, 0, 20, [data](uint32_t) { return eCanFrame::withData(259, data); }}};
        receiveFrames(4);
        theLogStore->followLiveEnd();
        const std::optional<wxString> shown = formatValueAtCursor(reference);
        // A value that can't be carried still has a text, namely dashes. No text at all would mean
        // that nothing was logged, which is a failure in either case.
        ASSERT_TRUE(shown) << c.sent;
        if (!c.carried)
        {
            EXPECT_EQ(*shown, "---") << c.sent;
            continue;
        }
        // Both lists grow together and only for carried values, so one index fits the frame, its
        // text and the number in the other tool's keys.
        carried.emplace_back(259, data);
        carriedTexts.push_back(*shown);
    }

    const std::map<std::string, double> expected = decodeWithPeer(dbcPath, carried);
    ASSERT_EQ(expected.size(), carried.size());
    for (size_t i = 0; i < carried.size(); ++i)
    {
        const double peerValue = expected.at(std::to_string(i) + " Ratio");
        double listed = 0;
        ASSERT_TRUE(carriedTexts[i].ToCDouble(&listed)) << carriedTexts[i];
        // Half a step of 0.001 is the most that rounding to the nearest step can change.
        EXPECT_NEAR(listed, peerValue, 0.0005) << carriedTexts[i];
    }
    // Index 3 counts only the carried cases: 1.5, 2147483.5, -2147483.5, then 0.00042. Moving a
    // case in the table moves this index too.
    EXPECT_EQ(carriedTexts[3], "0.000") << "finer than the step, as the notice says";
}
