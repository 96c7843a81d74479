// A tuner's first day, through the real program: real keys and clicks, judged by what the unit and the files hold.

#include "Application/UserFolders.h"
#include "Common/ClientSettings.h"
#include "Common/Text.h"
#include "Core/LogFiles/LogFile.h"
#include "Journeys/Journey.h"
#include "Model/Channels/LogMap.h"
#include "Model/Project/ProjectFile.h"
#include "Support/TestLog.h"

#include <ranges>

using testing::ContainsRegex;

namespace
{
constexpr const char* lambdaTable = "fuel/lambdaTarget/base1";
constexpr const char* lambdaChannel = "sensors/lambda1";
constexpr const char* functionName = "f_firstDay";
constexpr int displacement = 2500;
constexpr double leanLambda = 1.2; // Between the default targets and the one that is typed.

// On the tests' screen, with the default desktops.
const wxPoint settingsTab{6, 84};
const wxPoint fuelTab{116, 84};
const wxPoint logsTab{326, 84};
const wxPoint elementsTab{400, 84};
const wxPoint newFunctionTool{115, 132}; // After the tools of the CAN frames, table and number.
const wxPoint exportCsvTool{72, 132};
const wxRect fuelGraphTopRow{822, 709, 615, 172}; // Of the graph log on the fuel desktop.

class FirstDay : public eJourney
{
protected:
    int unitDisplacement()
    {
        const auto unit = bus.unit();
        return eByteReader{unit->memory.variable("engine/displacement")}.u16();
    }

    eBytes unitLambdaTable()
    {
        const auto unit = bus.unit();
        const eByteSpan block = unit->memory.tableBlock(bus.description().tables.at(lambdaTable).index);
        return {block.begin(), block.end()};
    }

    static bool namesFunction(const eBytes& bytes)
    {
        return !std::ranges::search(bytes, std::string_view{functionName}).empty();
    }

    void changeSetting()
    {
        type("displacement\n");
        press({"Down"});
        type(wxString::Format("%d\n", displacement));
        waitFor("the setting", [&] { return unitDisplacement() == displacement; });
    }

    // Lambda rises in the graph log beside the table, by a good part of the row.
    void runLeanAndUndo()
    {
        const eBytes before = unitLambdaTable();
        const eRgb lambdaColour =
            theSettings->getGraphColour(theLogMap->getChannelDef(channelNamed(lambdaChannel)).color);
        const eRgb activeTab = colourAt(settingsTab);
        clickOn(fuelTab);
        waitFor("the lambda curve", [&] {
            return colourAt(settingsTab) != activeTab && curveEndsHigh(fuelGraphTopRow, lambdaColour) == false;
        });

        press({"Tab", "ctrl+a"}); // The lambda table is the second pane.
        type("1.3\n");
        waitFor("the table edit", [&] { return unitLambdaTable() != before; });
        letEngineRun();
        waitFor("lambda to rise in the graph", [&] { return curveEndsHigh(fuelGraphTopRow, lambdaColour) == true; });
        press({"ctrl+z"});
        waitFor("the undo", [&] { return unitLambdaTable() == before; });
        letEngineRun();
    }

    void addFunction()
    {
        clickOn(elementsTab);
        clickUntilDialog(newFunctionTool, "New Logical Function");
        press({"ctrl+a"});
        type(functionName);
        press({"ctrl+Return"});
        waitFor("the function", [&] { return namesFunction(bus.unit()->memory.uberBuffer); });
        waitForWindow(mainWindow);
    }

    void saveEverything()
    {
        press({"F2"});
        waitFor("the permanent copy", [&] { return namesFunction(bus.unit()->flash.data); });
        // Behind the progress of the command, which takes the keys until it closes.
        waitForWindow(mainWindow);
        press({"ctrl+s"});
        saveAs("Save Project", project);
        clickOn(logsTab);
        press({"s"});
        saveAs("Save data log", log);
        clickOn(exportCsvTool);
        saveAs("Export raw data to CSV", csv);
    }

    // The values of one of the graph's curves.
    std::vector<double> exportedColumn(const wxString& name) const
    {
        const std::vector<wxString> lines = splitAndTrim(wxString::FromUTF8(readFile(csv)), '\n');
        const int column = wxSplit(lines.at(0), ';').Index(name);
        std::vector<double> values;
        for (const wxString& line : lines)
        {
            const wxArrayString fields = wxSplit(line, ';');
            if (double value = 0; column >= 0 && column < std::ssize(fields) && fields[column].ToCDouble(&value))
                values.push_back(value);
        }
        return values;
    }

    const wxString project = tempPath("first.vellix");
    const wxString log = tempPath("first.vellixlog");
    const wxString csv = tempPath("first.csv");
};

TEST_F(FirstDay, EverythingIsBackAfterARestart)
{
    start();
    changeSetting();
    runLeanAndUndo();
    addFunction();
    saveEverything();
    quit();

    const std::vector<double> lambda = exportedColumn(lambdaChannel);
    ASSERT_FALSE(lambda.empty());
    EXPECT_GT(std::ranges::max(lambda), leanLambda);
    EXPECT_LT(lambda.back(), leanLambda);

    wxString error;
    ASSERT_TRUE(loadLogFile(log, false, error)) << error;
    EXPECT_GT(std::ranges::max(loggedSamples(channelNamed(lambdaChannel))), leanLambda * 1000);

    // The ignition is switched off and on. The client then asks nothing, and saves what the unit has kept.
    bus.unit()->setPowered(false);
    bus.unit()->setPowered(true);
    start();
    const wxString secondProject = tempPath("second.vellix");
    press({"ctrl+shift+s"});
    saveAs("Save Project", secondProject);
    quit();
    EXPECT_THAT(readFile(workingLayoutPath()), ContainsRegex("name=\"Logs\"[^>]*active=\"1\""));

    EXPECT_EQ(unitDisplacement(), displacement);
    EXPECT_TRUE(namesFunction(bus.unit()->memory.uberBuffer));
    for (const wxString& path : {project, secondProject})
    {
        ASSERT_TRUE(loadProject(path));
        EXPECT_TRUE(holdsWorkingImage(*bus.unit())) << path;
    }
}
} // namespace
