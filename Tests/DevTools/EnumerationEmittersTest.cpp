/*
 * Checks the exact text of generated C++ enumerations, both those made from parameter lists and
 * those that number the log channels. The tests hand an emitter to written(), which lets it fill a
 * temporary file and returns the content, so spaces, commas and line ends count in the comparison.
 * The parameter list tests use small hand-made lists or change the export flags of the global
 * model. The channel test turns one channel of the global log map into a boolean and then looks
 * for cells by the ids it found there.
 */
#include "Application/CodeGenerators/EnumerationEmitters.h"

#include "Model/Channels/LogMap.h"
#include "Model/Image/ParamList.h"
#include "Support/ModelTest.h"

#include <wx/filename.h>

#include <algorithm>
#include <functional>

using testing::HasSubstr;
using testing::Not;

namespace
{

using EnumerationEmitters = eModelTest;

// Runs the given emitter on a fresh out.h and returns what it wrote. The inner block ends the life
// of the file object before the read, so the text is complete on disk by then.
std::string written(const wxString& folder, const std::function<void(eGeneratedFile&)>& write)
{
    {
        eGeneratedFile file(folder, "out.h");
        write(file);
    }
    return eSandbox::readFile(wxFileName(folder, "out.h").GetFullPath());
}

TEST_F(EnumerationEmitters, AParamListBecomesAnEnumerationWithItsSize)
{
    eParamList gear;
    gear.name = "eGear";
    gear.storage = eStorageType::u8;
    gear.metaSize = true;
    // An entry holds a value, an optional identifier and a text. With an empty identifier the
    // enumerator is made from the text, so "neutral" becomes eGear_NEUTRAL.
    gear.entries = {{0, "", "neutral"}, {1, "", "first"}};
    EXPECT_EQ(written(tempPath(""), [&](eGeneratedFile& file) { writeParamListEnum(file, gear); }),
              "enum eGear : uint8_t\n{\n    eGear_NEUTRAL = 0U,\n    eGear_FIRST = 1U\n};\n\n"
              "const static uint8_t eGear_META_SIZE = 2U;\n\n");

    eParamList level;
    level.name = "eLevel";
    level.storage = eStorageType::s16;
    // A given identifier wins over the text: -5 becomes eLevel_LOW and "whatever" is not used. The
    // space in "Low speed" becomes an underscore, and signed storage drops the U suffix.
    level.entries = {{-5, "LOW", "whatever"}, {3, "", "Low speed"}};
    EXPECT_EQ(written(tempPath(""), [&](eGeneratedFile& file) { writeParamListEnum(file, level); }),
              "enum eLevel : int16_t\n{\n    eLevel_LOW = -5,\n    eLevel_LOW_SPEED = 3\n};\n\n");

    eParamList bits;
    bits.name = "eBits";
    bits.storage = eStorageType::s16;
    // A bitfield list is written as uint8_t whatever its storage says, here s16. Without entries
    // it still gets an empty enumeration and a size of 1.
    bits.bitfield = true;
    bits.metaSize = true;
    EXPECT_EQ(written(tempPath(""), [&](eGeneratedFile& file) { writeParamListEnum(file, bits); }),
              "enum eBits : uint8_t\n{\n};\n\nconst static uint8_t eBits_META_SIZE = 1U;\n\n");
}

TEST_F(EnumerationEmitters, OnlyExportedParamListsAreWritten)
{
    auto& lists = theMemoryMap->paramLists;
    ASSERT_GE(lists.size(), 2U);
    for (auto& list : lists)
        list.exported = 0;
    lists[1].exported = 1;
    const std::string text = written(tempPath(""), [](eGeneratedFile& file) { writeExportedParamListEnums(file); });
    // The text has to start with the second list, and the single brace counted below shows that no
    // other enumeration follows it.
    EXPECT_EQ(text.rfind("enum " + lists[1].name.utf8_string() + " : ", 0), 0U);
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 1);
}

// Follows a boolean and a plain u8 channel through the emitter to show that the boolean is listed
// with the signed cells and the plain one with the unsigned cells.
TEST_F(EnumerationEmitters, ChannelCellsAreNumberedFromTheBaseAndSplitBySign)
{
    eLogMap& map = *theLogMap;
    // Two unsigned channels that the device keeps, below the 128-bit class; the first becomes a boolean.
    const auto kept = [&](auto&& wanted) {
        // Id 0 doubles as the answer for "nothing found", so the assertions on a non-zero id below
        // also turn down a match at id 0.
        for (unsigned id = 0; id < map.firstU8x16Id; ++id)
        {
            const eChannelDef& channel = map.getChannelDef(id);
            if (!channel.isPlaceholder() && !channel.clientFlag && wanted(channel.getStorageType()))
                return id;
        }
        return 0U;
    };
    const unsigned boolean = kept([](eStorageType type) { return type == eStorageType::u8; });
    ASSERT_NE(boolean, 0U);
    // Changing the storage makes the second search pass over this channel, so plain is a different
    // channel with a higher id.
    map.getChannelDef(boolean).storage = eStorageType::boolean;
    const unsigned plain = kept([](eStorageType type) { return type == eStorageType::u8; });
    ASSERT_NE(plain, 0U);
    const auto line = [&](unsigned id, unsigned base) {
        return "    " + upperSnakeIdentifier("LV_" + map.getChannelDef(id).fullId).utf8_string() + " = " +
               std::to_string(id - base) + " + META_LV_U8";
    };
    // Mask 1 asks for the signed cells and mask 2 for the unsigned ones. The base is subtracted
    // from the id, so with base 4 the channel with id 10 becomes cell 6.
    const auto cells = [&](uint8_t mask, uint16_t base) {
        return written(tempPath(""), [&](eGeneratedFile& file) {
            writeChannelCellEnum(file, "eLV_U8", " + META_LV_U8", mask, 0, map.firstU8x16Id, base);
        });
    };
    std::string signedCells = cells(1, 0);
    std::string unsignedCells = cells(2, 4);
    // The identifier is padded to 50 characters.
    const auto padded = [](std::string text) {
        // Spaces go in before the equals sign until it stands at column 54, four of indent plus 50
        // of name. A sign found at 20 is moved by 34, and a longer name stays as it is.
        const size_t at = text.find(" = ");
        text.replace(at, 0, std::string(std::max<int>(0, 54 - int(at)), ' '));
        return text;
    };
    EXPECT_THAT(signedCells, HasSubstr(padded(line(boolean, 0))));
    EXPECT_THAT(unsignedCells, Not(HasSubstr(" = " + std::to_string(boolean - 4) + " + META_LV_U8")));
    EXPECT_THAT(unsignedCells, HasSubstr(padded(line(plain, 4))));
    EXPECT_EQ(signedCells.rfind("enum eLV_U8 : uint16_t\n{\n", 0), 0U);
    EXPECT_TRUE(signedCells.ends_with(" + META_LV_U8\n};\n\n\n"));
    EXPECT_THAT(signedCells, Not(HasSubstr(",\n};")));

    const std::string wide = written(tempPath(""), [&](eGeneratedFile& file) {
        writeChannelCellEnum(file, "eWide", "", 3, map.firstU8x16Id, map.endId, map.firstU8x16Id);
    });
    // The heading is looked for only when the first channel of the class is neither a placeholder
    // nor flagged for the client.
    if (!map.getChannelDef(map.firstU8x16Id).isPlaceholder() && !map.getChannelDef(map.firstU8x16Id).clientFlag)
    {
        EXPECT_THAT(wide, HasSubstr("{\n    // ----------  128 bit:\n"));
    }
    if (!map.getChannelDef(map.first32BitId).isPlaceholder() && !map.getChannelDef(map.first32BitId).clientFlag)
    {
        EXPECT_THAT(wide, HasSubstr(",\n\n    // ----------  32 bit:\n"));
    }

    // An empty id range, from 5 to 5, still gives a complete enumeration with a blank line as its
    // body.
    EXPECT_EQ(written(tempPath(""), [](eGeneratedFile& file) { writeChannelCellEnum(file, "eNone", "", 3, 5, 5, 0); }),
              "enum eNone : uint16_t\n{\n\n};\n\n\n");
}

} // namespace
