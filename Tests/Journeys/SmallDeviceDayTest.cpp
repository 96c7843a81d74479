// A day with the small-device program, through the real program: real keys and clicks, judged by what the devices,
// the bus and the files hold.

#include "Common/ScopeExit.h"
#include "Common/SettingsStore.h"
#include "Simulator/SmallDeviceDescriptors.h"
#include "SmallDevice/Device.h"
#include "Support/CanmatrixPeer.h"
#include "Support/ConnectedTest.h"
#include "Support/LoopbackHttpServer.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/ProgramTest.h"

#include <wx/image.h>

#include <map>
#include <mutex>
#include <sstream>

using testing::ContainsRegex;

namespace
{
constexpr const char* startDialog = "^Halvorn VELLIX Client v2\\.0 ";
constexpr int busKbps = 250; // Not the first rate that the detection tries, nor the adapter's own.
constexpr const char* mainWindow = "^Halvorn VELLIX Client: 250 kbps$";
constexpr const char* messageBox = "^Halvorn VELLIX Client$";
constexpr size_t pendix = 0; // The big-endian sample device, which streams and can be upgraded.
constexpr size_t ostrid = 1; // Listed first, and active at the start: three rows and no heading.
constexpr size_t gainAt = 2; // Its "Gain" (s16, high byte first, tenths).
constexpr uint16_t upgradedVersion = 13;

// In the window's client area, on the tests' screen.
const wxPoint gainValue{253, 341}; // Once the device is active.
const wxPoint moreButton{924, 209};

// Requests from the client to the small devices, and the frame that releases them.
constexpr uint32_t firstRequestId = 0x32;
constexpr uint32_t lastRequestId = 0x33;
const std::array<uint8_t, 8> releaseBytes{0xF0, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};

class SmallDeviceDay : public eProgramTest
{
protected:
    SmallDeviceDay()
    {
        bus.addSampleSmallDevices();
        for (size_t i = 0; i < 2; ++i)
        {
            bus.smallDevice(i)->bitRateKbps = busKbps;
            bus.keypad(i)->bitRateKbps = busKbps;
        }
        bus.bus()->monitor = [this](const eCanFrame& frame) {
            const std::lock_guard lock{m_framesMutex};
            m_frames.push_back(frame);
        };

        const eSimDescriptorBuilder pendixLayout = simBigEndianDevice();
        const std::vector<uint8_t> payload =
            simFirmwarePayload(upgradedVersion, pendixLayout.build(), simDefaultVariables(pendixLayout), 1000);
        const std::vector<uint8_t> file = simFirmwareFile(payload, upgradedVersion, 0x15);
        server.serve("/Pendix/", listingPage({{"Pendix_1.3.bin", "2026-12-01 09:00"}}));
        server.serve("/Pendix/Pendix_1.3.bin", std::string(file.begin(), file.end()));
        theSettingsStore->write(fileServerAddressKey, server.address());
        theSettingsStore->write(fileServerLabelKey, "the test server");
    }

    ~SmallDeviceDay() override { bus.bus()->monitor = nullptr; }

    std::vector<eCanFrame> framesWithId(uint32_t id)
    {
        const std::lock_guard lock{m_framesMutex};
        std::vector<eCanFrame> found;
        std::ranges::copy_if(m_frames, std::back_inserter(found), [id](const eCanFrame& f) { return f.id == id; });
        return found;
    }

    int releaseFrames()
    {
        const std::lock_guard lock{m_framesMutex};
        return static_cast<int>(std::ranges::count_if(m_frames, [](const eCanFrame& f) {
            return f.id >= firstRequestId && f.id <= lastRequestId && f.dlc == 8 && f.data == releaseBytes;
        }));
    }

    std::vector<uint8_t> pendixVariables() { return bus.smallDevice(pendix)->variables; }

    int pendixGain()
    {
        const std::vector<uint8_t> variables = pendixVariables();
        return static_cast<int16_t>(variables.at(gainAt) << 8 | variables.at(gainAt + 1));
    }

    // The program's windows on the screen: the main window, and a pop-up menu while one is open.
    int programWindows() const
    {
        const wxString answer = tempPath("windows");
        eChildProcess{{"xdotool", "search", "--onlyvisible", "--classname", "vellix-devices"}, answer.utf8_string()}
            .wait();
        const std::string text = readFile(answer);
        return static_cast<int>(std::ranges::count(text, '\n'));
    }

    // Opens the menu of the "More..." button, and picks an entry with these keys.
    void more(const std::vector<std::string>& keys)
    {
        waitForWindow(mainWindow);
        // A dialog that has just ended may still be on the screen.
        waitFor("the main window alone", [&] { return programWindows() == 1; });
        repeatUntil(
            "the menu", [] { clickInActiveWindow(moreButton); }, [&] { return programWindows() > 1; });
        press(keys);
    }

    // Does the action in the main window until the window of that title has the keyboard.
    void untilWindow(const std::string& title, const std::function<void()>& action)
    {
        repeatUntil(
            "the window " + title,
            [&] {
                if (isActiveWindow(mainWindow))
                    action();
            },
            [&] { return isActiveWindow(title); });
    }

    // Where the window that has the keyboard lies on the screen.
    wxRect activeWindowRect() const
    {
        const wxString answer = tempPath("geometry");
        eChildProcess{{"xdotool", "getactivewindow", "getwindowgeometry", "--shell"}, answer.utf8_string()}.wait();
        std::map<std::string, int> values;
        std::istringstream lines{readFile(answer)};
        for (std::string line; std::getline(lines, line);)
            if (const size_t equals = line.find('='); equals != std::string::npos)
                values[line.substr(0, equals)] = std::atoi(line.c_str() + equals + 1);
        return {values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]};
    }

    void start()
    {
        program.emplace(std::vector{builtProgram("vellix-devices")}, tempPath("output").utf8_string());
        waitForWindow(startDialog);
        press({"alt+a", "Return"});
        waitForWindow(mainWindow);
    }

    // Activates the device, and makes its gain 33.3 in the grid.
    void editGain()
    {
        // The list's heading takes the keyboard to it; the first device is active, the second is this one.
        repeatUntil(
            "the device to be active",
            [] {
                press({"alt+d", "Down", "Return"});
            },
            [&] { return bus.smallDevice(pendix)->selected; });
        repeatUntil(
            "the gain in the device",
            [] {
                clickInActiveWindow(gainValue);
                press({"ctrl+a"});
                type("33.3\n");
            },
            [&] { return pendixGain() == 333; });
    }

    void saveRestoreAndLoad()
    {
        const std::vector<uint8_t> edited = pendixVariables();
        more({"s"});
        saveAs("Save project file", project, mainWindow);

        more({"r"});
        waitForWindow(messageBox);
        press({"alt+y"});
        const std::vector<uint8_t> defaults = simDefaultVariables(simBigEndianDevice());
        waitFor("the defaults in the device", [&] { return pendixVariables() == defaults; });
        EXPECT_EQ(pendixGain(), 250);

        more({"l"});
        openFile("Load project file", project, mainWindow);
        waitFor("the project's values in the device", [&] { return pendixVariables() == edited; });
    }

    void upgrade()
    {
        const auto requested = [this](const std::string& path) {
            return std::ranges::count(server.requests(), path) > 0;
        };
        constexpr const char* wizard = "^Upgrade wizard$";
        const auto inWizard = [this, wizard](const std::string& key) {
            return [this, wizard, key] {
                if (isActiveWindow(wizard))
                    press({key});
            };
        };
        untilWindow(wizard, [] { press({"alt+u"}); });
        // The server's files, the newest chosen; its download; then the device is programmed.
        repeatUntil("the server's listing", inWizard("alt+n"), [&] { return requested("/Pendix/"); });
        repeatUntil("the download", inWizard("alt+n"), [&] { return requested("/Pendix/Pendix_1.3.bin"); });
        // The download has a progress window of its own, so the wizard loses the keyboard while it runs: Start is
        // pressed until the device is being programmed.
        repeatUntil("the start of the programming", inWizard("Return"), [&] {
            const auto device = bus.smallDevice(pendix);
            return device->inBootloader || device->versionBytes[3] == upgradedVersion;
        });
        waitFor("the new firmware", [&] {
            const auto device = bus.smallDevice(pendix);
            return !device->inBootloader && device->versionBytes[3] == upgradedVersion;
        });
        waitForWindow(mainWindow);
    }

    // Frame 123, bytes 11 22, ten times a second.
    void transmit()
    {
        untilWindow("^Edit transmit CAN frame$", [] { press({"alt+t", "Insert"}); });
        type("123"); // The id has the keyboard, its text selected; the length is the next row.
        press({"Tab", "ctrl+a"});
        type("2");
        press({"Tab", "ctrl+a"});
        type("11"); // Two digits move on to the next byte, and after the last to the activation.
        press({"ctrl+a"});
        type("22");
        press({"alt+c", "Tab", "ctrl+a"});
        type("10");
        press({"Return"});
        waitForWindow(mainWindow);
        waitFor("the frame on the bus", [&] { return framesWithId(0x123).size() >= 3; });
        for (const eCanFrame& frame : framesWithId(0x123))
        {
            EXPECT_EQ(frame.dlc, 2);
            EXPECT_EQ(frame.data[0], 0x11);
            EXPECT_EQ(frame.data[1], 0x22);
            EXPECT_FALSE(frame.isExtended() || frame.remote);
        }
    }

    // What canmatrix makes of the newest stream frame of the device, by the exported file: signal and value.
    std::map<std::string, double> decodedStream()
    {
        const std::vector<eCanFrame> stream = framesWithId(0x400);
        if (stream.empty())
            return {};
        const eCanFrame& newest = stream.back();
        const std::vector<ePeerFrame> frames{{0x400, {newest.data.begin(), newest.data.begin() + newest.dlc}}};
        return bySignal(decodeWithCanmatrix(dbc.utf8_string(), frames, tempPath("frames.txt").utf8_string()));
    }

    void close()
    {
        const int released = releaseFrames();
        waitForWindow(mainWindow);
        closeActiveWindow();
        EXPECT_EQ(program->wait(), 0);
        EXPECT_EQ(readFile(tempPath("output")), "");
        waitFor("the release", [&] { return releaseFrames() > released; });
        EXPECT_EQ(releaseFrames(), released + 1);
    }

    eTestBus bus{std::vector<eUnitSettings>{}}; // The small devices alone.
    eLoopbackHttpServer server;
    std::optional<eChildProcess> program;
    const wxString project = tempPath("day.tsl-Pendix");
    const wxString trace = tempPath("day.trace");
    const wxString dbc = tempPath("day.dbc");

private:
    std::mutex m_framesMutex;
    std::vector<eCanFrame> m_frames;
};

// At twice the scale, Pendix's grid scrolled to its end, then Ostrid's, which has no heading: no pixel of a heading's
// text is left below Ostrid's rows.
TEST_F(SmallDeviceDay, AShortGridKeepsNothingOfALongOneAtTwiceTheScale)
{
    setenv("GDK_SCALE", "2", true);
    const eScopeExit unscaled{[] { unsetenv("GDK_SCALE"); }};
    start();
    const auto activate = [&](size_t device, const char* key) {
        repeatUntil(
            "the device to be active",
            [&] {
                press({"alt+d", key, "Return"});
            },
            [&] { return bus.smallDevice(device)->selected; });
        xdotool({"sleep", "1"});
    };
    activate(pendix, "Down");
    // Thirty turns of the mouse wheel over the grid scroll it to its end.
    xdotool({"getactivewindow", "mousemove", "--window", "%1", "150", "780", "click", "--repeat", "30", "--delay", "50",
             "5"});
    xdotool({"sleep", "1"});
    activate(ostrid, "Up");

    const wxRect window = activeWindowRect();
    const wxImage lowerLeft =
        screenPicture({window.x, window.y + window.height / 2, window.width / 2, window.height / 2});
    int headingText = 0; // The headings' text colour of the dark theme.
    for (int y = 0; y < lowerLeft.GetHeight(); ++y)
        for (int x = 0; x < lowerLeft.GetWidth(); ++x)
            headingText +=
                lowerLeft.GetRed(x, y) == 0xFF && lowerLeft.GetGreen(x, y) == 0xD7 && lowerLeft.GetBlue(x, y) == 0x00;
    EXPECT_EQ(headingText, 0) << "pixels of a heading's colour";
    close();
}

TEST_F(SmallDeviceDay, FromDetectionToTheExportedStream)
{
    start(); // The title says the rate that was found.
    editGain();
    saveRestoreAndLoad();
    upgrade();
    transmit();

    untilWindow("^Save trace file$", [] { press({"alt+s"}); });
    saveAs("Save trace file", trace, mainWindow);
    EXPECT_THAT(readFile(trace), ContainsRegex("Tx +123  2  11 22\n"));

    more({"Up", "Up", "Up", "Return"}); // From the end: "About", the HTML export, the DBC export.
    saveAs("Save .DBC file", dbc, mainWindow);
    // The device streams a temperature of 500 tenths above -40 degrees, mode "Normal" and the ready bit, which the
    // window shows as 10 degC, Normal and 1.
    std::map<std::string, double> decoded = decodedStream();
    EXPECT_NEAR(decoded["Temperature"], 10.0, 0.01) << readFile(dbc);
    EXPECT_EQ(decoded["Mode"], 1);
    EXPECT_EQ(decoded["Ready"], 1);

    close();
}
} // namespace
