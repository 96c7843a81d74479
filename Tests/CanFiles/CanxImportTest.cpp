// Importing CANX files into the received frames: what the user picks, where it lands, and what a refused import
// leaves alone.
#include "Model/CanFiles/CanxImport.h"
#include "Common/Bytes.h"
#include "Common/Text.h"
#include "Model/CanFiles/DbcImport.h"
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ConnectedTest.h"
#include "Support/DbcText.h"
#include "Support/TestElements.h"

#include <climits>
#include <set>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// "<channel id=... />" lines for a frame.
std::string channels(int count, const std::string& prefix, const std::string& attributes = "type=\"u8\"")
{
    std::string text;
    // The byte offset runs round the eight bytes, so channel 8 shares byte 0 with channel 0. That
    // way a test can ask for hundreds of u8 channels and each is still a valid field of the frame.
    for (int i = 0; i < count; ++i)
        text += "<channel id=\"" + prefix + std::to_string(i) + "\" " + attributes + " byteOffset=\"" +
                std::to_string(i % 8) + "\"/>";
    return text;
}

// Wraps the messages in the root element that the reader asks for. With empty text the result is
// well-formed but holds no channel.
std::string canx(const std::string& mobs)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CANbuseXport>" + mobs + "</CANbuseXport>\n";
}

// The message "engine" at 600: frames at offsets 0 to 3, each with rpm, map and a signed temperature.
const std::string engineCanx = canx(R"(<mob id="engine" canbusID="600" ext="0" width="4">
  <frame id="f0" offset="0"><channel id="rpm0" type="u16-be" byteOffset="0" multiplier="1" divider="4"/>
    <channel id="temp0" type="s8" byteOffset="2" offset="-400" decimalPlaces="1" unit="C"/></frame>
  <frame id="f1" offset="1"><channel id="rpm1" type="u16-le" byteOffset="0"/></frame>
  <frame id="f2" offset="2"><channel id="rpm2" type="u32-be" byteOffset="4"/></frame>
  <frame id="f3" offset="3"><channel id="flag3" type="u8" byteOffset="3" bitPosition="4" bitCount="1"/></frame>
</mob>)");

// Runs imports against the model without a dialog: the callback ticks the inputs itself. Results
// are read back from the stored frames, and a copy of the image taken beforehand shows whether an
// import changed anything.
class CanxImport : public eModelTest
{
protected:
    eCanbusReceiveFrameAdapter& frames = theAdapterRegistry->receiveFrames();

    // Ticks every input, or those for which `pick` says so, and moves the base when asked.
    eImportOutcome import(const std::string& text, std::optional<uint32_t> base = {},
                          std::function<bool(const eCanxReadChannel&)> pick = {})
    {
        const wxString path = writeFile("import.canx", text);
        return loadCanxFile(
            path,
            [&](eCanxChoice& choice) {
                // Inputs are ticked by index, since two of them can have the same name.
                for (size_t i = 0; i < choice.import.inputs().size(); ++i)
                    choice.import.setChecked(i, !pick || pick(choice.import.channel(choice.import.inputs()[i])));
                // Without a base the identifiers written in the file stand.
                if (base)
                    choice.baseId = *base;
                return true;
            },
            nullptr);
    }

    // Returns the stored 32-bit word as it is, so an extended identifier comes back with its flag
    // still set.
    uint32_t canIdOf(int frame) const
    {
        return loadU32(&theUberBuffer->itemBytes(*frames.bindings()[0].array, frame)[receiveFrameField::canId]);
    }

    std::vector<uint32_t> canIds() const
    {
        std::vector<uint32_t> ids;
        for (int k = 0; k < frames.count(); ++k)
            ids.push_back(canIdOf(k));
        return ids;
    }

    // The frame's channels, sub-frame by sub-frame: "name@startBit".
    std::vector<std::vector<std::string>> layout(int frame)
    {
        // The model numbers the channels across the whole frame, so each sub-frame is a run that
        // begins at firstChannelOf. The start bit alone does not tell the byte order: it counts
        // from byte 0 for little-endian channels and from byte 7 for big-endian ones.
        eUberItems items = frames.loadItems(frame, 1);
        eReceiveFrameModel model{items, frame, false, frames.name(frame)};
        std::vector<std::vector<std::string>> result;
        for (int j = 0; j < model.subFrameCount(); ++j)
        {
            auto& sub = result.emplace_back();
            for (int k = model.firstChannelOf(j); k < model.firstChannelOf(j) + model.channelsIn(j); ++k)
                sub.push_back(model.channel(k).entry.name.utf8_string() + "@" +
                              std::to_string(model.channel(k).record[receiveChannelField::startBit]));
        }
        return result;
    }

    // A copy, because the comparison needs the bytes as they were before the next import changes
    // the buffer.
    static eBytes image() { return eBytes(theUberBuffer->image().begin(), theUberBuffer->image().end()); }
};
}

// The imports here build on each other: the file, the same file again, another base, then an
// extended base. The order matters for the indices, as frame 8 is the first extended one only
// because eight frames come before it.
TEST_F(CanxImport, AllFramesOfAMessageLandAtTheirIdentifiersAsOneStep)
{
    const eImportOutcome outcome = import(engineCanx);
    EXPECT_TRUE(outcome.applied);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(outcome.lowest, 0);
    EXPECT_THAT(canIds(), ElementsAre(0x600, 0x601, 0x602, 0x603));
    EXPECT_EQ(frames.name(0), "engine+0");
    EXPECT_EQ(frames.name(3), "engine+3");
    ASSERT_EQ(theUndoHistory->count(), 1);
    EXPECT_EQ(theUndoHistory->stepName(0), "Load CANX File");
    // Big-endian start bits are (8 - bytes - byteOffset) * 8 + bitPosition: rpm0 gives (8 - 2 - 0)
    // * 8 = 48, temp0 (8 - 1 - 2) * 8 = 40 and flag3 (8 - 1 - 3) * 8 + 4 = 36. rpm1 is
    // little-endian and starts at byteOffset * 8 = 0.
    EXPECT_THAT(layout(0), ElementsAre(ElementsAre("rpm0@48", "temp0@40")));
    EXPECT_THAT(layout(1), ElementsAre(ElementsAre("rpm1@0")));
    EXPECT_THAT(layout(2), ElementsAre(ElementsAre("rpm2@0")));
    EXPECT_THAT(layout(3), ElementsAre(ElementsAre("flag3@36")));

    // Scaling and unit of the channel: (raw - 400) / 10 in degrees.
    eUberItems items = frames.loadItems(0, 1);
    eReceiveFrameModel model{items, 0, false, frames.name(0)};
    const eUnifiedChannel temp = model.channel(1).entry.channel;
    // One decimal place divides both numbers by ten: 1 / 10 and -400 / 10. A raw 500 is therefore
    // 50 - 40 = 10 degrees.
    EXPECT_FLOAT_EQ(temp.multiplier, 0.1f);
    EXPECT_FLOAT_EQ(temp.offset, -40.0f);
    EXPECT_TRUE(temp.isSigned);
    EXPECT_EQ(theUnitRegistry->getUnitXmlName(theUnitRegistry->getUnitRefById(temp.unitId).quantity,
                                              theUnitRegistry->getUnitRefById(temp.unitId).unit),
              wxString::FromUTF8("°C"));
    // Multiplier 1 over divider 4.
    EXPECT_FLOAT_EQ(model.channel(0).entry.channel.multiplier, 0.25f);

    // The same file again finds every frame and every channel.
    const eBytes before = image();
    EXPECT_TRUE(import(engineCanx).applied);
    EXPECT_EQ(image(), before);
    // An import that changes no byte still takes a step of its own in the history.
    EXPECT_EQ(theUndoHistory->count(), 2);

    // Another base moves all four.
    EXPECT_TRUE(import(engineCanx, 0x610).applied);
    EXPECT_THAT(canIds(), ElementsAre(0x600, 0x601, 0x602, 0x603, 0x610, 0x611, 0x612, 0x613));
    // Extended adds bit 29 to every identifier.
    EXPECT_TRUE(import(engineCanx, 0x600 | canExtendedFlag).applied);
    EXPECT_EQ(canIdOf(8), 0x600 | canExtendedFlag);

    // Two steps back take away the extended frames and the moved ones. The repeated import need
    // not be undone, since it left the image equal to `before`.
    theUndoHistory->undo();
    theUndoHistory->undo();
    EXPECT_EQ(image(), before);
}

TEST_F(CanxImport, ABrokenFileSaysWhyAndChangesNothing)
{
    ASSERT_TRUE(addReceiveFrame("existing", {{"a"}}));
    const eBytes before = image();
    const int steps = theUndoHistory->count();
    // One character over the limit of 30.
    const std::string longName(31, 'n');
    // Four different reasons to refuse: text that is not complete XML, XML with another root
    // element, a name over the limit, and a valid file without a channel.
    const std::pair<std::string, std::string> cases[] = {
        {"<CANbuseXport><mob>", "load failure.\nCheck XML syntax."},
        {"<?xml version=\"1.0\"?><other/>", "is not valid CANX File."},
        {canx("<mob id=\"m\" canbusID=\"100\"><frame><channel id=\"" + longName + "\"/></frame></mob>"),
         "Name '" + longName + "' too long. Max 30 characters."},
        {canx(""), "The file 'broken.canx' holds no CAN channels to import."},
    };
    for (const auto& [text, message] : cases)
    {
        SCOPED_TRACE(message);
        // The callback would accept the import, so a flag that stays false proves that the file
        // was refused before the choice was offered.
        bool asked = false;
        const eImportOutcome outcome = loadCanxFile(
            writeFile("broken.canx", text),
            [&](eCanxChoice&) {
                asked = true;
                return true;
            },
            nullptr);
        EXPECT_FALSE(asked);
        EXPECT_FALSE(outcome.applied);
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_THAT(outcome.messages[0].utf8_string(), HasSubstr(message));
        EXPECT_EQ(image(), before);
        // The image would not show a step that changes nothing, so the history is counted as well.
        EXPECT_EQ(theUndoHistory->count(), steps);
    }
}

TEST_F(CanxImport, AttributesReadAsTheFormatSays)
{
    // Messages a to e each write the identifier in another way, and f holds the numbers of
    // channels. Identifiers are hexadecimal with or without 0x, and one that cannot be read to its
    // end, such as 600h, becomes 0.
    const eCanxFile file =
        readCanxText(toUtf8(wxString::FromUTF8(canx(R"(<mob id="a" canbusID="0x600" ext="true"><frame/></mob>
        <mob id="b" canbusID="600h"/><mob id="c" canbusID="800" ext="0"/><mob id="d" canbusID="18FEF100" ext="1"/>
        <mob id="e" canbusID="0x0x0x7FF"/>
        <mob id="f"><frame><channel id="x" divider="0" decimalPlaces="5" bitCount="012"/><other id="y" decimalPlaces="-1"/>
        </frame></mob>)"))),
                     "t.canx");
    ASSERT_EQ(file.messages.size(), 6u);
    EXPECT_EQ(file.messages[0].canId, 0x600u) << "\"true\" is no flag.";
    EXPECT_EQ(file.messages[1].canId, 0u);
    // 0x800 is bit 11 alone, so nothing of it is left in bits 0 to 10.
    EXPECT_EQ(file.messages[2].canId, 0u) << "Only the low 11 bits.";
    EXPECT_EQ(file.messages[3].canId, 0x18FEF100u | canExtendedFlag);
    EXPECT_EQ(file.messages[4].canId, 0u) << "One prefix is taken, not two.";
    const eCanxReadFrame& frame = file.messages[5].frames.at(0);
    ASSERT_EQ(frame.channels.size(), 2u) << "Any child of a frame is a channel.";
    // A divider of 0 is read as 1, which keeps the scale from dividing by zero.
    EXPECT_EQ(frame.channels[0].divider, 1);
    // Places outside the range end at 3, both 5 here and the -1 of the second channel.
    EXPECT_EQ(frame.channels[0].decimalPlaces, 3);
    // A leading zero does not make the number octal: 012 is 12, not 10.
    EXPECT_EQ(frame.channels[0].bitCount, 12);
    EXPECT_EQ(frame.channels[1].decimalPlaces, 3);
    // A blank may stand before a number but not after it. Text that is not a number to its end, or
    // a number too large for an int, gives the fallback passed as the second argument.
    EXPECT_EQ(parseCanxInt(" -12", 0), -12);
    EXPECT_EQ(parseCanxInt("12 ", 7), 7);
    EXPECT_EQ(parseCanxInt("99999999999", 7), 7);

    // A 64-bit type without a bit count reads its low 32 bits.
    const auto wide = canxReceiveChannel({.id = "w", .type = "u64-be"});
    ASSERT_TRUE(wide);
    // Eight big-endian bytes from offset 0 start at (8 - 8 - 0) * 8 = 0, so the low 32 bits are
    // bytes 4 to 7 of the frame.
    EXPECT_EQ(wide->record[receiveChannelField::startBit], 0);
    // The record holds the count less one: 31 stands for 32 bits.
    EXPECT_EQ(wide->record[receiveChannelField::bitCountMinus1], 31);
    EXPECT_EQ(wide->record[receiveChannelField::valueWidth], 2);

    // Offsets far outside the frame are no field of it, whichever byte order.
    for (const char* type : {"u8", "u16-be"})
        for (const auto& [byteOffset, bitPosition] :
             {std::pair{INT_MAX, 0}, {INT_MIN, 0}, {0, INT_MAX}, {-INT_MAX, INT_MAX}, {9, 0}})
            EXPECT_FALSE(
                canxReceiveChannel({.id = "far", .type = type, .byteOffset = byteOffset, .bitPosition = bitPosition}))
                << type << ' ' << byteOffset << ' ' << bitPosition;
}

TEST_F(CanxImport, ChannelsAndFramesThatCannotBeReceivedAreLeftOutWithAMessage)
{
    // Each channel after "ok" in the first frame breaks one rule: no bits at all, a second byte
    // past byte 7, an offset of 256 that would be 0 if cut to eight bits, and more bits than a
    // channel holds. The frame at offset 2 has a good channel but a bad identifier, as 0x7FE + 2 =
    // 0x800 no longer fits 11 bits.
    const std::string text = canx(R"(<mob id="m" canbusID="7FE" width="2">
        <frame offset="0"><channel id="ok" type="u8"/><channel id="none" bitCount="0"/>
          <channel id="beyond" type="u16-be" byteOffset="7"/><channel id="wrapped" byteOffset="256"/>
          <channel id="wide" type="u64-le" bitCount="40"/></frame>
        <frame offset="2"><channel id="late" type="u8"/></frame></mob>)");
    // A field wider than a channel is named as the file opens, is not offered, and is not cut to its low 32 bits.
    eCanxFile file = readCanxText(toUtf8(wxString::FromUTF8(text)), "m.canx");
    EXPECT_THAT(file.warnings,
                ElementsAre("Channel 'wide' of frame 'm+0' was left out: it has 40 bits, a channel at most 32."));
    const eCanxImport offered{std::move(file)};
    std::vector<wxString> names;
    for (const eCanxInput& input : offered.inputs())
        names.push_back(offered.channel(input).id);
    // Only "wide" is dropped while the file is read. The other four that cannot be received are
    // still offered, and are left out when the import builds its frames.
    EXPECT_THAT(names, ElementsAre("ok", "none", "beyond", "wrapped", "late"));
    const eImportOutcome outcome = import(text);
    EXPECT_TRUE(outcome.applied);
    // No frame is made for "late", while the good channel of the first frame comes in despite its
    // neighbours.
    EXPECT_THAT(canIds(), ElementsAre(0x7FE));
    EXPECT_THAT(layout(0), ElementsAre(ElementsAre("ok@56")));
    // One message, a line for each.
    ASSERT_EQ(outcome.messages.size(), 1u);
    const wxArrayString lines = wxSplit(outcome.messages[0], '\n', 0);
    // Four lines and not five, because "wide" was already named in the warnings of the file.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_THAT(lines[0].utf8_string(), HasSubstr("'none'"));
    EXPECT_THAT(lines[1].utf8_string(), HasSubstr("'beyond'"));
    EXPECT_THAT(lines[2].utf8_string(), HasSubstr("'wrapped'"));
    EXPECT_THAT(lines[3].utf8_string(), HasSubstr("0x800 is out of range"));
}

// Units as the small devices and this file's writers spell them come in with their unit; a unit that is not known
// is named.
TEST_F(CanxImport, UnitsOfTheSmallDevicesAreKnownAndUnknownOnesAreNamed)
{
    // Unit names are told apart by case: "C" is known and "c" is not. Channel "g" has no unit
    // attribute, so it stays without a unit and without a message.
    const eImportOutcome outcome = import(canx(R"(<mob id="m" canbusID="100">
        <frame offset="0"><channel id="a" type="u8" unit="degC"/><channel id="b" type="u8" byteOffset="1" unit="C"/>
          <channel id="c" type="u8" byteOffset="2" unit="ohm"/><channel id="d" type="u8" byteOffset="3" unit="kPa"/>
          <channel id="e" type="u8" byteOffset="4" unit="c"/><channel id="f" type="u8" byteOffset="5" unit="furlong"/>
          <channel id="g" type="u8" byteOffset="6"/></frame></mob>)"));
    ASSERT_TRUE(outcome.applied);
    EXPECT_THAT(outcome.messages,
                ElementsAre("Unit 'c' not found: channel 'e' of frame 'm' is imported without a unit.\n"
                            "Unit 'furlong' not found: channel 'f' of frame 'm' is imported without a unit.\n"
                            "To give such a channel its unit, edit the received frame in the project tree and choose "
                            "the unit in the channel's editor, or write a unit that this program knows into the file "
                            "and import it again."));
    EXPECT_THAT(prompter.messages, testing::IsEmpty()) << "The import's message alone names the units.";
    eUberItems items = frames.loadItems(0, 1);
    const eReceiveFrameModel model{items, 0, false, frames.name(0)};
    std::vector<std::string> units;
    // Goes through the stored unit id, so the test sees what the channel keeps and not how the
    // file spelled it: "degC" and "C" both come back as "°C".
    for (int k = 0; k < model.channelCount(); ++k)
        units.push_back(theUnitRegistry->getUnitById(model.channel(k).entry.channel.unitId).name.utf8_string());
    EXPECT_THAT(units, ElementsAre("°C", "°C", "Ω", "kPa", "", "", ""));
}

// A single-precision number of a file of an earlier version comes in as a float channel: the unit gets 1000 times the
// number, the stored factor is a thousandth of the file's. What the channel carries of it is told as the file opens.
TEST_F(CanxImport, SinglePrecisionChannelsBecomeFloatChannels)
{
    // The factor of "ratio" is 1 / 10, stored as 0.1 / 1000 = 0.0001, and that of "level" is 1 /
    // 2, stored as 0.0005. A signed 32-bit integer then reaches 2147483647 * 0.0001 = 214748.3647
    // for "ratio", and about 1073741.8235 to either side of the offset 4 for "level".
    const std::string text = canx(R"(<mob id="m" canbusID="100">
        <frame offset="0"><channel id="ratio" type="f32-le" decimalPlaces="1"/>
          <channel id="level" type="f32-be" byteOffset="4" multiplier="1" divider="2" offset="4"/></frame></mob>)");
    EXPECT_THAT(readCanxText(toUtf8(wxString::FromUTF8(text)), "m.canx").warnings,
                ElementsAre("Channel 'ratio' of frame 'm' is a floating-point number: its channel carries it only "
                            "from -214748.3647 to 214748.3647, in steps of 0.0001.",
                            "Channel 'level' of frame 'm' is a floating-point number: its channel carries it only "
                            "from -1073737.823 to 1073745.823, in steps of 0.0005."));
    const eImportOutcome outcome = import(text);
    ASSERT_TRUE(outcome.applied);
    EXPECT_TRUE(outcome.messages.empty());
    // Both start at bit 0 and yet share no byte: "ratio" counts from byte 0 upwards and takes
    // bytes 0 to 3, while big-endian "level" counts from byte 7 and takes bytes 4 to 7.
    EXPECT_THAT(layout(0), ElementsAre(ElementsAre("ratio@0", "level@0")));
    eUberItems items = frames.loadItems(0, 1);
    const eReceiveFrameModel model{items, 0, false, frames.name(0)};
    const eReceiveChannel ratio = model.channel(0), level = model.channel(1);
    EXPECT_EQ(ratio.record[receiveChannelField::isFloat], 1);
    EXPECT_EQ(ratio.record[receiveChannelField::bitCountMinus1], 31);
    EXPECT_FLOAT_EQ(ratio.entry.channel.multiplier, 0.0001f);
    EXPECT_FLOAT_EQ(level.entry.channel.multiplier, 0.0005f);
    // The offset is added after the scaling, so the division by 1000 does not touch it.
    EXPECT_FLOAT_EQ(level.entry.channel.offset, 4.0f);
}

TEST_F(CanxImport, EachInputKeepsItsOwnTick)
{
    // The same name in two frames: only the ticked one comes in.
    const std::string text = canx(R"(<mob id="m" canbusID="100" width="2">
        <frame offset="0"><channel id="same" type="u8"/></frame>
        <frame offset="1"><channel id="same" type="u8"/></frame></mob>)");
    const wxString path = writeFile("twice.canx", text);
    const eImportOutcome outcome = loadCanxFile(
        path,
        [&](eCanxChoice& choice) {
            // A repeated name is a warning and not a refusal; both inputs are still offered.
            EXPECT_THAT(choice.import.file().warnings, ElementsAre("WARNING: Input 'same' defined multiple times."));
            // Input 0 belongs to the frame at offset 0. The other keeps the unticked state in
            // which inputs start, so identifier 0x101 gets no frame.
            choice.import.setChecked(0, true);
            return true;
        },
        nullptr);
    EXPECT_TRUE(outcome.applied);
    EXPECT_THAT(canIds(), ElementsAre(0x100));
}

TEST_F(CanxImport, NamesThatTheProjectUsesAreMadeUnique)
{
    // The helper's frame has identifier 0, so the message at 0x300 does not merge with it but
    // becomes a second frame, whose names must give way to those in use.
    ASSERT_TRUE(addReceiveFrame("m", {{"rpm"}}));
    EXPECT_TRUE(import(canx(R"(<mob id="m" canbusID="300"><frame><channel id="rpm" type="u8"/>
        <channel type="u8" byteOffset="1"/><channel type="u8" byteOffset="2"/></frame></mob>)"))
                    .applied);
    EXPECT_EQ(frames.name(1), "m-2");
    // A channel without an id is named "_" with a number, from 2 up like a repeated name. The u8
    // channels at bytes 0, 1 and 2 start at bits 56, 48 and 40.
    EXPECT_THAT(layout(1), ElementsAre(ElementsAre("rpm-2@56", "_-2@48", "_-3@40")));
}

// Names that repeat in any case across more frames than a table of names holds at first: every frame and channel gets
// a name that none other has in any case, the first of each keeps its own, and the rest are numbered after it.
TEST_F(CanxImport, NamesThatRepeatInAnyCaseAcrossManyFramesAllStayUnique)
{
    ASSERT_TRUE(addReceiveFrame("old", {{"Temp"}}));
    constexpr int frameCount = 80;
    // A comparison that folds only the letters A to Z would take "Ü" and "ü" for two different
    // names, so the tables hold such pairs beside the plain ones.
    const char* const frameNames[] = {"m", "M", "\xC3\x9C", "\xC3\xBC"};                  // "Ü", "ü"
    const char* const temps[] = {"temp", "TEMP", "Temp-2", "t\xC3\xABmp", "T\xC3\x8BMP"}; // "tëmp", "TËMP"
    std::string mobs;
    for (int m = 0; m < frameCount; ++m)
    {
        // Counting modulo 50 makes these names repeat from message 50 on.
        const std::string other = (m % 2 ? "C" : "c") + std::to_string(m % 50);
        // The decimal digits 256 to 335 are read as hexadecimal, which still gives eighty
        // different identifiers, so no two messages merge into one frame.
        mobs += "<mob id=\"" + std::string{frameNames[m % 4]} + "\" canbusID=\"" + std::to_string(0x100 + m) +
                "\"><frame><channel id=\"" + temps[m % 5] + "\" type=\"u8\"/><channel id=\"" + other +
                "\" type=\"u16-le\" byteOffset=\"2\"/></frame></mob>";
    }
    const eImportOutcome outcome = import(canx(mobs));
    ASSERT_TRUE(outcome.applied) << (outcome.messages.empty() ? wxString{} : outcome.messages.front());
    ASSERT_EQ(frames.count(), 1 + frameCount);

    std::set<wxString> lowerNames;
    std::vector<std::vector<std::string>> firstFrames;
    // Frame 0 is the project's own and is checked with the rest, since imported names must not
    // clash with it either.
    for (int k = 0; k < frames.count(); ++k)
    {
        const std::vector<std::vector<std::string>> channels = layout(k);
        ASSERT_EQ(channels.size(), 1u);
        std::vector<std::string> names{frames.name(k).utf8_string()};
        for (const std::string& channel : channels.front())
            names.push_back(channel.substr(0, channel.find('@')));
        for (const std::string& name : names)
        {
            // The limit counts bytes of UTF-8, as size() does here, and it holds for the name with
            // its number added.
            EXPECT_LE(name.size(), maxElementNameBytes) << name;
            // `second` is false when the lower-case name is in the set already. Frame and channel
            // names go into the same set, so a channel may not have the name of a frame either.
            EXPECT_TRUE(lowerNames.insert(wxString::FromUTF8(name).Lower()).second) << name << " is given twice";
        }
        // The project's frame and the first six messages show each of the four frame names and
        // five channel names at least once.
        if (k <= 6)
            firstFrames.push_back(names);
    }
    // The project's "Temp" pushes the first "temp" to number 2. "Temp-2" then finds its own name
    // taken and becomes "Temp-2-2". Up to message 46 twenty names come in as "temp" or "TEMP" and
    // get the numbers 2 to 21, which is why message 50, at index 51, has "temp-22".
    EXPECT_THAT(firstFrames,
                ElementsAre(ElementsAre("old", "Temp"), ElementsAre("m", "temp-2", "c0"),
                            ElementsAre("M-2", "TEMP-3", "C1"), ElementsAre("\xC3\x9C", "Temp-2-2", "c2"),
                            ElementsAre("\xC3\xBC-2", "t\xC3\xABmp", "C3"), ElementsAre("m-3", "T\xC3\x8BMP-2", "c4"),
                            ElementsAre("M-4", "temp-4", "C5")));
    // One digit after "-" is part of the name; the second "c0" of the file.
    EXPECT_THAT(layout(51), ElementsAre(ElementsAre("temp-22@56", "c0-2@16")));
}

TEST_F(CanxImport, ChannelsMergedIntoACompoundFrameStayInSubFrameZero)
{
    // Both of these frames have identifier 0, and the import merges into the first.
    ASSERT_TRUE(addReceiveFrame("mux", {{"sel"}, {"pageA"}, {"pageB"}}));
    ASSERT_TRUE(addReceiveFrame("after", {{"other"}}));
    // The helper makes frames of id 0; the file's frame is the compound one.
    EXPECT_TRUE(import(canx(R"(<mob id="x" canbusID="0"><frame><channel id="added" type="u8" byteOffset="5"/>
        </frame></mob>)"))
                    .applied);
    // The new channel goes behind "sel" and in front of the pages, so that each sub-frame stays
    // one unbroken run. Byte 5 starts at (8 - 1 - 5) * 8 = 16.
    EXPECT_THAT(layout(0),
                ElementsAre(ElementsAre("sel@0", "added@16"), ElementsAre("pageA@0"), ElementsAre("pageB@0")));
    // A channel put into an earlier frame must not change which channels the next frame has.
    EXPECT_THAT(layout(1), ElementsAre(ElementsAre("other@0")));
}

TEST_F(CanxImport, AnImportThatDoesNotFitSaysWhichLimitAndChangesNothing)
{
    ASSERT_TRUE(addReceiveFrame("existing", {{"a"}}));
    const eBytes before = image();
    const int steps = theUndoHistory->count();

    std::string manyFrames = "<mob id=\"many\" canbusID=\"100\" shift=\"0\">";
    // One channel for each frame keeps the channel numbers low, so that the number of frames is
    // what stops this import.
    for (int f = 0; f < 250; ++f)
        manyFrames +=
            "<frame offset=\"" + std::to_string(f) + "\">" + channels(1, "c" + std::to_string(f) + "_") + "</frame>";
    manyFrames += "</mob>";
    // Each case goes over a different limit: 250 frames, 256 channels in a single frame, and 600
    // channels in three frames of 200, none of which is too large by itself.
    const std::pair<std::string, std::string> cases[] = {
        {canx(manyFrames), "Too many elements of type"},
        {canx("<mob id=\"wide\" canbusID=\"200\"><frame>" + channels(256, "w") + "</frame></mob>"),
         "more than 255 channels"},
        {canx("<mob id=\"big\" canbusID=\"200\"><frame>" + channels(200, "bbbbbbbbbbbbbbbbbbbbbbbb") +
              "</frame></mob><mob id=\"big2\" canbusID=\"201\"><frame>" + channels(200, "cccccccccccccccccccccccc") +
              "</frame></mob><mob id=\"big3\" canbusID=\"202\"><frame>" + channels(200, "dddddddddddddddddddddddd") +
              "</frame></mob>"),
         "Too many 8-bit channels"},
    };
    for (const auto& [text, message] : cases)
    {
        SCOPED_TRACE(message);
        const eImportOutcome outcome = import(text);
        EXPECT_FALSE(outcome.applied);
        ASSERT_FALSE(outcome.messages.empty());
        // The reason for the refusal is the last message; others may stand before it.
        EXPECT_THAT(outcome.messages.back().utf8_string(), HasSubstr(message));
        EXPECT_EQ(image(), before);
        EXPECT_EQ(theUndoHistory->count(), steps);
    }
}

namespace
{
// FNV-1a of the bytes, as hex.
std::string digest(eByteSpan bytes)
{
    uint64_t hash = 14695981039346656037u;
    // The exclusive or comes before the multiplication, which sets 1a apart from plain FNV-1. The
    // product wraps at 64 bits, which is defined for unsigned numbers and part of the hash.
    for (const uint8_t byte : bytes)
        hash = (hash ^ byte) * 1099511628211u;
    // Room for sixteen digits and the closing null. Leading zeros are kept, so every digest has
    // the same length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Sixty messages of one to three channels of every kind, some of them two frames wide; names repeat among them and
// with the project's, and every tenth lands on the project's frames of identifier 0. `round` 1 gives the same
// identifiers with a channel more each, some equal to one they have.
std::string manyMessages(int round)
{
    constexpr const char* types[] = {"u8", "u16-le", "s16-be", "f32-le", "u32-be", "s8"};
    std::string mobs;
    // Round 1 takes only the even messages, so it meets no identifier that round 0 did not make.
    for (int m = 0; m < 60; m += round + 1)
    {
        // Identifiers lie three apart and a message is at most two frames wide, so neighbours do
        // not overlap: message 3 takes 0x109 and 0x10A, and message 4 starts at 0x10C.
        const int canId = m % 10 == 0 ? 0 : 0x100 + m * 3;
        const int width = m % 3 == 0 ? 2 : 1;
        char id[16];
        // Written as hexadecimal because canbusID is read that way.
        std::snprintf(id, sizeof id, "%X", canId);
        mobs += "<mob id=\"e" + std::to_string(m % 7) + "\" canbusID=\"" + id + "\" width=\"" + std::to_string(width) +
                "\">";
        for (int f = 0; f < width; ++f)
        {
            mobs += "<frame offset=\"" + std::to_string(f) + "\">";
            // One to three channels in round 0 and two to four in round 1.
            for (int c = 0; c < 1 + (m + f) % 3 + round; ++c)
            {
                // The round shifts the kinds by one: channel c of round 1 has the type that
                // channel c + 1 has in round 0.
                const int kind = (m + c + round) % 6;
                // The first channel of every fourth message takes a name that the project already
                // uses, and the second channel of messages 5, 14, 23 and so on has no name. In
                // both cases the import has to find one.
                const std::string name = c == 0 && m % 4 == 0   ? "rpm"
                                         : m % 9 == 5 && c == 1 ? ""
                                                                : "c" + std::to_string(m) + "_" + std::to_string(c);
                // Offsets stay between 0 and 3, so even a four-byte type ends at byte 6 or before.
                // Only a u8 channel after the first gets a bit field, bits 3 to 6 of its byte.
                // Every fifth message adds a scale of 3 / 7 / 100, which has no exact binary form,
                // so rounding shows in the digests too.
                mobs += "<channel" + (name.empty() ? std::string{} : " id=\"" + name + "\"") + " type=\"" +
                        types[kind] + "\" byteOffset=\"" + std::to_string((c * 2 + round) % 4) + "\"" +
                        (kind == 0 && c > 0 ? " bitPosition=\"3\" bitCount=\"4\"" : "") +
                        (m % 5 == 1 ? " multiplier=\"3\" divider=\"7\" offset=\"-40\" decimalPlaces=\"2\" unit=\"C\""
                                    : "") +
                        "/>";
            }
            mobs += "</frame>";
        }
        mobs += "</mob>";
    }
    return canx(mobs);
}

// Multiplexed messages on identifiers that the first import gave, and a new one.
const std::string pagedMessages = "BO_ 259 Shared: 8 ECU\n"
                                  " SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                  " SG_ PageA m0 : 8|16@1+ (0.5,-10) [0|0] \"\" X\n"
                                  " SG_ PageB m1 : 8|16@1+ (1,0) [0|0] \"\" X\n"
                                  " SG_ PageC m7 : 24|8@1- (1,0) [0|0] \"\" X\n"
                                  "BO_ 262 Other: 8 ECU\n"
                                  " SG_ Mode M : 56|8@1+ (1,0) [0|0] \"\" X\n"
                                  " SG_ Low m2 : 0|16@1+ (1,0) [0|0] \"\" X\n"
                                  " SG_ Always : 16|8@1+ (1,0) [0|0] \"\" X\n"
                                  "BO_ 2047 Fresh: 8 ECU\n"
                                  " SG_ Sel M : 0|4@1+ (1,0) [0|0] \"\" X\n"
                                  " SG_ One m1 : 8|8@1+ (1,0) [0|0] \"\" X\n";
}

// The bytes that a large import of merged, renamed and compound frames leaves in the image, and those it sends, are
// the ones that this program has always made of these files.
TEST_F(CanxImport, ManyMergedFramesGiveTheKnownImageAndSendTheKnownBytes)
{
    const eRecordingLink link;
    ASSERT_TRUE(addReceiveFrame("m", {{"rpm"}}));
    ASSERT_TRUE(addReceiveFrame("mux", {{"sel"}, {"pageA"}, {"pageB"}}));
    ASSERT_TRUE(addReceiveFrame("tail", {{"t"}}));
    const eBytes start = image();
    const int steps = theUndoHistory->position();

    // The imports are held as functions, so building the table runs none of them. The loop runs
    // them in order, and each expects the state that the one before it left.
    struct eStep
    {
        const char* what;
        std::function<bool()> run;
        int frameCount;
        const char* image;   // The uberBuffer.
        const char* working; // The whole working image.
        const char* sent;    // The items of every packet.
    };
    // Three project frames, 54 messages away from identifier 0 and a second frame for 18 of them
    // make 75. The wide messages at 0 add identifier 1, which gives 76, and round 1 finds all of
    // its frames there. Of the multiplexed messages, 259 is 0x103 and 262 is 0x106, both present,
    // so only 2047 is new: 77.
    const eStep imports[] = {
        {"many new frames", [&] { return import(manyMessages(0)).applied; }, 76, "14ebddaba4dcf54e", "fa8c4e7beebf5efa",
         "8fd53eb01caa7751"},
        {"the same frames with more channels", [&] { return import(manyMessages(1)).applied; }, 76, "f2d0f59ebe877f69",
         "fa15b386b2e7783b", "1d1ea0dfef6dbbb2"},
        {"compound frames", [&] { return importDbcText(pagedMessages); }, 77, "f9f72f73b26e0557", "afff48af6950f69a",
         "d73062b260899400"},
    };
    for (const eStep& step : imports)
    {
        SCOPED_TRACE(step.what);
        // The link keeps every packet since the test began, so each step hashes only those added
        // after this point.
        const size_t sentBefore = link.packets.size();
        ASSERT_TRUE(step.run());
        eBytes sent;
        for (size_t p = sentBefore; p < link.packets.size(); ++p)
            sent.insert(sent.end(), link.packets[p].begin(), link.packets[p].end());
        EXPECT_EQ(frames.count(), step.frameCount);
        EXPECT_EQ(digest(image()), step.image);
        EXPECT_EQ(digest(theMemoryMap->workingImage.bytes), step.working);
        EXPECT_EQ(digest(sent), step.sent);
    }
    // Goes back by position, so it does not matter how many steps each import recorded.
    while (theUndoHistory->position() > steps)
        theUndoHistory->undo();
    EXPECT_EQ(image(), start);
}

namespace
{
// Imports with a unit connected, so that a test can compare what the unit holds with the image as
// well.
class CanxImportOnTheUnit : public eConnectedTest
{
protected:
    eImportOutcome importAll(const std::string& text)
    {
        return loadCanxFile(
            writeFile("unit.canx", text),
            [](eCanxChoice& choice) {
                for (size_t i = 0; i < choice.import.inputs().size(); ++i)
                    choice.import.setChecked(i, true);
                return true;
            },
            nullptr);
    }
};
}

// A large import goes out in several packets; a refused one sends nothing.
TEST_F(CanxImportOnTheUnit, TheUnitHoldsWhatWasImportedAndNothingOfARefusedImport)
{
    std::string mobs;
    // The digits 100, 108, 116 and so on are read as hexadecimal and lie at least 8 apart, so the
    // four frames of one message do not reach the next: 20 * 4 = 80 different frames.
    for (int m = 0; m < 20; ++m)
    {
        mobs += "<mob id=\"m" + std::to_string(m) + "\" canbusID=\"" + std::to_string(100 + m * 8) + "\">";
        for (int f = 0; f < 4; ++f)
            mobs += "<frame offset=\"" + std::to_string(f) + "\">" +
                    channels(1, "a" + std::to_string(m) + "_" + std::to_string(f) + "_", "type=\"u8\"") +
                    channels(1, "b" + std::to_string(m) + "_" + std::to_string(f) + "_", "type=\"u16-le\"") +
                    "</frame>";
        mobs += "</mob>";
    }
    // The growth of the image stands for the amount of new data, which has to be more than one
    // packet can carry.
    const size_t imageBefore = theUberBuffer->image().size();
    const eImportOutcome outcome = importAll(canx(mobs));
    // When the outcome holds no message, the last one that the prompter got tells why the import
    // failed.
    ASSERT_TRUE(outcome.applied) << (outcome.messages.empty() ? prompter.messages.back() : outcome.messages[0]);
    EXPECT_TRUE(outcome.messages.empty());
    EXPECT_EQ(theAdapterRegistry->receiveFrames().count(), 80);
    EXPECT_GT(theUberBuffer->image().size() - imageBefore, ePacketBuilder::dataCapacity) << "More than one packet.";
    EXPECT_TRUE(deviceHoldsImage());

    // Channels added to frames in the middle, and frames after them.
    std::string more;
    // Eight messages, numbers 0 to 21 in steps of three. The first seven meet existing identifiers
    // and only add a channel; number 21, at 100 + 21 * 8 = 268, is new and makes 81 frames.
    for (int m = 0; m < 24; m += 3)
        more += "<mob id=\"n" + std::to_string(m) + "\" canbusID=\"" + std::to_string(100 + m * 8) + "\"><frame>" +
                channels(1, "c" + std::to_string(m) + "_", "type=\"s16-le\"") + "</frame></mob>";
    const eImportOutcome merged = importAll(canx(more));
    ASSERT_TRUE(merged.applied) << (merged.messages.empty() ? prompter.messages.back() : merged.messages[0]);
    EXPECT_EQ(theAdapterRegistry->receiveFrames().count(), 81);
    EXPECT_TRUE(deviceHoldsImage());

    const eBytes before(theUberBuffer->image().begin(), theUberBuffer->image().end());
    // One channel more than the 255 that a frame may have.
    EXPECT_FALSE(
        importAll(canx("<mob id=\"wide\" canbusID=\"7F0\"><frame>" + channels(256, "w") + "</frame></mob>")).applied);
    EXPECT_EQ(eBytes(theUberBuffer->image().begin(), theUberBuffer->image().end()), before);
    // An import that sent a part before it was refused would leave the unit different from the
    // unchanged image, so comparing the image alone is not enough.
    EXPECT_TRUE(deviceHoldsImage());
}
