/*
 * Checks the header tablesAccessors.h that the project code generator writes from the tables of
 * the global memory map: a fixed head, one inline sampler line for each table and a fixed tail.
 * The tests change theMemoryMap first, then run the generator and compare the text, or the warning
 * that the prompter took.
 */
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Support/ModelTest.h"

#include <wx/filename.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{

using TablesAccessors = eModelTest;

TEST_F(TablesAccessors, EveryTableGetsOneScaledSampler)
{
    auto& tables = theMemoryMap->tables;
    // The three tables changed below must exist, so the test stops here if they do not.
    ASSERT_GE(tables.size(), 3U);
    tables[0].id = "ignAngle";
    tables[0].divider = 10;
    tables[1].id = "fuel/trim";
    tables[1].divider = 1;
    // The dividers cover three forms: 10 is written as 10.0F, 1 leaves the factor out, and 0.5 is
    // written with six decimals.
    tables[2].divider = 0.5;

    eProjectCodeGenerator().create_tablesAccessors_h(tempPath(""));
    const std::string text = readFile(tempPath("tablesAccessors.h"));

    // A search backwards from position 0 can match only at the start of the text.
    EXPECT_EQ(text.rfind("#ifndef __tablesAccessors_h__\n#define __tablesAccessors_h__\n#pragma once\n\n"
                         "#include \"QARNO/Tables.h\"\n\n",
                         0),
              0U);
    // The function names are padded to 36 characters.
    EXPECT_THAT(text, HasSubstr("\ninline float  sampleTableIgnAngleF()" + std::string(36 - 22, ' ') +
                                "  { return theTables.getValue(eTableID::ignAngle) * (float)(1.0F / 10.0F); }\n"));
    // A slash cannot stand in a C++ name, so it becomes an underscore in the function and in the
    // enumerator.
    EXPECT_THAT(text, HasSubstr("\ninline float  sampleTableF_fuel_trim()" + std::string(36 - 24, ' ') +
                                "  { return theTables.getValue(eTableID::fuel_trim); }\n"));
    EXPECT_THAT(text, HasSubstr("(float)(1.0F / 0.500000F); }\n"));
    // The head has six line ends and the tail two, which makes 8 besides the line of each table.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), long(tables.size()) + 8);
    EXPECT_TRUE(text.ends_with("}\n\n#endif\n"));
    EXPECT_TRUE(prompter.takeMessages().empty());
}

TEST_F(TablesAccessors, WithoutTablesOnlyTheHeadAndTailAreWritten)
{
    theMemoryMap->tables.clear();
    eProjectCodeGenerator().create_tablesAccessors_h(tempPath(""));
    EXPECT_EQ(readFile(tempPath("tablesAccessors.h")),
              "#ifndef __tablesAccessors_h__\n#define __tablesAccessors_h__\n#pragma once\n\n"
              "#include \"QARNO/Tables.h\"\n\n\n#endif\n");
}

TEST_F(TablesAccessors, AMissingFolderGivesOneWarningAndNoFile)
{
    eProjectCodeGenerator().create_tablesAccessors_h(tempPath("missing"));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Cannot open file 'tablesAccessors.h' for writing"));
    // The generator does not make the folder that it is given.
    EXPECT_FALSE(wxFileName::DirExists(tempPath("missing")));
}

} // namespace
