/*
 * Checks the two tables that describe the enumerations of the log: one flat list of items and one
 * descriptor per enumeration that points into it. Both are written by a single call from the
 * parameter lists of the global log map, which the first test replaces and the second uses as they
 * are.
 */
#include "Application/CodeGenerators/InternalEnumerationTables.h"

#include "Model/Channels/LogMap.h"
#include "Support/ModelTest.h"

using testing::HasSubstr;

namespace
{

using InternalEnumerationTables = eModelTest;

TEST_F(InternalEnumerationTables, ItemsAndDescriptorsLocateEachOther)
{
    eParamList gear;
    gear.name = "eGear";
    // The second text has 17 characters and its field 16, so the last one is cut off and the rest
    // is written as single characters without a zero. Color -1 becomes four bytes of 0xFF.
    gear.entries = {{0, "", "neutral", "", 0x00FF00}, {-2, "", "reverse gear long", "", -1}};
    gear.defaultName = "neutral";
    gear.defaultColor = 0x00FF00;
    // An empty list still gets its heading and a descriptor with 0 items. Its first index is 2,
    // the same as for eBits after it, because it adds nothing to the two items of eGear.
    eParamList empty;
    empty.name = "eEmpty";
    eParamList bits;
    bits.name = "eBits";
    // The flag appears as the 1 after the item count. No default name or color is set here, so the
    // descriptor shows an empty text and 0xFF bytes.
    bits.bitfield = true;
    bits.entries = {{1, "", "on", "", 0x1234}};
    theLogMap->paramLists = {gear, empty, bits};

    {
        eGeneratedFile file(tempPath(""), "tables.cpp");
        writeInternalEnumerationTables(file);
    }
    EXPECT_EQ(readFile(tempPath("tables.cpp")),
              "\nconst eEnumerationItem g_internalEnumerationsItems[] = {\n"
              "// s16 value, color_t color, char[16] text\n"
              "\n\t// eGear\n"
              "\t{ {0x00,0xFF,0x00,0x00},     0, \"neutral\"},\n"
              "\t{ {0xFF,0xFF,0xFF,0xFF},    -2, {'r','e','v','e','r','s','e',' ','g','e','a','r',' ','l','o','n'}},\n"
              "\n\t// eEmpty\n"
              "\n\t// eBits\n"
              "\t{ {0x34,0x12,0x00,0x00},     1, \"on\"}\n"
              "};\n\n\n"
              "const eInternalEnumerationDesc  g_internalEnumerationsDescriptions[eNUM_INTERNAL_ENUMERATIONS] = {\n"
              "// u8 firstItemIdx, u8 numItems\n"
              "\t{ {0x00,0xFF,0x00,0x00},   0,  2, 0,          \"neutral\" },  // eGear (0)\n"
              "\t{ {0xFF,0xFF,0xFF,0xFF},   2,  0, 0,                 \"\" },  // eEmpty (1)\n"
              "\t{ {0xFF,0xFF,0xFF,0xFF},   2,  1, 1,                 \"\" }   // eBits (2)\n"
              "};\n\n");
}

TEST_F(InternalEnumerationTables, TheShippedLogDescriptionIsWrittenWhole)
{
    {
        eGeneratedFile file(tempPath(""), "tables.cpp");
        writeInternalEnumerationTables(file);
    }
    const std::string text = readFile(tempPath("tables.cpp"));
    for (const eParamList& list : theLogMap->paramLists)
        EXPECT_THAT(text, HasSubstr("\t// " + list.name.utf8_string() + "\n"));
    // The last item and the last descriptor must go without a comma, whatever the number of lists.
    EXPECT_THAT(text, testing::Not(HasSubstr(",\n};")));
}

} // namespace
