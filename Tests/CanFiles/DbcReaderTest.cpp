/*
 * Feeds small DBC texts to eDbcConverter and checks the messages and signals it builds and the
 * reports it collects in leftOut. Most tests go through read(), which parses bytes in memory; one
 * loads real files, and one drives parseDbcNumber directly. Loaded messages stand in order of
 * identifier and signals in the natural order of their names, so the indexes in the checks follow
 * that order and not the order of the lines in the text. Several inputs sit just inside or just
 * outside a limit, so changing a number in them can change which rule a test exercises.
 */
#include "Model/CanFiles/DbcReader.h"
#include "Common/Text.h"
#include "Support/Test.h"

#include <random>

namespace
{
// Holds no data of its own: read() hands each caller a new converter, so messages and reports from
// one text can't reach the checks of another.
class DbcReader : public eTest
{
protected:
    // Passes the bytes on unchanged, without any conversion of the text, so literals can hold code
    // page bytes such as \xB0. The result of loading is not checked here; callers judge by
    // messages and leftOut.
    eDbcConverter read(std::string_view text)
    {
        eDbcConverter dbc;
        dbc.loadDbcText({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
        return dbc;
    }

    // The reference points into dbc, so with a temporary converter it may be used only within the
    // same full expression. The checks are EXPECT because ASSERT needs a function returning void;
    // with a wrong count they continue, and at() then throws on a missing element instead of
    // reading past the end.
    static const eDbcSignal& only(const eDbcConverter& dbc)
    {
        EXPECT_EQ(dbc.messages.size(), 1u);
        EXPECT_EQ(dbc.messages.at(0).signals.size(), 1u);
        return dbc.messages.at(0).signals.at(0);
    }
};

TEST_F(DbcReader, ReadsTheFieldsOfMessageAndSignalLines)
{
    // The literal is split after \xB0 because a hex escape takes every hex digit that follows, and
    // the C of the unit is one. The identifier 2147483748 is 0x80000064: bit 31 marks an extended
    // frame and 0x64 remains. BO_TX_BU_ shares its first letters with BO_ but must not open a
    // message, and the lower-case bo_ must.
    const eDbcConverter dbc = read("VERSION \"\"\n"
                                   "bo_ 2147483748 Engine: 8 ECU\n"
                                   " SG_ Temp : 7|16@0+ (0.1,-40) [-40|6513.5] \"\xB0"
                                   "C\" Vector__XXX\n"
                                   " SG_ Mode M : 0|8@1- (1,0) [0|0] \"\" X\n"
                                   " SG_ Page m12 : 8|4@1+ (2,0) [0|0] \"\" X\n"
                                   "BO_TX_BU_ 100 : A,B;\n"
                                   "SG_MUL_VAL_ 100 Page Mode 1-1;\n");
    ASSERT_EQ(dbc.messages.size(), 1u);
    const eDbcMessage& message = dbc.messages[0];
    EXPECT_EQ(message.id, 0x64u | dbcExtendedFlag);
    EXPECT_EQ(message.dlc, 8);
    EXPECT_EQ(message.name, "Engine");
    ASSERT_EQ(message.signals.size(), 3u);
    // The text gives Temp, Mode, Page; sorting by name makes that Mode, Page, Temp.
    const eDbcSignal& mode = message.signals[0];
    EXPECT_EQ(mode.name(), "Mode");
    EXPECT_EQ(mode.muxRole, dbcMultiplexor);
    EXPECT_TRUE(mode.isSigned);
    EXPECT_FALSE(mode.isMotorola);
    const eDbcSignal& page = message.signals[1];
    EXPECT_EQ(page.muxRole, dbcMultiplexed);
    // The SG_MUL_VAL_ line names identifier 100 without the extended bit, so it does not concern
    // this message: Page keeps the 12 from its m12, and nothing is reported.
    EXPECT_EQ(page.muxValue, 12);
    EXPECT_EQ(page.startBit, 8);
    EXPECT_EQ(page.bitCount, 4);
    const eDbcSignal& temp = message.signals[2];
    EXPECT_TRUE(temp.isMotorola);
    // A Motorola signal is given in the file by its highest bit but stored by its lowest, counted
    // from the end of the frame. Here 7|16 fills bytes 0 and 1; with byte 7 holding bits 0 to 7,
    // byte 1 holds bits 48 to 55, so the lowest bit is 48.
    EXPECT_EQ(temp.startBit, 48);
    EXPECT_EQ(temp.bitCount, 16);
    EXPECT_DOUBLE_EQ(temp.factor, 0.1);
    EXPECT_DOUBLE_EQ(temp.offset, -40);
    EXPECT_DOUBLE_EQ(temp.minimum, -40);
    EXPECT_DOUBLE_EQ(temp.maximum, 6513.5);
    EXPECT_EQ(temp.unit(), wxString::FromUTF8("\xC2\xB0"
                                              "C"));
    EXPECT_TRUE(dbc.leftOut.empty());
}

TEST_F(DbcReader, ReadsNumbersWholeAndSkipsWhiteSpace)
{
    // Exponents, a "+", two blanks where one is usual, tabs, CR LF, and a number that has no digits.
    const eDbcConverter dbc = read("BO_  291   Body :\t 6  ECU\r\n"
                                   "SG_  Level  :  0 | 12 @ 1 + ( 1E-3 , +2.5e1 ) [ -1.5E+2 | 3 ] \"V\"\r\n"
                                   "SG_ Bare : 12|4@1+ (.5,-.) [|] \"\"\r\n");
    ASSERT_EQ(dbc.messages.size(), 1u);
    EXPECT_EQ(dbc.messages[0].id, 291u);
    EXPECT_EQ(dbc.messages[0].name, "Body");
    EXPECT_EQ(dbc.messages[0].dlc, 6);
    ASSERT_EQ(dbc.messages[0].signals.size(), 2u);
    const eDbcSignal& bare = dbc.messages[0].signals[0];
    EXPECT_DOUBLE_EQ(bare.factor, 0.5);
    // The "-." has a sign and a point but no digit, which counts as 0. The empty range [|] and the
    // missing receiver must not cost the signal either.
    EXPECT_EQ(bare.offset, 0);
    const eDbcSignal& level = dbc.messages[0].signals[1];
    EXPECT_EQ(level.name(), "Level");
    EXPECT_EQ(level.startBit, 0);
    EXPECT_EQ(level.bitCount, 12);
    EXPECT_DOUBLE_EQ(level.factor, 0.001);
    EXPECT_DOUBLE_EQ(level.offset, 25);
    EXPECT_DOUBLE_EQ(level.minimum, -150);
    EXPECT_DOUBLE_EQ(level.maximum, 3);
    EXPECT_EQ(level.unit(), "V");
}

TEST_F(DbcReader, StopsAtTheEndOfShortAndUnfinishedLines)
{
    for (const std::string_view line : {"SG_ A", "SG_ A :", "SG_ A : 3|", "SG_ A : 3|4@", "SG_ A : 3|4@1+ (2,",
                                        "SG_ A : 3|4@1+ (2,1) [0|1] \"unclosed"})
    {
        // No line feed is added, so the text ends exactly where the line breaks off, and a parser
        // that reads on would leave the buffer. The joined string is a temporary that lives until
        // read() returns.
        const eDbcConverter dbc = read(std::string{"BO_ 1 M: 8 X\n"} + std::string{line});
        SCOPED_TRACE(std::string{line});
        ASSERT_EQ(dbc.messages.size(), 1u);
        // A signal without a length is left out; one with its bits is kept with what the line gave.
        if (dbc.messages[0].signals.empty())
            EXPECT_EQ(dbc.leftOut.size(), 1u);
        else
            EXPECT_EQ(dbc.messages[0].signals[0].startBit, 3);
    }
    // A unit without a closing quote runs to the end of the text. The converter is a temporary,
    // which is enough because the comparison belongs to the same full expression.
    EXPECT_EQ(only(read("BO_ 1 M: 8 X\nSG_ A : 3|4@1+ (2,1) [0|1] \"unclosed")).unit(), "unclosed");
}

TEST_F(DbcReader, ReadsLinesOfAnyLengthAndCutsLongNamesAndUnitsSayingSo)
{
    const std::string longName(3000, 'N');
    const std::string longSignal = "Speed" + std::string(300, 'S');
    // The 5000 characters of receivers come before a further signal, which shows that a long line
    // is read to its end and its tail is not taken for a new line. The unit of 256 characters is
    // just one over the limit of 255.
    const eDbcConverter dbc =
        read("BO_ 1 " + longName + ": 8 X\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" " + std::string(5000, 'R') + "\nSG_ " +
             longSignal + " : 8|8@1+ (1,0) [0|0] \"" + std::string(256, 'u') + "\" X\n");
    ASSERT_EQ(dbc.messages.size(), 1u);
    const std::string cutName(255, 'N');
    EXPECT_EQ(dbc.messages[0].name, cutName);
    ASSERT_EQ(dbc.messages[0].signals.size(), 2u);
    EXPECT_EQ(dbc.messages[0].signals[1].name(), longSignal.substr(0, 255));
    EXPECT_EQ(dbc.messages[0].signals[1].unit(), std::string(255, 'u'));
    // Reports quote at most 32 characters of the name that was cut, so "Speed" is followed by 27
    // of its S. The message named as the place of a signal appears with its whole stored name of
    // 255 characters.
    EXPECT_THAT(dbc.leftOut,
                testing::ElementsAre("The name of message '" + std::string(32, 'N') +
                                         "...' has 3000 characters: it was cut to its "
                                         "first 255.",
                                     "The name of signal 'Speed" + std::string(27, 'S') + "...' of message '" +
                                         cutName + "' has 305 characters: it was cut to its first 255.",
                                     "The unit of signal 'Speed" + std::string(27, 'S') + "...' of message '" +
                                         cutName + "' has 256 characters: it was cut to its first 255."));
}

TEST_F(DbcReader, LeavesOutAndReportsWhatNoFrameCanCarry)
{
    // Each rejected line breaks one limit. 3758096384 is 0xE0000000, which has bits set above the
    // 29 of an extended identifier, and 5000000000 does not fit in 32 bits. PastEnd would need
    // bits 60 to 67. Wraps starts at 300, which cut to 8 bits would be 44 and seem to fit.
    // MotorolaLow starts at the lowest bit of byte 7 and would go on into a byte 8.
    const eDbcConverter dbc = read("BO_ 2048 TooHigh: 8 X\n"
                                   " SG_ Lost : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                   "BO_ 3758096384 BadExtended: 8 X\n"
                                   "BO_ 5000000000 Huge: 8 X\n"
                                   "BO_ 2047 Last: 8 X\n"
                                   " SG_ Empty : 0|0@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ PastEnd : 60|8@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ Wraps : 300|8@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ MotorolaLow : 56|16@0+ (1,0) [0|0] \"\" X\n"
                                   " SG_ Whole : 0|64@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ MotorolaWhole : 7|64@0+ (1,0) [0|0] \"\" X\n");
    ASSERT_EQ(dbc.messages.size(), 1u);
    EXPECT_EQ(dbc.messages[0].id, 0x7FFu);
    ASSERT_EQ(dbc.messages[0].signals.size(), 2u);
    EXPECT_EQ(dbc.messages[0].signals[0].name(), "MotorolaWhole");
    EXPECT_EQ(dbc.messages[0].signals[0].startBit, 0);
    EXPECT_EQ(dbc.messages[0].signals[1].name(), "Whole");
    // Three messages and four signals. Lost went with its message TooHigh: it gets no report of
    // its own and must not end up in another message.
    ASSERT_EQ(dbc.leftOut.size(), 7u);
    EXPECT_EQ(dbc.leftOut[0], "Message 'TooHigh' was left out: its identifier 0x800 is beyond 0x7FF.");
    // Reports keep the order of the text, so the three messages come first and Empty, the first
    // bad signal, has index 3.
    EXPECT_EQ(dbc.leftOut[3],
              "Signal 'Empty' of message 'Last' was left out: 0 bits from bit 0 do not lie inside the 8 data bytes.");
    EXPECT_THAT(dbc.leftOut[6], testing::HasSubstr("'MotorolaLow'"));
}

TEST_F(DbcReader, SortsAndDropsThePseudoMessage)
{
    // The first identifier is 0xC0000000, and Orphan is dropped along with its message.
    eDbcConverter dbc = read("BO_ 3221225472 VECTOR__INDEPENDENT_SIG_MSG: 0 Vector__XXX\n"
                             " SG_ Orphan : 0|8@1+ (1,0) [0|0] \"\" X\n"
                             "BO_ 2147483649 Ext: 8 X\n"
                             "BO_ 512 B: 8 X\n"
                             " SG_ Sig10 : 0|1@1+ (1,0) [0|0] \"\" X\n"
                             " SG_ sig2 : 1|1@1+ (1,0) [0|0] \"\" X\n"
                             " SG_ Sig1 : 2|1@1+ (1,0) [0|0] \"\" X\n"
                             "BO_ 16 A: 8 X\n");
    ASSERT_EQ(dbc.messages.size(), 3u);
    EXPECT_EQ(dbc.messages[0].name, "A");
    EXPECT_EQ(dbc.messages[1].name, "B");
    // The extended message comes last although its number 1 is the smallest, because the extended
    // flag counts in the order.
    EXPECT_EQ(dbc.messages[2].id, 1u | dbcExtendedFlag);
    std::vector<wxString> names;
    for (const eDbcSignal& signal : dbc.messages[1].signals)
        names.push_back(signal.name());
    // Case is ignored and digit runs compare as numbers: 1, 2, 10. A plain byte order would put
    // Sig10 before sig2.
    EXPECT_THAT(names, testing::ElementsAre("Sig1", "sig2", "Sig10"));

    // The pseudo message is known by its name and identifier together.
    EXPECT_EQ(read("BO_ 3221225472 Other: 0 X\nBO_ 5 VECTOR__INDEPENDENT_SIG_MSG: 0 X\n").messages.size(), 1u);
}

TEST_F(DbcReader, SortsSignalsInTheNaturalOrderOfTheirNames)
{
    // Names of letters of both cases, digit runs with leading zeros, punctuation beside the digits, and letters of
    // the code page's upper half, in a random order.
    constexpr std::string_view pieces[] = {"a", "B",  "b",   "_",   "-",    ";",    "0",    "00", "1", "01",
                                           "9", "10", "007", "123", "\xC4", "\xE4", "\x80", "Z",  "~"};
    // The seed is fixed so that a failure can be repeated. The standard leaves the algorithm of
    // uniform_int_distribution open, so another library may draw other names; the test therefore
    // checks the order and no fixed list.
    std::mt19937 random{20};
    std::string text = "BO_ 1 M: 8 X\n";
    for (int s = 0; s < 300; ++s)
    {
        std::string name;
        for (int p = std::uniform_int_distribution{1, 5}(random); p > 0; --p)
            name += pieces[std::uniform_int_distribution<size_t>{0, std::size(pieces) - 1}(random)];
        text += " SG_ " + name + " : 0|1@1+ (1,0) [0|0] \"\" X\n";
    }
    const eDbcConverter dbc = read(text);
    const std::vector<eDbcSignal>& signals = dbc.messages.at(0).signals;
    // All signals share bit 0, and short names are likely to repeat, yet none may be dropped for
    // overlapping or for having a name twice.
    ASSERT_EQ(signals.size(), 300u);
    // Neighbours may compare as equal, since names can repeat, hence "not greater" and not "less".
    for (size_t i = 1; i < signals.size(); ++i)
        EXPECT_LE(naturalCompareNoCase(signals[i - 1].name(), signals[i].name()), 0)
            << signals[i - 1].name() << " before " << signals[i].name();
}

TEST_F(DbcReader, ReadsNamesAsWindows1252AndUnitsAsLatin1)
{
    // 0x80 is the euro sign in Windows-1252 and a control character in ISO 8859-1; 0x81 is no character at all.
    const eDbcConverter dbc = read("BO_ 1 M: 8 X\nSG_ T\xE4mp\x80\x81x : 0|8@1+ (1,0) [0|0] \"\xB5s\x80\" X\n");
    const eDbcSignal& signal = only(dbc);
    // EF BF BD is U+FFFD, the replacement character, which takes the place of 0x81; the letters
    // after it are still read.
    EXPECT_EQ(signal.name(), wxString::FromUTF8("T\xC3\xA4mp\xE2\x82\xAC\xEF\xBF\xBDx"));
    // In the unit the byte 0x80 stays U+0080 and does not become the euro sign it gives in the
    // name.
    EXPECT_EQ(signal.unit(), wxString::FromUTF8("\xC2\xB5s\xC2\x80"));
}

TEST_F(DbcReader, AppendsASecondFileAndTellsWhenAFileCannotBeRead)
{
    const wxString path = writeFile("car.dbc", "BO_ 2 B: 8 X\nBO_ 1 A: 8 X\n");
    eDbcConverter dbc;
    ASSERT_TRUE(dbc.loadDbcFile(path));
    ASSERT_TRUE(dbc.loadDbcFile(path));
    // Loading adds to what is there, and the same file twice gives each message twice. The whole
    // list is then sorted again: identifiers 1, 1, 2, 2, where plain appending would leave 2 at
    // index 1.
    ASSERT_EQ(dbc.messages.size(), 4u);
    EXPECT_EQ(dbc.messages[1].id, 1u);
    EXPECT_EQ(dbc.messages[2].id, 2u);

    const wxString missing = tempPath("missing.dbc");
    EXPECT_FALSE(dbc.loadDbcFile(missing));
    EXPECT_EQ(dbc.failure, "Failed to open file '" + missing + "'");
    // A failed load keeps the messages loaded before it.
    EXPECT_EQ(dbc.messages.size(), 4u);
}

TEST_F(DbcReader, ParsesNumbersAtTheCursor)
{
    // The field rest is what must remain unread. An exponent without digits is not consumed, so
    // "1e" leaves "e"; a lone sign is consumed and gives 0; "x" gives 0 without moving the cursor.
    // A value too large for a double gives 0, not infinity, but its text is consumed. The last
    // number has more digits than a 64-bit integer can hold.
    const struct
    {
        std::string_view text;
        double value;
        std::string_view rest;
    } cases[] = {
        {"1E-3,", 0.001, ","},
        {"-40)", -40, ")"},
        {"1.0E+3 ", 1000, " "},
        {"-2.5e-2|", -0.025, "|"},
        {"12345e20", 1.2345e24, ""},
        {"3.25E-30]", 3.25e-30, "]"},
        {"+7", 7, ""},
        {"2.5.1", 2.5, ".1"},
        {"1e", 1, "e"},
        {"x", 0, "x"},
        {"-", 0, ""},
        {"1e999", 0, ""},
        {"0E-055]", 0, "]"},
        {"0.1000000000000000055511151231257827021181583404541015625,", 0.1, ","},
    };
    for (const auto& [text, value, rest] : cases)
    {
        // The parser moves the cursor it is given, so it works on a copy and text stays whole for
        // the failure message.
        std::string_view cursor = text;
        EXPECT_DOUBLE_EQ(parseDbcNumber(cursor), value) << text;
        EXPECT_EQ(cursor, rest) << text;
    }
}
} // namespace

// Value types and multiplexing are given after all signals. A page that names one value of the message's own
// multiplexor is plain multiplexing; a multiplexor that is itself a page, or a range of values, is not supported.
TEST_F(DbcReader, ValueTypesAndExtendedMultiplexingAreReadFromTheLinesAfterTheSignals)
{
    // Page has m1 and the range 1-1, which says the same, so Plain stays plain. In Nested, Sub is
    // both a page and a multiplexor, and Deep depends on it. Wide covers 3 to 5, more than one
    // value. The value type for message 999, which does not exist, is passed over without a
    // report.
    const eDbcConverter dbc = read("BO_ 256 Plain: 8 ECU\n"
                                   " SG_ Mode M : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ Page m1 : 8|8@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ Ratio : 32|32@1- (1,0) [0|0] \"\" X\n"
                                   "BO_ 257 Nested: 8 ECU\n"
                                   " SG_ Mode M : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ Sub m1M : 8|8@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ Deep m2 : 16|8@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ Always : 56|8@1+ (1,0) [0|0] \"\" X\n"
                                   "BO_ 258 Ranges: 8 ECU\n"
                                   " SG_ Mode M : 0|8@1+ (1,0) [0|0] \"\" X\n"
                                   " SG_ Wide m3 : 8|8@1+ (1,0) [0|0] \"\" X\n"
                                   "SIG_VALTYPE_ 256 Ratio : 1;\n"
                                   "SIG_VALTYPE_ 999 Ratio : 2;\n"
                                   "SG_MUL_VAL_ 256 Page Mode 1-1;\n"
                                   "SG_MUL_VAL_ 257 Deep Sub 2-2;\n"
                                   "SG_MUL_VAL_ 258 Wide Mode 3-5;\n");
    ASSERT_EQ(dbc.messages.size(), 3u);
    const auto names = [](const eDbcMessage& message) {
        std::vector<std::string> result;
        for (const eDbcSignal& signal : message.signals)
            result.push_back(signal.name().utf8_string());
        return result;
    };
    EXPECT_THAT(names(dbc.messages[0]), testing::ElementsAre("Mode", "Page", "Ratio"));
    EXPECT_FALSE(dbc.messages[0].extendedMultiplexing);
    EXPECT_EQ(dbc.messages[0].signals[2].valueType, dbcFloat32);
    EXPECT_EQ(dbc.messages[0].signals[0].valueType, dbcInteger);
    // Only the multiplexed signals Sub and Deep go; the multiplexor Mode and the signal Always,
    // present in every frame, can still be read without them.
    EXPECT_THAT(names(dbc.messages[1]), testing::ElementsAre("Always", "Mode"));
    EXPECT_THAT(names(dbc.messages[2]), testing::ElementsAre("Mode"));
    EXPECT_THAT(dbc.leftOut,
                testing::ElementsAre("Message 'Nested' uses extended multiplexing, which is not supported: its 2 "
                                     "multiplexed signals were left out.",
                                     "Message 'Ranges' uses extended multiplexing, which is not supported: its "
                                     "multiplexed signal was left out."));
}
