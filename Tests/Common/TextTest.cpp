/*
 * Checks number parsing and writing, UTF-8 conversion, natural ordering, the text set, the growing
 * array and the signal against exact results. Most number and text tests run a table of cases in a
 * loop and stream the input into the message, so a failing row names itself. Two tests take their
 * expected values from the toolkit instead of from literals. The tests share no state, so each can
 * run alone and in any order.
 */
#include "Common/Text.h"
#include "Common/Array.h"
#include "Common/Numbers.h"
#include "Common/Signal.h"
#include "Common/TextSet.h"
#include "Support/Test.h"

#include <limits>

using testing::ElementsAre;

TEST(Numbers, AnIntegerIsTheWholeTextAndFits32Bits)
{
    // The fallback is also the sign of refusal, so it has to be a number that no accepted row
    // gives.
    constexpr int refused = -99;
    const std::pair<const char*, int> cases[] = {
        {"12", 12},      {"-12", -12},    {"+7", 7},        {"0x1F", 31},     {"2147483647", 2147483647},
        {"", refused},   {"0x", refused}, {"1.5", refused}, {"12 ", refused}, {"2147483648", refused},
        {"+-1", refused}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(parseInt(text, refused), value) << text;
}

TEST(Numbers, EitherSeparatorIsReadAndOnlyFiniteValues)
{
    EXPECT_EQ(parseDouble("1.5", 0), 1.5);
    // A leading blank and a decimal comma are both taken: -1.25 times ten is -12.5.
    EXPECT_EQ(parseDouble(" -1,25e1", 0), -12.5);
    // 1e999 overflows a double, so it gets the fallback just as a written inf does.
    for (const char* text : {"", "nan", "inf", "1e999", "1.5V", "1.2.3"})
        EXPECT_EQ(parseDouble(text, 7), 7) << text;
    // Finite as a double but beyond a float's largest, about 3.4e38: the fallback comes back, not
    // infinity.
    EXPECT_EQ(parseFloat("1e300", 7), 7);
}

TEST(Numbers, AreWrittenWithTheFewestDecimals)
{
    EXPECT_EQ(doubleToString(3), "3");
    EXPECT_EQ(doubleToString(-0.25), "-0.25");
    EXPECT_EQ(doubleToString(0.1f), "0.100000001");
    // A minus sign and 309 digits, since no exponent is ever written here.
    EXPECT_EQ(doubleToString(-1.7e308).length(), 310u);
}

// The readings' decimals are written as the toolkit's printf writes them, to the character.
TEST(Numbers, DecimalsAreWrittenAsPrintfWritesThem)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double least = std::numeric_limits<double>::denorm_min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.5, 2.5 and 0.125 are exact in binary, so they show how ties are rounded: printf writes 2.5
    // without decimals as 2.
    const double values[] = {0.0,      -0.0,      0.5,  1.5,   2.5,    -2.5,   0.125, 1013.25, -40.049999,
                             99.995,   1e-300,    1e15, 1e300, -1e300, 6871.0, 0.778, 1e22,    123456789.987654321,
                             infinity, -infinity, nan,  least};
    // To printf a negative precision counts as none given, so -1 has to write six decimals.
    for (const double value : values)
        for (const int decimals : {-1, 0, 1, 2, 3, 6, 17, 40})
            EXPECT_EQ(formatDecimals(value, decimals), wxString::Format("%.*f", decimals, value))
                << value << " to " << decimals;
}

TEST(Numbers, ConversionsSaturate)
{
    EXPECT_EQ(saturate<int>(1e30), INT_MAX);
    EXPECT_EQ(saturate<int>(std::nan("")), 0);
    EXPECT_EQ(saturate<uint8_t>(-1), 0);
    // Wrapping would give -25536; the value is compared as the unsigned number it is and stops at
    // the limit.
    EXPECT_EQ(saturate<int16_t>(40000u), 32767);
    // A half goes away from zero; rounding to even would give -2.
    EXPECT_EQ(roundTo(-2.5), -3);
}

TEST(Numbers, NumberTextsAndColours)
{
    for (const char* text : {"", "123", "0XaB"})
        EXPECT_TRUE(isNumberText(text)) << text;
    for (const char* text : {"0x", "0x1G", "-5", " 7", "1.5"})
        EXPECT_FALSE(isNumberText(text)) << text;
    EXPECT_EQ(parseNumberText("0X1f"), 31);
    // Unlike parseInt, this keeps the digits read before the first character that does not fit.
    EXPECT_EQ(parseNumberText("12abc"), 12);
    EXPECT_EQ(hexCharValue('g'), 0xFF);
    // Red is the highest byte and alpha the lowest. Six digits get alpha FF, and a true last
    // argument puts FF in place of a written alpha. The second argument comes back for a text that
    // is no colour.
    EXPECT_EQ(parseHexColour("102030", 1, false), 0x102030FFu);
    EXPECT_EQ(parseHexColour("10203040", 1, false), 0x10203040u);
    EXPECT_EQ(parseHexColour("10203040", 1, true), 0x102030FFu);
    EXPECT_EQ(parseHexColour("red", 1, true), 1u);
}

TEST(Text, IsCutAndDecodedOnCharacterBoundaries)
{
    // The three characters take 1, 2 and 3 bytes, so a limit of 5 drops the whole euro sign.
    EXPECT_EQ(truncateToUtf8Length(L"a°€", 5), L"a°");
    // The text ends at the first zero byte; the 62 behind it is not read.
    EXPECT_EQ(stringFromFixedUtf8(hexBytes("61 C2 B0 00 62")), L"a°");
    EXPECT_EQ(fromUtf8(hexBytes("61 80 FF C0 80 62 E2 82")), L"a\uFFFD\uFFFD\uFFFDb\uFFFD");
}

// The project's own UTF-8 forms, lowering and decoding give what the toolkit gives, at every width of a character.
TEST(Text, Utf8FormsLoweringAndDecodingAgreeWithTheToolkit)
{
    const wchar_t* const texts[] = {
        L"",        L"rpm",         L"RPM-2",          L"Caf\u00C9",    L"\u00C4\u00D6\u00DC",
        L"\u20AC5", L"\U0001F600x", L"I\u0130i\u0131", L"A\u00DF\u1E9E"};
    const eUtf8Lowering lowering;
    for (const wchar_t* each : texts)
    {
        const wxString text{each};
        std::string utf8, lower;
        toUtf8(text, utf8);
        EXPECT_EQ(utf8, text.utf8_string()) << utf8;
        lowering.lower(utf8, lower);
        EXPECT_EQ(lower, text.Lower().utf8_string()) << utf8;
        EXPECT_EQ(fromUtf8(asBytes(utf8)), text) << utf8;
    }
    std::string utf8;
    toUtf8(wxString{L"a"} + wxUniChar{0xD800} + "b", utf8);
    // The literal is split because a hex escape takes every hex digit after it, and b is one.
    EXPECT_EQ(utf8, "a\xEF\xBF\xBD"
                    "b");

    // The second character fills bytes 1 and 2 and the third bytes 3 to 5, so limits of 2 and 5
    // fall inside a character and go back to its start.
    EXPECT_EQ(utf8Prefix("a\xC3\xA9\xE2\x82\xAC", 2), "a");
    EXPECT_EQ(utf8Prefix("a\xC3\xA9\xE2\x82\xAC", 5), "a\xC3\xA9");
    EXPECT_EQ(utf8Prefix("a\xC3\xA9\xE2\x82\xAC", 6), "a\xC3\xA9\xE2\x82\xAC");

    // Longer than a piece of the decoder, with characters of every width across its ends.
    wxString longText;
    for (int i = 0; i < 300; ++i)
        longText += i % 3 == 0 ? wxString{L"\u00E9"} : i % 3 == 1 ? wxString{L"\U0001F600"} : wxString{"z"};
    EXPECT_EQ(fromUtf8(asBytes(longText.utf8_string())), longText);
}

TEST(Text, IsUtf8WhenAllOfItIsAndOtherwiseLatin1)
{
    const std::pair<std::string, std::wstring> cases[] = {
        {"Caf\xC3\xA9", L"Caf\u00E9"},
        {"\xEF\xBF\xBD", L"\uFFFD"}, // A replacement character written as such is no fault.
        {"Caf\xE9", L"Caf\u00E9"},
        {"\xC3\xA9\xFF", L"\u00C3\u00A9\u00FF"},
        {"\xC3", L"\u00C3"},
        {"\xED\xA0\x80", L"\u00ED\u00A0\u0080"}, // A surrogate.
        {"\xC0\xAF", L"\u00C0\u00AF"},           // Too long a form.
        {"", L""},
    };
    // One faulty byte turns the whole text to Latin-1: before the FF, the valid pair C3 A9 becomes
    // two characters as well.
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(fromUtf8OrLatin1(asBytes(bytes)).ToStdWstring(), text) << bytes;
}

TEST(Text, SplitsAndSortsNaturally)
{
    EXPECT_THAT(splitAndTrim(" a , ,b, ", ','), ElementsAre("a", "", "b", ""));
    // A blank text gives no parts at all, not one empty part.
    EXPECT_THAT(splitAndTrim("  ", ','), ElementsAre());
    EXPECT_EQ(naturalCompareNoCase("out2", "Out10"), -1);
    // Leading zeros do not count, so 0 does not mean that the texts are identical.
    EXPECT_EQ(naturalCompareNoCase("OUT02", "out2"), 0);
    EXPECT_EQ(naturalCompareNoCase("a99999999999999999999999", "a9"), 1);
    // Texts that begin alike part inside a run of digits, or where one ends.
    EXPECT_EQ(naturalCompareNoCase("Signal_12_3", "Signal_12_10"), -1);
    // The whole runs are compared, 123 against 12; by characters alone, 3 would sort before c.
    EXPECT_EQ(naturalCompareNoCase("ab123", "ab12c"), 1);
    EXPECT_EQ(naturalCompareNoCase("x19", "x2"), 1);
    EXPECT_EQ(naturalCompareNoCase("x007", "x7"), 0);
    EXPECT_EQ(naturalCompareNoCase("Temp", "Temp2"), -1);
}

// Each text keeps the number of its first insertion through every growth of the slots; a text that differs by a byte,
// a case or a length is another.
TEST(TextSet, FindsEveryTextByTheNumberItGotFirst)
{
    eTextSet set{4};
    EXPECT_EQ(set.find(eHashedText{""}), eTextSet::notFound);
    constexpr int count = 5000;
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(set.insert("name" + std::to_string(i)), static_cast<uint32_t>(i));
    EXPECT_EQ(set.insert("name17"), 17u);
    // The repeated name17 used up no number, so the empty text gets 5000 and the size becomes
    // 5001.
    EXPECT_EQ(set.insert(""), static_cast<uint32_t>(count));
    EXPECT_EQ(set.size(), count + 1u);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(set.find(eHashedText{"name" + std::to_string(i)}), static_cast<uint32_t>(i));
    for (const char* other : {"Name1", "name", "name1 ", "name50000", "nam"})
        EXPECT_FALSE(set.contains(eHashedText{other})) << other;
    EXPECT_TRUE(set.contains(eHashedText{""}));

    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(eHashedText{"name1"}));
    // Numbering starts again at 0, so a number kept from before clear() may now mean another text.
    EXPECT_EQ(set.insert("name1"), 0u);
}

TEST(Array, GrowsByItsRuleAndKeepsItsTexts)
{
    eArray<wxString> texts;
    std::set<int> capacities;
    // One more than the second capacity, 140, so that the last text forces the third.
    for (int i = 0; i < 141; ++i)
    {
        EXPECT_EQ(texts.add(intToString(i)), i);
        capacities.insert(texts.capacity());
    }
    EXPECT_THAT(capacities, ElementsAre(35, 140, 455));
    // A capacity below the size drops the texts beyond it.
    texts.setCapacity(2);
    EXPECT_THAT(std::vector(texts.begin(), texts.end()), ElementsAre("0", "1"));
    texts.clear();
    EXPECT_EQ(texts.capacity(), 0);
}

TEST(Signal, AHandlerDroppedDuringAnEmitIsNotCalled)
{
    eSignal<int> signal;
    std::vector<int> calls;
    eSubscription second;
    const eSubscription first = signal.subscribe([&](int value) {
        calls.push_back(value);
        second.reset();
    });
    second = signal.subscribe([&](int value) { calls.push_back(-value); });
    // Handlers run in the order they subscribed: the first records 4 and drops the second, which
    // would have added -4.
    signal.emit(4);
    EXPECT_THAT(calls, ElementsAre(4));
}
