/*
 * Checks the generated headers as whole files: the log structure, the variable structures and the
 * complete sets written by generateAll() and exportFirmwareSources(). Single headers go through
 * generate(), which writes into the sandbox folder and returns the text, while the complete sets
 * take their folder from the "generatedFolder" setting, which has to be written first. Several
 * tests change the global memory map or log map before generating, and the prompter collects the
 * warnings that the writers raise.
 */
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Common/SettingsStore.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Support/ModelTest.h"

#include <wx/filename.h>
#include <wx/log.h>

#include <set>
#include <sstream>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{

using Headers = eModelTest;

// Takes the writer as a pointer to member function, so that one helper serves the different
// headers. The name must be the one the writer gives its file, since it is used just for reading
// back.
std::string generate(const eSandbox& sandbox, void (eProjectCodeGenerator::*writer)(const wxString&) const,
                     const char* name)
{
    (eProjectCodeGenerator().*writer)(sandbox.tempPath(""));
    return eSandbox::readFile(sandbox.tempPath(name));
}

TEST_F(Headers, TheLogStructureHeaderCountsTheCellsOfEachClass)
{
    eLogMap& log = *theLogMap;
    // The ids are limits of consecutive classes. The 8-bit count comes from eightBitCount, not
    // from the limit 8. The 4 ids from 16 to 20 make 2 cells of 32 bits, those from 20 to 23 make
    // 3 of 16 bits, and 23 used plus 2025 free give 2048.
    log.eightBitCount = 5;
    log.firstU8x16Id = 8;
    log.first32BitId = 16;
    log.first16BitId = 20;
    log.endId = 23;
    const std::string text = generate(*this, &eProjectCodeGenerator::create_logStructure_h, "logStructure.h");

    EXPECT_EQ(text.rfind("#ifndef __logStructure_h__\n#define __logStructure_h__\n\n"
                         "#include \"QARNO/Generated/variablesStructs.h\"\n#include \"QARNO/Shared/log_data.h\"\n\n\n\n"
                         "//\n//\n// 5 x8\n// 2 x128\n// 2 x32\n// 3 x16\n//\n// total: 23 cells, 2025 free\n//\n//\n",
                         0),
              0U);
    // The constants repeat the limits set above: the first wide id is 8, the 128-bit class ends
    // where the 32-bit class starts at 16, and that one ends at 20.
    EXPECT_THAT(text, HasSubstr("const static uint16_t eCHANNEL_FIRST_16BIT = 8;\n"
                                "const static uint16_t LV_END_X128 = 16;\n"
                                "const static uint16_t LV_END_X32 = 20;\n"));
    EXPECT_THAT(text, HasSubstr(wxString::Format("// %i enum(s)\n", int(log.paramLists.size())).utf8_string()));
    for (const char* name : {"eChannelS8", "eChannelU8", "eChannelX32", "eChannelS16", "eChannelU16"})
        EXPECT_THAT(text, HasSubstr(std::string("enum ") + name + " : uint16_t\n{\n"));
    EXPECT_TRUE(text.ends_with("};\n\n\n#endif\n"));
}

TEST_F(Headers, TheLogStructureHeaderNamesEveryChannelOnce)
{
    const std::string text = generate(*this, &eProjectCodeGenerator::create_logStructure_h, "logStructure.h");
    // The names within a group repeat ("state" of several scopes); the full names do not.
    std::set<std::string> names;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        if (line.starts_with("    LV_"))
        {
            // The name runs from column 4 to the next space. insert() reports false for a name
            // that is already in the set, so a duplicate fails with its line.
            EXPECT_TRUE(names.insert(line.substr(4, line.find(' ', 4) - 4)).second) << line;
        }
    }
    // Without a lower limit an empty header would pass, since it has no duplicates either.
    EXPECT_GT(names.size(), 500U);
    EXPECT_THAT(names, testing::Contains("LV_ECU_BOARD_TEMPERATURE"));
}

// Generates the header twice, the second time on a full disk, and expects one status line from the
// first run and one warning from the second.
TEST_F(Headers, TheLogStructureHeaderReportsItsSuccessOnlyWhenWritten)
{
    std::vector<wxString> statusLines;
    class eStatusLog : public wxLog
    {
    public:
        explicit eStatusLog(std::vector<wxString>& lines) : m_lines(lines) {}
        void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
        {
            // Other log levels are dropped, so the count below is one of status messages alone.
            if (level == wxLOG_Status)
                m_lines.push_back(text);
        }

    private:
        std::vector<wxString>& m_lines;
    };
    // SetActiveTarget() hands back the target it replaces, and the caller owns it from then on. It
    // is kept here to be put back after both runs.
    wxLog* previous = wxLog::SetActiveTarget(new eStatusLog(statusLines));
    generate(*this, &eProjectCodeGenerator::create_logStructure_h, "logStructure.h");
    {
        const eFullDisk full{1000};
        generate(*this, &eProjectCodeGenerator::create_logStructure_h, "logStructure.h");
    }
    // Putting the old target back returns the eStatusLog, which is deleted here. This has to
    // happen before statusLines goes out of scope, because the log holds a reference to it.
    delete wxLog::SetActiveTarget(previous);
    ASSERT_EQ(statusLines.size(), 1U);
    EXPECT_TRUE(statusLines[0].EndsWith("File 'logStructure.h' created sucessfully !")) << statusLines[0];
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre(HasSubstr("Cannot write file '" + tempPath("logStructure.h").utf8_string() + "'")));
}

TEST_F(Headers, TheVariablesHeaderLaysOutStructsAsTheClientDoes)
{
    const std::string text = generate(*this, &eProjectCodeGenerator::create_variablesStructs_h, "variablesStructs.h");
    EXPECT_EQ(text.rfind("#ifndef __variablesStructs_h__\n#define __variablesStructs_h__\n#pragma once\n\n"
                         "#define EXPORTED_FILE_VERSION  903\n",
                         0),
              0U);
    // An abstract structure is still written, because eNumber and others like it need it as a base
    // class.
    EXPECT_THAT(text, HasSubstr("// sizeof: about 6 (abstract, fieldvLengths not emitted)\nstruct eBlock\n{\n"));
    EXPECT_THAT(text, HasSubstr("struct eNumber : public eBlock\n{\n"));
    // Exported paramlists become enumerations, the others do not; a metaSize one also gets its count.
    EXPECT_THAT(text, HasSubstr("enum eCanSpeed : uint8_t\n"));
    EXPECT_THAT(text, HasSubstr("const static uint8_t eCanSpeed_META_SIZE = 4U;\n"));
    EXPECT_THAT(text, Not(HasSubstr("enum eInitMask ")));
    // An array is declared once, and its getter takes an index.
    EXPECT_THAT(text, HasSubstr("        eOutput                   injectorOutputs[16];        // default:"));
    EXPECT_THAT(text,
                HasSubstr("        const eOutput&            getInjectorOutputs(const uint32_t index)  const { return "
                          "injectorOutputs[index]; }\n"));
    EXPECT_THAT(text,
                HasSubstr("static_assert(sizeof(eVariables) % 256 == 0, \"WRONG\");\n\n\n\n\n\nclass eTableID\n"));
    // The count is padded to three places, as in the header. The braces are escaped because they
    // are special characters in a regular expression.
    EXPECT_THAT(text, testing::ContainsRegex("        META_COUNT          =" +
                                             wxString::Format("%3i", int(theMemoryMap->tables.size())).utf8_string() +
                                             "\n    \\};\n\\};\n\n#define eINITIAL_TABLES_SIZE "));
    EXPECT_TRUE(text.ends_with("\n\n#endif\n"));
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
}

TEST_F(Headers, AnOverflowingVariableAreaIsReportedAndStillWritten)
{
    // With the quota set 10 bytes below the end of the variables, the reserved space comes out as
    // -10. The overflow is reported with the same amount, and the file is written to its end all
    // the same.
    theMemoryMap->variableQuota = theMemoryMap->variableEnd - 10;
    const std::string text = generate(*this, &eProjectCodeGenerator::create_variablesStructs_h, "variablesStructs.h");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Variable Buffer overflow: 10"));
    EXPECT_THAT(text, HasSubstr("    uint8_t    reserved[-10];\n};\n"));
    EXPECT_TRUE(text.ends_with("#endif\n"));
}

TEST_F(Headers, AllFiveAreWrittenIntoTheSetFolder)
{
    ASSERT_TRUE(theSettingsStore->write("generatedFolder", tempPath("missing")));
    eProjectCodeGenerator().generateAll();
    // A writer that cannot open its file does not stop the next one, so five warnings arrive, in
    // the order in which the files are generated.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Cannot open file 'variablesStructs.h' for writing",
                            "Cannot open file 'tablesAccessors.h' for writing", "Cannot open file 'Log.h' for writing",
                            "Cannot open file 'logStructure.cpp' for writing",
                            "Cannot open file 'logStructure.h' for writing"));

    // The file is there to bring the folder into being, since the generator does not create a
    // missing one.
    writeFile("generated/.keep", "");
    ASSERT_TRUE(theSettingsStore->write("generatedFolder", tempPath("generated")));
    eProjectCodeGenerator().generateAll();
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
    for (const char* name : {"variablesStructs.h", "tablesAccessors.h", "Log.h", "logStructure.cpp", "logStructure.h"})
        EXPECT_TRUE(readFile(tempPath(wxString("generated/") + name)).ends_with("\n")) << name;
}

// The export adds the log base buffer files and UberRegion.h to the five that generateAll()
// writes, all in the folder from the settings.
TEST_F(Headers, TheFirmwareExportWritesEveryGeneratedSourceIntoOneFolder)
{
    writeFile("firmware/.keep", "");
    ASSERT_TRUE(theSettingsStore->write("generatedFolder", tempPath("firmware")));
    exportFirmwareSources();
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
    for (const char* name : {"variablesStructs.h", "tablesAccessors.h", "Log.h", "logStructure.cpp", "logStructure.h",
                             "logBaseBuffer.cpp", "logBaseBuffer.h", "logBaseBuffer.txt", "UberRegion.h"})
        EXPECT_FALSE(readFile(tempPath(wxString("firmware/") + name)).empty()) << name;
    EXPECT_THAT(readFile(tempPath("firmware/UberRegion.h")), HasSubstr("enum eUberRegion : uint8_t\n"));
}

} // namespace
