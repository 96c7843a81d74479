// A tuner's second day, through the real program: another unit's frames from a DBC file, a frame of its own, the
// tuners and wizards, the error memory and the help, all back after a restart. Judged by what the unit, the bus and
// the files hold.

#include "Application/UserFolders.h"
#include "Common/ClientSettings.h"
#include "Journeys/Journey.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Tables/MapTable.h"
#include "Simulator/DiagnosticsMemory.h"
#include "Simulator/UnitCanBus.h"
#include "Support/Windows/Display.h"

#include <wx/image.h>

#include <ranges>

namespace
{
constexpr const char* python = "/usr/bin/python3";
constexpr const char* messageBox = "^Halvorn VELLIX Client$";
constexpr uint32_t gearboxId = 0x3A0;
constexpr uint32_t dashId = 0x4A0;
constexpr const char* clt = "sensors/clt/calibration";

// The gearbox controller's file, as its maker would publish it.
constexpr const char* gearboxDbcScript = R"(
import io, sys
stdout, sys.stdout = sys.stdout, io.StringIO()  # the library prints which formats it lacks
import canmatrix, canmatrix.formats
sys.stdout = stdout
db = canmatrix.CanMatrix()
db.add_ecu(canmatrix.Ecu("Gearbox"))
frame = canmatrix.Frame("GearboxStatus", arbitration_id=canmatrix.ArbitrationId(0x3A0), size=8,
                        transmitters=["Gearbox"])
oil = canmatrix.Signal("GearboxOilTemp", size=8, is_little_endian=True, is_signed=False, factor=1, offset=-40,
                       unit="degC")
oil.set_startbit(0, bitNumbering=1, startLittle=True)
frame.add_signal(oil)
speed = canmatrix.Signal("OutputShaftSpeed", size=16, is_little_endian=True, is_signed=False, factor=0.25, unit="rpm")
speed.set_startbit(8, bitNumbering=1, startLittle=True)
frame.add_signal(speed)
db.add_frame(frame)
canmatrix.formats.dumpp({"": db}, sys.argv[1], dbcExportEncoding="cp1252")
)";

// On the tests' screen, with the default desktops.
const wxPoint settingsTab{6, 84};
const wxPoint elementsTab{400, 84};
const wxPoint analysisTab{485, 84};
const wxPoint settingsFilter{200, 130};
const wxPoint transmitFrameTool{157, 132}; // Of the project tree.
const wxPoint importTool{240, 132};
const wxPoint settingsGraph{1500, 600}; // In the graph log of the settings desktop, with room for its menu.
// The newest seconds of the graph that is made above the row that was clicked, right of its legend, where a curve at
// the top of the row shows.
const wxRect settingsGraphNewRow{1280, 558, 633, 108};
// The same once the help pane stands beside the graph log.
const wxRect graphBesideHelpNewRow{1035, 558, 235, 108};
const wxPoint obd2Download{1131, 632};
const wxPoint obd2Clear{1174, 632};
const wxRect obd2FirstCode{1525, 672, 56, 16}; // The trouble code of the first row.
// Once the help pane is on the settings desktop: its caption, where the tune display has none, and the head of its
// page.
const wxRect helpCaption{1290, 98, 60, 16};
const wxPoint engineGroupRow{60, 157}; // Of the settings that the filter "displacement" leaves
const wxPoint displacementRow{70, 178};
const wxRect helpPage{1290, 150, 620, 120};

class SecondDay : public eJourney
{
protected:
    SecondDay()
    {
        prepareThrottle();
        bus.bus()->monitor = [this](const eCanFrame& frame) {
            if (frame.id == dashId)
                dashFrames.push_back(frame);
        };
        bus.addPeerUnit(std::make_unique<eSimPeerUnit>());
        sendGearbox(20, 1000);
    }

    ~SecondDay() override { bus.bus()->monitor = nullptr; }

    // The first day left a throttle on an H-bridge with both sensor signals on analog inputs, and DBW throttles
    // selected for the pedal. The unit keeps it.
    void prepareThrottle()
    {
        const auto unit = bus.unit();
        const auto set = [&](const char* variable, const char* field, int64_t raw) {
            variableAt(variable).getStruct()->findField(field)->setRawValue(unit->memory.variable(variable).data(),
                                                                            raw);
        };
        set("dbw/throttles0", "output", 52);
        set("sensors/tps0", "mainInput", 14);
        set("sensors/tps0", "checkInput", 15);
        set("sensors/aps", "throttlesType", 1);
        unit->flash.store(unit->memory);
    }

    // What the gearbox sends ten times a second.
    void sendGearbox(int oilCelsius, double shaftRpm)
    {
        const auto speed = static_cast<uint16_t>(shaftRpm * 4);
        const std::array<uint8_t, 3> bytes{static_cast<uint8_t>(oilCelsius + 40), static_cast<uint8_t>(speed),
                                           static_cast<uint8_t>(speed >> 8)};
        bus.peerUnit(0)->send(eCanFrame::withData(gearboxId, bytes), 100);
    }

    // The frames of the user's elements, as the unit runs them.
    std::optional<eUnitReceiveFrame> unitGearboxFrame()
    {
        const auto unit = bus.unit();
        for (const eUnitReceiveFrame& frame : unit->feature<eUnitCanBus>().receiveFrames)
            if (frame.id == gearboxId)
                return frame;
        return std::nullopt;
    }

    std::optional<eCanFrame> lastDashFrame()
    {
        const auto access = bus.bus(); // The monitor runs under the simulator's lock.
        return dashFrames.empty() ? std::nullopt : std::optional{dashFrames.back()};
    }

    eBytes unitTable(const char* path)
    {
        const auto unit = bus.unit();
        const eByteSpan block = unit->memory.tableBlock(bus.description().tables.at(path).index);
        return {block.begin(), block.end()};
    }

    eBytes unitVariable(const char* path)
    {
        const auto unit = bus.unit();
        const eByteSpan bytes = unit->memory.variable(path);
        return {bytes.begin(), bytes.end()};
    }

    bool unitHoldsObd2Errors()
    {
        const auto unit = bus.unit();
        const eBytes& bytes = unit->feature<eDiagnosticsMemory>().bytes;
        return std::ranges::any_of(bytes.begin() + eDiagnosticsMemory::fuelTrimSize, bytes.end(),
                                   [](uint8_t byte) { return byte != 0; });
    }

    static bool names(const eBytes& bytes, std::string_view text) { return !std::ranges::search(bytes, text).empty(); }

    // Light text, as a row that holds an error shows it; the others are grey.
    static bool showsLightText(const wxRect& area)
    {
        const wxImage picture = screenPicture(area);
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                if (picture.GetRed(x, y) > 200 && picture.GetGreen(x, y) > 200 && picture.GetBlue(x, y) > 200)
                    return true;
        return false;
    }

    // A ticked check box is filled with the theme's blue.
    static bool isTicked(const wxRect& box)
    {
        const wxImage picture = screenPicture(box);
        for (int y = 0; y < box.height; ++y)
            for (int x = 0; x < box.width; ++x)
                if (picture.GetBlue(x, y) > 180 && picture.GetRed(x, y) < 60)
                    return true;
        return false;
    }

    void importGearboxDbc()
    {
        if (eChildProcess({python, "-c", gearboxDbcScript, dbc.utf8_string()}, tempPath("dbc.log").utf8_string())
                .wait() != 0)
            throw std::runtime_error{"No DBC file: " + readFile(tempPath("dbc.log"))};
        clickOn(elementsTab);
        clickUntilDialog(importTool, "Open CANX/DBC file");
        eProgramTest::openFile("Open CANX/DBC file", dbc, "^Import DBC file");
        // Select all, and OK. A new window takes keys and clicks only once the toolkit has settled it.
        const std::string dialog = "^Import DBC file";
        repeatUntil(
            "the end of the import",
            [&] {
                if (!isActiveWindow(dialog))
                    return;
                press({"alt+a"});
                clickOn(pointInActiveWindow({-62, -44}));
            },
            [&] { return !isActiveWindow(dialog); });
        waitFor("the gearbox frame in the unit", [&] { return unitGearboxFrame().has_value(); });
        waitForWindow(mainWindow);
    }

    // A new graph of the oil temperature in the graph log, which rises as the gearbox warms up. Its colour is that of
    // the channel which the import gave it.
    void watchOilWarmUp()
    {
        const std::optional<eUnitReceiveFrame> frame = unitGearboxFrame();
        if (!frame || frame->subFrames.empty() || frame->subFrames[0].channels.size() != 2 ||
            !frame->subFrames[0].channels[0].channel)
            throw std::runtime_error{"The unit has not got the gearbox frame's two channels."};
        const uint16_t oil = *frame->subFrames[0].channels[0].channel;
        oilColour = theSettings->getGraphColour(theLogMap->getChannelDef(oil).color);

        clickOn(settingsTab);
        // The graph's menu: Create new graph. A menu that is not up yet takes no keys.
        repeatUntil(
            "the channel choice",
            [&] {
                press({"Escape"});
                clickOn(settingsGraph, 3);
                press({"Down", "Down", "Return"});
            },
            [&] { return isActiveWindow("^Select channels$"); });
        type("GearboxOil");
        press({"Down", "Return"});
        waitForWindow(mainWindow);
        waitFor("the oil temperature curve", [&] { return curveEndsHigh(settingsGraphNewRow, oilColour) == false; });
        sendGearbox(110, 2500);
        letEngineRun();
        waitFor("the oil temperature to rise in the graph",
                [&] { return curveEndsHigh(settingsGraphNewRow, oilColour) == true; });
    }

    // A frame to the dashboard that carries the oil temperature, which the unit sends ten times a second.
    void sendOilTemperatureToTheDash()
    {
        clickOn(elementsTab);
        clickUntilDialog(transmitFrameTool, "^New CANbus Transmit Frame");
        press({"ctrl+a"});
        type("tx_dash");
        press({"Tab", "Tab", "ctrl+a"}); // The CAN id
        type(wxString::Format("0x%X", dashId));
        clickOn(pointInActiveWindow({346, 199})); // The channel of slot 0
        type("GearboxOilTemp");
        press({"ctrl+Return"});
        waitForWindow(mainWindow);
        waitFor("the dash frame on the bus", [&] {
            const std::optional<eCanFrame> frame = lastDashFrame();
            return frame && frame->data[0] == 110;
        });
    }

    void runThrottleTuner()
    {
        const eBytes before = unitVariable("dbw/throttles0");
        press({"alt+t"});
        press({"Down", "Down", "Down", "Down", "Return"}); // DBW tuner...
        const std::string tuner = "^DBW throttle and throttle position calibration$";
        waitForWindow(tuner);
        press({"alt+s"}); // START
        waitFor("the calibration", [&] { return unitVariable("dbw/throttles0") != before; });
        constexpr double longestRunSeconds = 300;
        // Apply, enabled once the calibration has succeeded. A run that failed has put the throttle's settings back in
        // the unit: the tuner starts again, as a tuner would.
        repeatUntil(
            "the end of the tuner",
            [&] {
                if (!isActiveWindow(tuner))
                    return;
                if (unitVariable("dbw/throttles0") == before)
                {
                    press({"alt+s"}); // START AGAIN
                    waitFor("the calibration again", [&] { return unitVariable("dbw/throttles0") != before; });
                    return;
                }
                clickOn(pointInActiveWindow({-60, -43}));
            },
            [&] { return !isActiveWindow(tuner); }, longestRunSeconds);
        waitForWindow(mainWindow);
    }

    void runTemperatureWizard()
    {
        const eBytes before = unitTable(clt);
        clickOn(settingsTab);
        clickOn(settingsFilter);
        press({"ctrl+a"});
        type("coolant calibration");
        const std::string wizard = "^Temperature sensor wizard$";
        repeatUntil(
            "the temperature wizard",
            [&] {
                clickOn({90, 218}, 3); // A cell of the table
                press({"t"});
            },
            [&] { return isActiveWindow(wizard); });
        // A property grid: each value is edited where it is shown.
        const auto enter = [&](int row, int value) {
            clickOn(pointInActiveWindow({365, 21 + 28 * row}));
            press({"ctrl+a"});
            type(std::to_string(value));
            press({"Return"});
        };
        // The point rows are enabled, and their labels light, once "User defined" is the sensor.
        const wxRect firstPointLabel{pointInActiveWindow({20, 183}), wxSize{170, 12}};
        repeatUntil(
            "the user's points",
            [&] {
                if (showsLightText(firstPointLabel))
                    return;
                clickOn(pointInActiveWindow({365, 21})); // Predefined sensors
                press({"End", "Return"});                // User defined
            },
            [&] { return showsLightText(firstPointLabel); });
        const wxPoint bestFit = pointInActiveWindow({262, 77}); // Use table best fit for a sensor
        const wxRect bestFitBox{bestFit - wxPoint{8, 8}, wxSize{16, 16}};
        // Each click on the box turns it over, also on a row that was not selected: so it is clicked once and the
        // screen awaited. A click repeated while a loaded machine has not yet painted the first would turn the best
        // fit on again, and the table would get the best fit's bins.
        waitFor("the best fit on, as the wizard opens", [&] { return isTicked(bestFitBox); });
        clickOn(bestFit);
        waitFor("best fit off", [&] { return !isTicked(bestFitBox); });
        const std::array<std::pair<int, int>, 3> points{{{-40, 50000}, {0, 4000}, {120, 200}}};
        for (size_t i = 0; i < points.size(); ++i)
        {
            enter(6 + 2 * static_cast<int>(i), points[i].first);
            enter(7 + 2 * static_cast<int>(i), points[i].second);
        }
        enter(1, 2200);
        repeatUntil(
            "the end of the wizard",
            [&] {
                if (isActiveWindow(wizard))
                    clickOn(pointInActiveWindow({-154, -53})); // OK
            },
            [&] { return !isActiveWindow(wizard); });
        waitForWindow(mainWindow);
        waitFor("the table in the unit", [&] { return unitTable(clt) != before; });
    }

    void readAndClearErrors()
    {
        waitFor("the coolant fault in the unit", [&] { return unitHoldsObd2Errors(); });
        clickOn(analysisTab);
        repeatUntil(
            "the fault in the error list", [&] { clickOn(obd2Download); },
            [&] { return showsLightText(obd2FirstCode); });
        clickOn(obd2Clear);
        waitForWindow(messageBox); // It asks first, naming how many errors will be lost.
        press({"alt+y"});
        waitFor("the error memory to be cleared", [&] { return !unitHoldsObd2Errors(); });
        waitFor("the empty error list", [&] { return !showsLightText(obd2FirstCode); });
    }

    // The help pane follows the selected setting, and F1 on a pane opens the manual where it describes the pane.
    void readHelp()
    {
        clickOn(settingsTab);
        clickOn(settingsFilter);
        press({"ctrl+a"});
        type("displacement");
        press({"Down", "Down"}); // The group Engine, then its setting Displacement
        press({"alt+h"});
        press({"h"}); // View help
        waitFor("the help pane", [&] { return showsLightText(helpCaption); });
        const auto pageOf = [&] {
            std::vector<uint8_t> shown;
            waitFor("a steady page", [&] {
                const wxImage first = screenPicture(helpPage);
                const std::vector<uint8_t> now(first.GetData(), first.GetData() + helpPage.width * helpPage.height * 3);
                const bool steady = now == shown;
                shown = now;
                return steady;
            });
            return shown;
        };
        const std::vector<uint8_t> displacementPage = pageOf();
        clickOn(engineGroupRow);
        std::vector<uint8_t> groupPage;
        waitFor("the help of the group", [&] {
            groupPage = pageOf();
            return groupPage != displacementPage;
        });
        clickOn(displacementRow);
        waitFor("the help of the setting again", [&] { return pageOf() != groupPage; });

        press({"F1"});
        waitForWindow("^VELLIX manual$");
        if (!activate(mainWindow))
            throw std::runtime_error{"The main window does not come back."};
    }

    void saveProject()
    {
        press({"F2"});
        waitFor("the permanent copy", [&] {
            const auto unit = bus.unit();
            return names(unit->flash.data, "GearboxOilTemp") && names(unit->flash.data, "tx_dash");
        });
        // Behind the progress of the command, which takes the keys until it closes.
        waitForWindow(mainWindow);
        press({"ctrl+s"});
        saveAs("Save Project", project);
    }

    std::vector<eCanFrame> dashFrames; // Under the simulator's lock.
    eRgb oilColour;
    const wxString dbc = tempPath("gearbox.dbc");
    const wxString project = tempPath("second.vellix");
};

TEST_F(SecondDay, TheNewFeaturesAreBackAfterARestart)
{
    start();
    importGearboxDbc();
    watchOilWarmUp();
    sendOilTemperatureToTheDash();
    runThrottleTuner();
    runTemperatureWizard();
    readAndClearErrors();
    readHelp();
    saveProject();
    quit();

    // Overnight the ignition is off, and the gearbox cools down. The client starts where it was left.
    {
        const auto access = bus.bus();
        dashFrames.clear();
    }
    sendGearbox(20, 1000);
    bus.unit()->setPowered(false);
    bus.unit()->setPowered(true);
    start();
    waitFor("the gearbox frame in the unit", [&] { return unitGearboxFrame().has_value(); });
    waitFor("the oil temperature curve", [&] { return curveEndsHigh(graphBesideHelpNewRow, oilColour) == false; });
    sendGearbox(110, 2500);
    waitFor("the oil temperature to rise in the graph",
            [&] { return curveEndsHigh(graphBesideHelpNewRow, oilColour) == true; });
    waitFor("the dash frame on the bus", [&] {
        const std::optional<eCanFrame> frame = lastDashFrame();
        return frame && frame->data[0] == 110;
    });
    const wxString secondProject = tempPath("third.vellix");
    press({"ctrl+shift+s"});
    saveAs("Save Project", secondProject);
    quit();
    EXPECT_THAT(readFile(workingLayoutPath()), testing::HasSubstr("HelpPanel"));

    for (const wxString& path : {project, secondProject})
    {
        SCOPED_TRACE(path.utf8_string());
        ASSERT_TRUE(loadProject(path));
        EXPECT_TRUE(holdsWorkingImage(*bus.unit()));
        const eMapTable& temperatures = tableAt(clt);
        ASSERT_EQ(temperatures.width(), 20);
        // Raw cells at bins in millivolts of the fixed layout.
        for (const auto& [millivolts, raw] : {std::pair{1000, 649}, {2000, 275}, {4000, -162}})
        {
            int column = 0;
            while (column < temperatures.width() && temperatures.xAxis().getRawBin(column) != millivolts)
                ++column;
            ASSERT_LT(column, temperatures.width()) << millivolts << " mV";
            EXPECT_EQ(temperatures.getRawCell(column, 0), raw) << millivolts << " mV";
        }
        const eMapVariable& throttle = variableAt("dbw/throttles0");
        EXPECT_NEAR(throttle.getStruct()
                        ->findField("kPAboveLimp")
                        ->getScaledValue(theMemoryMap->workingImage.data() + throttle.offset),
                    5.093, 1 / 256.0);
    }
    const auto unit = bus.unit();
    EXPECT_TRUE(names(unit->memory.uberBuffer, "GearboxOilTemp"));
    EXPECT_TRUE(names(unit->memory.uberBuffer, "tx_dash"));
}
} // namespace
