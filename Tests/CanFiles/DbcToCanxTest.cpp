/*
 * Converts DBC text to CANX and compares the result with exact expected strings. Grouping and
 * tracing are tested in memory: loadDbcText fills an eDbcConverter, buildCanxDocument converts it
 * with a unit map and a counter object, and canxToXml gives the tree that the fixture's helpers
 * flatten to text. The other tests run eDbcConverter::convertFile on a file in the temporary
 * folder: it looks for a .unitmap of the same base name, writes the .canx beside it and returns
 * its messages as a list. Tests index that list, so its order is part of what they check.
 */
#include "Model/CanFiles/DbcToCanx.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Support/ModelTest.h"

namespace
{
class DbcToCanx : public eModelTest
{
protected:
    // "id canbusID width ext | offset:frame ..." for each mob.
    static std::vector<std::string> mobs(const wxXmlDocument& document)
    {
        std::vector<std::string> result;
        for (const wxXmlNode* mob : xmlChildren(document.GetRoot(), "mob"))
        {
            wxString text = getXmlAttr(mob, "id") + " " + getXmlAttr(mob, "canbusID") + " " + getXmlAttr(mob, "width") +
                            " " + getXmlAttr(mob, "ext") + " |";
            for (const wxXmlNode* frame : xmlChildren(mob, "frame"))
                text += " " + getXmlAttr(frame, "offset") + ":" + getXmlAttr(frame, "id");
            result.push_back(text.utf8_string());
        }
        return result;
    }

    // Joins the attributes as name=value in document order, so a comparison also pins their order
    // and shows an attribute that was left out. Values are not quoted; the separator goes in front
    // of an entry once there is text, which leaves no trailing space.
    static std::string attributes(const wxXmlNode* node)
    {
        std::string text;
        for (const wxXmlAttribute* attribute = node->GetAttributes(); attribute; attribute = attribute->GetNext())
            text += (text.empty() ? "" : " ") + attribute->GetName().utf8_string() + "=" +
                    attribute->GetValue().utf8_string();
        return text;
    }
};

// Messages share a mob when their identifiers are equal above the low three bits, not when the
// numbers are neighbours: 263 (0x107) and 264 (0x108) stay apart, while 512, 513, 515 and 516
// (0x200 to 0x204) join. The mob takes the name and identifier of its lowest message. Its width is
// a power of two that covers the highest offset: offset 4 needs five places, so the width is 8. A
// lone message keeps its full identifier with width 1, as 0x107 does.
TEST_F(DbcToCanx, GroupsMessagesWhoseIdentifiersDifferInTheLowThreeBits)
{
    eDbcConverter dbc;
    const std::string_view text = "BO_ 1024 A0: 8 X\nBO_ 1025 A1: 8 X\nBO_ 1026 A2: 8 X\nBO_ 1027 A3: 8 X\n"
                                  "BO_ 515 B3: 8 X\nBO_ 516 B4: 8 X\nBO_ 263 C7: 8 X\nBO_ 264 D8: 8 X\n"
                                  "BO_ 512 E0: 8 X\nBO_ 513 E1: 8 X\nBO_ 2047 F: 8 X\nBO_ 100 G: 8 X\n"
                                  "BO_ 2147483748 H: 8 X\nBO_ 1536 I: 8 X\nBO_ 1536 J: 8 X\n";
    dbc.loadDbcText({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    eUnitMap unitMap;
    eDbcToCanx counts;
    const std::unique_ptr<wxXmlDocument> document = canxToXml(buildCanxDocument(dbc, unitMap, counts));
    EXPECT_THAT(mobs(*document),
                testing::ElementsAre("G 0x064 1 0 | 0:G", "C7 0x107 1 0 | 0:C7", "D8 0x108 1 0 | 0:D8",
                                     "E0 0x200 8 0 | 0:E0 1:E1 3:B3 4:B4", "A0 0x400 4 0 | 0:A0 1:A1 2:A2 3:A3",
                                     "I 0x600 1 0 | 0:I 0:J", "F 0x7FF 1 0 | 0:F", "H 0x00000064 1 1 | 0:H"));
    EXPECT_EQ(counts.frames, 15);
    EXPECT_EQ(counts.mobs, 8);
    EXPECT_EQ(counts.signals, 0);
}

TEST_F(DbcToCanx, WritesChannelsThatCarryUnitScaleAndOffset)
{
    // The signals cover one case apiece: an offset, a signed 12-bit value with a unit rule, a
    // field that starts inside a byte, a big-endian value with an unknown unit, a multiplexor, and
    // a signal too wide for a channel. The last two must appear in the messages and be absent from
    // the written channels.
    const wxString dbcPath = writeFile("car.dbc", "BO_ 256 Engine: 8 ECU\n"
                                                  " SG_ Coolant : 0|8@1+ (1,-40) [0|0] \"degC\" X\n"
                                                  " SG_ Battery : 8|12@1- (1,0) [0|0] \"mV\" X\n"
                                                  " SG_ Odometer : 20|24@1+ (0.1,0) [0|0] \"km\" X\n"
                                                  " SG_ Boost : 55|16@0+ (0.01,0) [0|0] \"furlong\" X\n"
                                                  " SG_ Mode M : 44|4@1+ (1,0) [0|0] \"\" X\n"
                                                  " SG_ Huge : 0|64@1+ (1,0) [0|0] \"\" X\n");
    writeFile("car.unitmap", "<UnitMap><unit from=\"degC\" to=\"&#xB0;C\" caseSensitive=\"1\" scale=\"1\" "
                             "offset=\"0\"/><unit from=\"mV\" to=\"V\" scale=\"0.001\"/></UnitMap>");
    const std::vector<wxString> texts = eDbcConverter::convertFile(dbcPath);
    // Two texts mean that the unit map was found and loaded. What was left out comes first and the
    // unit report last.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Signal 'Huge' of message 'Engine' was left out: it has 64 bits, a channel at most 32.\n"
                        "Message 'Engine' is multiplexed, which a CANX file cannot describe: its multiplexor was left "
                        "out. Import the DBC file itself to receive them.");
    EXPECT_EQ(texts[1], "Following units were not converted (using 'user'):\nfurlong");

    const std::unique_ptr<wxXmlDocument> document = loadXmlFile(tempPath("car.canx"));
    ASSERT_TRUE(document);
    const wxXmlNode* mob = findXmlChild(document->GetRoot(), "mob");
    EXPECT_EQ(attributes(mob), "id=Engine canbusID=0x100 width=1 ext=0");
    EXPECT_EQ(attributes(findXmlChild(mob, "frame")), "offset=0 id=Engine");
    std::vector<std::string> written;
    for (const wxXmlNode* channel : xmlChildren(findXmlChild(mob, "frame")))
        written.push_back(attributes(channel));
    // Channels are sorted by name, not in DBC order. Battery gets its three decimal places from
    // the rule's scale: 1 * 0.001. Boost starts at bit 55, the top bit of byte 6 (6 * 8 + 7), so
    // it fills bytes 6 and 7 and needs no bitCount. Odometer starts inside byte 2, and its
    // bitPosition 20 counts from the start of the message, without a byteOffset. The literal is
    // split before "C" because C is a hexadecimal digit and would be read as part of the \xB0
    // escape.
    EXPECT_THAT(written,
                testing::ElementsAre("id=Battery type=s16-le byteOffset=1 bitCount=12 bitPosition=0 "
                                     "decimalPlaces=3 multiplier=1 divider=1 unit=V",
                                     "id=Boost type=u16-be byteOffset=6 decimalPlaces=2 multiplier=1 divider=1",
                                     "id=Coolant type=u8 byteOffset=0 multiplier=1 divider=1 offset=-40 "
                                     "unit=\xC2\xB0"
                                     "C",
                                     "id=Odometer type=u64-le bitCount=24 bitPosition=20 decimalPlaces=1 "
                                     "multiplier=1 divider=1 unit=km"));
}

TEST_F(DbcToCanx, ReportsWhatItCannotReadOrWrite)
{
    EXPECT_THAT(eDbcConverter::convertFile(tempPath("none.dbc")),
                testing::ElementsAre("Failed to open file '" + tempPath("none.dbc") + "'"));
    // No unit map beside the file: its loader's message, then the conversion goes on without rules.
    const wxString dbcPath = writeFile("plain.dbc", "BO_ 1 A: 8 X\n");
    EXPECT_THAT(eDbcConverter::convertFile(dbcPath),
                testing::ElementsAre("Could not load unit mapping file '" + tempPath("plain.unitmap") + "'.", "OK"));
    EXPECT_FALSE(readFile(tempPath("plain.canx")).empty());
}

// What the file cannot hold as the DBC file says it is named: multiplexed messages, offsets finer than the third
// decimal place, and left out: an offset beyond 32 bits. A long list gives its first lines and how many more there are.
TEST_F(DbcToCanx, NamesMultiplexedMessagesAndOffsetsThatChangeInOneShortList)
{
    // Always is a plain signal of the multiplexed message, so the count of multiplexed signals
    // left out is 2, for PageA and PageB. Temp's offset -40.5 fits in three decimal places and
    // must cause no line. Far's 2147483648 is 2^31, one more than a signed 32-bit integer can
    // hold.
    std::string text = "BO_ 256 Pages: 8 ECU\n"
                       " SG_ Sel M : 0|8@1+ (1,0) [0|0] \"\" X\n"
                       " SG_ PageA m0 : 8|16@1+ (0.5,-10) [0|0] \"\" X\n"
                       " SG_ PageB m1 : 8|16@1+ (1,0) [0|0] \"\" X\n"
                       " SG_ Always : 56|8@1+ (1,0) [0|0] \"\" X\n"
                       "BO_ 257 Fine: 8 ECU\n"
                       " SG_ Current : 0|16@1- (0.000512,-0.001024) [0|0] \"\" X\n"
                       " SG_ Temp : 16|8@1+ (0.5,-40.5) [0|0] \"\" X\n"
                       " SG_ Far : 24|8@1+ (1,2147483648) [0|0] \"\" X\n";
    const wxString dbcPath = writeFile("fine.dbc", text);
    std::vector<wxString> texts = eDbcConverter::convertFile(dbcPath);
    ASSERT_EQ(texts.size(), 3u) << "The unit map's failure, what was left out, the report.";
    EXPECT_EQ(texts[1], "Message 'Pages' is multiplexed, which a CANX file cannot describe: its multiplexor and 2 "
                        "multiplexed signals were left out. Import the DBC file itself to receive them.\n"
                        "Signal 'Current' of message 'Fine': its offset -0.001024 was written as -0.001, the nearest "
                        "that a CANX file holds.\n"
                        "Signal 'Far' of message 'Fine' was left out: its offset 2147483648 is beyond what a CANX "
                        "file holds.");
    EXPECT_THAT(readFile(tempPath("fine.canx")), testing::Not(testing::HasSubstr("Far")));

    // 52 signals whose offset changes: 15 lines and the rest counted.
    text = "BO_ 258 Many: 8 ECU\n";
    // The signals take one bit each, from bit 0 to bit 51, so they fit in the eight bytes. Their
    // offset 0.0001 rounds to 0 at three decimals, which gives 52 lines to shorten: 15 are kept
    // and 52 - 15 = 37 are counted in the sixteenth.
    for (int i = 0; i < 52; ++i)
        text += " SG_ S" + std::to_string(i) + " : " + std::to_string(i) + "|1@1+ (1,0.0001) [0|0] \"\" X\n";
    texts = eDbcConverter::convertFile(writeFile("many.dbc", text));
    ASSERT_EQ(texts.size(), 3u);
    // The escape character 0 turns off wxSplit's backslash handling, so the text is cut at line
    // breaks alone.
    const wxArrayString lines = wxSplit(texts[1], '\n', 0);
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "Signal 'S0' of message 'Many': its offset 0.0001 was written as 0, the nearest that a CANX "
                        "file holds.");
    EXPECT_EQ(lines[15], "... and 37 more.");
}
} // namespace

// The developer trace marks a signal wider than 16 bits, which the file keeps whole as a 32-bit type.
TEST_F(DbcToCanx, TracesSignalsWiderThanSixteenBits)
{
    eDbcConverter dbc;
    const std::string_view text = "BO_ 256 Engine: 8 ECU\n"
                                  " SG_ Odometer : 0|24@1+ (1,0) [0|0] \"\" X\n"
                                  " SG_ Speed : 32|16@1+ (1,0) [0|0] \"\" X\n";
    // Loaded before the trace file is opened, so the names searched for below come from the
    // conversion, which runs between the two openTraceFile calls.
    dbc.loadDbcText({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    const wxString tracePath = tempPath("convert.trace");
    openTraceFile(tracePath);
    eUnitMap unitMap;
    eDbcToCanx counts;
    const std::unique_ptr<wxXmlDocument> document = canxToXml(buildCanxDocument(dbc, unitMap, counts));
    openTraceFile();
    const std::string trace = readFile(tracePath);
    // Cuts the trace from the first mention of a signal to the next "byteOffset", which keeps one
    // signal's warning from being taken for another's. A name that is not found gives an empty
    // string. Without a later "byteOffset", substr stops at the end of the trace.
    const auto lineOf = [&](std::string_view name) {
        const size_t at = trace.find(name);
        return at == std::string::npos ? std::string{} : trace.substr(at, trace.find("byteOffset", at) - at);
    };
    EXPECT_THAT(lineOf("Odometer"), testing::EndsWith(": WARNING: bitCount > 16\n"));
    EXPECT_THAT(lineOf("Speed"), testing::Not(testing::HasSubstr("WARNING")));
    EXPECT_EQ(counts.signals, 2) << "the wide signal is still written";
}
