/*
 * Checks the text that the project code generator writes into logStructure.cpp from the channels
 * of the global log map. Each test fills or empties theLogMap, or leaves it as it is, runs the
 * generator on a folder of the fixture and reads the file back whole, so that even a changed space
 * fails. What the generator tells the user is read from the prompter, which must stay empty after
 * a success.
 */
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Model/Channels/LogMap.h"
#include "Support/ModelTest.h"

#include <wx/log.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{

using LogStructureSource = eModelTest;

eChannelDef channel(const char* id, uint16_t multiplier, double divider, int16_t offset, uint8_t quantity, uint8_t unit)
{
    eChannelDef made;
    made.id = id;
    made.multiplier = multiplier;
    made.divider = divider;
    made.valueOffset = offset;
    made.unitRef = {quantity, unit};
    return made;
}

const char* const head =
    "#include \"stdafx.h\"\n#include \"..\\localVariables.h\"\n\n"
    "const eChannelDesc g_channelsDescriptions[eCHANNEL_FIRST_16BIT + eMAX_LOCAL_VARIABLES16] = {\n"
    "// float factor, u16 multiplier, u16 divider, s8 offset, u8 quantity, u8 unit\n";

TEST_F(LogStructureSource, EveryChannelGetsItsScalingRow)
{
    // The factor is multiplier / divider: 1 / 10 gives 0.1, 1 / 0.5 gives 2 and 3 / 2.5 gives 1.2.
    // The divider column holds whole numbers, so 0.5 is written as 0 and 2.5 as 2. The last row
    // has no comma.
    theLogMap->channels = {channel("rpm", 1, 10, 0, 3, 1), channel("clt", 1, 0.5, -40, 4, 0),
                           channel("odd", 3, 2.5, 7, 0, 2)};
    eProjectCodeGenerator().create_logStructure_cpp(tempPath(""));
    EXPECT_EQ(readFile(tempPath("logStructure.cpp")),
              std::string(head) + "\t{    1.000000e-01F,      1,    10,   0,    3,   1 }, // rpm\n"
                                  "\t{    2.000000e+00F,      1,     0, -40,    4,   0 }, // clt\n"
                                  "\t{    1.200000e+00F,      3,     2,   7,    0,   2 } // odd\n"
                                  "};\n\n");
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
}

TEST_F(LogStructureSource, AnEmptyLogMapGivesAnEmptyArray)
{
    theLogMap->channels.clear();
    eProjectCodeGenerator().create_logStructure_cpp(tempPath(""));
    EXPECT_EQ(readFile(tempPath("logStructure.cpp")), std::string(head) + "};\n\n");
}

TEST_F(LogStructureSource, AFailedWriteIsReportedNotCalledASuccessAndKeepsTheOldFile)
{
    // Keeps wxWidgets from logging the file errors that this test provokes.
    wxLogNull quiet;
    const wxString path = writeFile("logStructure.cpp", "// the sources of yesterday\n");
    {
        // The disk is full only within this block, so the checks below run with room again.
        const eFullDisk full{1000};
        eProjectCodeGenerator().create_logStructure_cpp(tempPath(""));
    }
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Cannot write file '" + path.utf8_string() +
                                                     "': the disk may be full. The file that was there is kept."));
    EXPECT_EQ(readFile(path), "// the sources of yesterday\n");

    // Here the open fails, not the write, and the message is a different one.
    eProjectCodeGenerator().create_logStructure_cpp(tempPath("missing"));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Cannot open file 'logStructure.cpp' for writing"));
}

} // namespace
