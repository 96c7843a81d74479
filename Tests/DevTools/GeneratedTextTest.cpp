/*
 * Checks the small text helpers that the code generators share: identifiers, number and character
 * literals, collected accessor lines and the output file itself. The literal tests run under the
 * current locale and again under one with a decimal comma, since generated C++ needs a point in
 * both. The file tests close or destroy an eGeneratedFile before reading it back, and they look at
 * the prompter for the messages of failed writes.
 */
#include "Application/CodeGenerators/GeneratedText.h"

#include "Support/ChildProcess.h"
#include "Support/Test.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{

using GeneratedText = eTest;

TEST_F(GeneratedText, NamesBecomeFirmwareIdentifiers)
{
    const struct
    {
        const char* prefix;
        const char* text;
        const char* camel;
    } camelCases[] = {
        {"get", "engine_rpm", "getEngineRpm"},
        {"set", "ign.dwell/max", "setIgnDwellMax"},
        {"get", "a__b", "getAB"},
        {"get", "keepCase", "getKeepCase"},
        {"", "", ""},
    };
    for (const auto& c : camelCases)
        EXPECT_EQ(prefixedCamelCase(c.prefix, c.text), c.camel) << c.text;

    // An underscore goes in where a capital follows a small letter, but not after a digit or
    // another capital, hence X2Y and ABC. A run of other characters gives a single underscore, and
    // so does a leading digit, which could not start an identifier.
    const struct
    {
        const char* text;
        const char* snake;
    } snakeCases[] = {
        {"LV_engineRpm", "LV_ENGINE_RPM"},
        {"LV_ign.dwell", "LV_IGN_DWELL"},
        {"LV_ECT", "LV_ECT"},
        {"x2Y", "X2Y"},
        {"ABc", "ABC"},
        {"a  b", "A_B"},
        {".x", "_X"},
        {"2nd", "_ND"},
        {"", ""},
    };
    for (const auto& c : snakeCases)
        EXPECT_EQ(upperSnakeIdentifier(c.text), c.snake) << c.text;

    EXPECT_EQ(capitalizeFirst("ignAngle"), "IgnAngle");
    EXPECT_EQ(capitalizeFirst(""), "");
}

TEST_F(GeneratedText, NumbersKeepADecimalPointInEveryLocale)
{
    // A whole number is written with ".0", any other with six decimals.
    EXPECT_EQ(floatLiteral(1.0), "1.0F");
    EXPECT_EQ(floatLiteral(-3.0), "-3.0F");
    EXPECT_EQ(floatLiteral(0.5), "0.500000F");
    EXPECT_EQ(floatLiteral(0.1), "0.100000F");
    EXPECT_EQ(floatLiteral(1e10), "10000000000.000000F"); // Beyond 32 bits it is not taken as whole.
    EXPECT_EQ(fixedPointText(1.0F), "    1.000");
    // The least significant byte comes first, so 0x1234 starts with 0x34 and is filled up with
    // zeros to four bytes.
    EXPECT_EQ(fourByteInitializer(0x1234), "{0x34,0x12,0x00,0x00}");
    EXPECT_EQ(fourByteInitializer(uint32_t(-1)), "{0xFF,0xFF,0xFF,0xFF}");
}

TEST_F(GeneratedText, NumbersKeepADecimalPointUnderADecimalCommaLocale)
{
    // Copied into a string because a later setlocale() call may overwrite the text that the
    // pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A machine may have no such locale installed: then it is compiled into the sandbox from the system's sources.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    {
        const std::string folder = tempPath("locales").utf8_string();
        std::filesystem::create_directories(folder);
        eChildProcess compile{{"localedef", "-i", "de_DE", "-f", "UTF-8", folder + "/de_DE.UTF-8"}};
        ASSERT_EQ(compile.wait(), 0) << "localedef could not compile de_DE";
        // LOCPATH makes the C library look for locales in this folder, so it has to be set before
        // the next setlocale().
        setenv("LOCPATH", folder.c_str(), true);
        ASSERT_TRUE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"));
    }
    // Makes sure that the comma is really in force. Otherwise the checks below would pass without
    // proving anything.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_EQ(floatLiteral(0.5), "0.500000F");
    EXPECT_EQ(fixedPointText(2.25F), "    2.250");
    // The locale belongs to the whole process, so the previous one is put back for the tests that
    // follow.
    std::setlocale(LC_NUMERIC, previous.c_str());
    unsetenv("LOCPATH");
}

// Fifteen characters and the closing zero fill 16 bytes, so a string literal fits. Sixteen leave
// no room for the zero, which C++ does not accept in a string literal, so single characters are
// listed. Longer text is cut to the size.
TEST_F(GeneratedText, CharArraysKeepTheirZeroOnlyWhenThereIsRoom)
{
    EXPECT_EQ(charArrayLiteral("abcdefghijklmno", 16), "\"abcdefghijklmno\"");
    EXPECT_EQ(charArrayLiteral("abcdefghijklmnop", 16),
              "{'a','b','c','d','e','f','g','h','i','j','k','l','m','n','o','p'}");
    EXPECT_EQ(charArrayLiteral("abcde", 3), "{'a','b','c'}");
}

TEST_F(GeneratedText, AccessorLinesAreWrittenInOrderAndEmptied)
{
    eAccessorLines lines;
    {
        eGeneratedFile file(tempPath(""), "empty.h");
        lines.flush(file);
        EXPECT_TRUE(file.close());
    }
    EXPECT_EQ(readFile(tempPath("empty.h")), "\n\n");

    lines.getterLines = {"get1\n", "get2\n"};
    lines.setterLines = {"set1\n"};
    {
        eGeneratedFile file(tempPath(""), "lines.h");
        lines.flush(file);
        // The first flush empties both lists, so the second adds just its two line breaks, which
        // are the last two of the expected text.
        lines.flush(file);
    }
    EXPECT_EQ(readFile(tempPath("lines.h")), "\nget1\nget2\n\nset1\n\n\n");
    EXPECT_TRUE(lines.getterLines.empty());
    EXPECT_TRUE(lines.setterLines.empty());
}

TEST_F(GeneratedText, TextIsWrittenAsItStandsAndAFailedWriteIsReported)
{
    {
        eGeneratedFile file(tempPath(""), "percent.h");
        file.write("100% %s %d %n\n");
        EXPECT_TRUE(file.close());
    }
    EXPECT_EQ(readFile(tempPath("percent.h")), "100% %s %d %n\n");
    EXPECT_TRUE(prompter.takeMessages().empty());

    {
        // While this object lives, the 100000 characters cannot all be written. The failure shows
        // up in close(), and no big.h is left behind.
        const eFullDisk full{1000};
        eGeneratedFile file(tempPath(""), "big.h");
        file.write(wxString('x', 100000));
        EXPECT_FALSE(file.close());
    }
    EXPECT_THAT(
        prompter.takeMessages(),
        ElementsAre(AllOf(HasSubstr("Cannot write file '" + tempPath("big.h").utf8_string()), HasSubstr("is kept"))));
    EXPECT_FALSE(wxFileExists(tempPath("big.h")));

    eGeneratedFile missing(tempPath("nowhere"), "missing.h");
    EXPECT_FALSE(missing.isOpen());
    // Writing to a file that did not open adds no second message; close() then returns false.
    missing.write("x");
    EXPECT_FALSE(missing.close());
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Cannot open file 'missing.h' for writing"));
}

} // namespace
