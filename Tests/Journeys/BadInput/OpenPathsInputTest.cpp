// Damaged files handed to the programs the ways their users hand them over: on the command line of either program,
// and to the CAN imports of the project tree, with the whole application around them.
#include "Application/CommandLine.h"
#include "Application/Features.h"
#include "Application/SmallDeviceStart.h"
#include "Common/SettingsStore.h"
#include "Driver.h"
#include "Model/CanFiles/DbcReader.h"
#include "Model/CanFiles/UnitMap.h"
#include "Model/Elements/AdapterRegistry.h"
#include "ModelUse.h"
#include "Samples.h"
#include "SmallDevice/Windows/TDPreviewDialog.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/CanFiles/CanFileCommands.h"

#include <wx/modalhook.h>

namespace
{
constexpr char dbcSample[] = "VERSION \"\"\n"
                             "BU_: ECU DASH\n"
                             "BO_ 100 Engine: 8 ECU\n"
                             " SG_ Speed : 0|16@1+ (0.25,0) [0|16383.75] \"rpm\" DASH\n"
                             " SG_ Temp : 23|8@0- (1,-40) [-40|215] \"\xB0"
                             "C\" DASH\n"
                             " SG_ Mode M : 32|4@1+ (1,0) [0|15] \"\" DASH\n"
                             " SG_ PageA m1 : 40|12@1+ (0.001,0) [0|4] \"V\" DASH\n"
                             "BO_ 2147484672 Body: 6 ECU\n"
                             " SG_ Level : 0|12@1+ (1E-3,+2.5e1) [-1.5E+2|3] \"unit10\" DASH\n"
                             "VAL_ 100 Mode 0 \"Off\" 1 \"On\";\n";

constexpr char changelogSample[] =
    "## 1.10 2024-02-03\n"
    "Steadier *idle*, see [the notes](http://example.com/notes) and help://Engine/idle.\n"
    "| Gain | Before | After |\n| 1 | 2 | 3 |\n"
    "* one\n* two\n"
    "## 1.11-beta 2024-03-04\n**Trying** ~~this~~.\n"
    "## 1.12-experimental 2024-04-01\n![image](a.png)\n";

constexpr char unitMapSample[] = "<UnitMap>"
                                 "<unit from=\"rpm\" to=\"rpm\" caseSensitive=\"0\" scale=\"1\" offset=\"0\"/>"
                                 "<unit from=\"unit10\" to=\"V\" caseSensitive=\"0\" scale=\"0.001\" offset=\"0\"/>"
                                 "<unit from=\"\xC2\xB0"
                                 "C\" to=\"K\" caseSensitive=\"1\" scale=\"1\" offset=\"273.15\"/>"
                                 "</UnitMap>";

// A user who takes what each dialog offers: the import's own choice of frames, the preview closed at once.
class eDialogsTakeTheirDefault : public wxModalDialogHook
{
public:
    eDialogsTakeTheirDefault() { Register(); }
    ~eDialogsTakeTheirDefault() override { Unregister(); }

protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};

using BadOpenedInput = eOfflineApplicationTest;

TEST_F(BadOpenedInput, ProjectsOnTheCommandLineOfTheClient)
{
    const std::string sample = currentProjectXml();
    const eDialogsTakeTheirDefault dialogs;
    const auto read = [&](eMutator& mutator) {
        const wxString path = writeInput(tempPath("in.vellix"), mutator.mutateXml(sample));
        runCommandLine(eCommandLine{.files = {path}});
        return prompter.messages.empty();
    };
    feedBadInput(prompter, {20, read, configurationState, [](eMutator&) { useConfiguration(); }});
}

TEST_F(BadOpenedInput, CanFilesImportedInTheProjectTree)
{
    const eBytes dbc(std::begin(dbcSample), std::end(dbcSample) - 1);
    eDbcConverter converter;
    converter.loadDbcText(dbc);
    converter.finishLoad();
    eUnitMap units;
    const wxString converted = tempPath("sample.canx");
    converter.saveCanx(converted, units);
    const std::string canx = readFile(converted);
    ASSERT_FALSE(canx.empty());

    const eDialogsTakeTheirDefault dialogs;
    const auto read = [&](eMutator& mutator) {
        const bool isDbc = mutator.oneIn(2);
        const eBytes file = isDbc ? mutator.mutateBytes(dbc) : mutator.mutateXml(canx);
        const wxString extension = isDbc ? ".dbc" : ".canx";
        const wxString path = writeInput(tempPath("in" + extension), file);
        theAdapterRegistry->importers.at(extension)(path);
        return prompter.messages.empty();
    };
    feedBadInput(prompter, {60, read, configurationState, [](eMutator&) { useConfiguration(); }});
}

// The unit map that the DBC import takes from its last use, and the one that the converter finds beside the DBC file.
// A map that is refused is told, and the DBC file is taken without it.
TEST_F(BadOpenedInput, UnitMapsOfTheDbcImportAndConverter)
{
    const wxString dbc = writeInput(tempPath("maps/in.dbc"), eBytes(std::begin(dbcSample), std::end(dbcSample) - 1));
    const wxString map = tempPath("maps/in.unitmap");
    const eDialogsTakeTheirDefault dialogs;
    const auto read = [&](eMutator& mutator) {
        writeInput(map, mutator.mutateXml(unitMapSample));
        const bool converting = mutator.oneIn(2);
        if (converting)
        {
            prompter.files = {dbc};
            convertDbcToCanx();
        }
        else
        {
            theSettingsStore->write("lastUnitMapPath", map);
            theAdapterRegistry->importers.at(".dbc")(dbc);
        }
        // The converter reports what it wrote last; a refused map is named.
        EXPECT_TRUE(!converting || prompter.messages.back().starts_with("Written: "))
            << testing::PrintToString(prompter.messages);
        return std::ranges::none_of(prompter.messages,
                                    [&](const std::string& text) { return text.find(map.utf8_string()) != text.npos; });
    };
    feedBadInput(prompter, {60, read, [] { return std::string{}; }});
}

TEST_F(BadOpenedInput, ChangeLogsOnTheCommandLineOfTheDeviceProgram)
{
    const eBytes sample(std::begin(changelogSample), std::end(changelogSample) - 1);
    const eDialogsTakeTheirDefault dialogs;
    const auto noWindow = [](eTarselSession&) {
        ADD_FAILURE() << "the window started in place of a change log";
        return 0;
    };
    const auto read = [&](eMutator& mutator) {
        eBytes file = mutator.mutateBytes(sample);
        if (mutator.oneIn(4))
            file.insert(file.begin(), {0xEF, 0xBB, 0xBF});
        const wxString path = writeInput(tempPath("in.td"), file);
        return startSmallDeviceMode({path}, {}, noWindow, previewChangelogFile) == 0;
    };
    feedBadInput(prompter, {300, read, [] { return std::string{}; }});
}
} // namespace
