// Damaged projects and devices handed to the real small-device program the ways its user hands them over: through
// its window's "Load project..." and "Mount device from file...", firmware files chosen in its upgrade wizard, and a
// device whose descriptor is damaged as the device list is refreshed. After each input the program must run on, come
// back to an idle main window, and stay under the memory limit, and its output (its trace among it) must hold no
// toolkit assertion and no sanitizer's report.
//
// VELLIX_INPUTS gives the number of inputs of each kind (a few: each takes seconds), and VELLIX_SEED the first seed.
#include "Common/Numbers.h"
#include "Mutator.h"
#include "Samples.h"
#include "Simulator/SmallDeviceDescriptors.h"
#include "SmallDeviceInput.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/ProgramTest.h"

#include <wx/utils.h>

#include <fstream>

namespace
{
constexpr const char* startDialog = "^Halvorn VELLIX Client v2\\.0 ";
constexpr const char* mainWindow = "^Halvorn VELLIX Client: 500 kbps$";
constexpr const char* messageBox = "^Halvorn VELLIX Client$";
constexpr size_t pendix = 0; // The big-endian sample device.
constexpr const char* wizard = "^Upgrade wizard$";
constexpr long limitKb = 1024 * 1024;
// In the window's client area, on the tests' screen.
const wxPoint moreButton{924, 209};
const wxPoint pendixRow{100, 80};

int numberFromEnvironment(const char* name, int fallback)
{
    const char* text = getenv(name);
    return text ? parseInt(text, fallback) : fallback;
}

class BadInputOfTheDeviceProgram : public eProgramTest
{
protected:
    BadInputOfTheDeviceProgram() { bus.addSampleSmallDevices(); }
    ~BadInputOfTheDeviceProgram() override { unsetenv("VELLIX_TRACE"); }

    void start()
    {
        // The trace on the output tells of the toolkit's assertions.
        setenv("VELLIX_TRACE", "1", true);
        program.emplace(std::vector{builtProgram("vellix-devices")}, tempPath("output").utf8_string());
        waitForWindow(startDialog);
        press({"alt+a", "Return"});
        waitForWindow(mainWindow);
    }

    // The program's windows on the screen: the main window, and a pop-up menu or a box while one is open.
    int programWindows() const
    {
        const wxString answer = tempPath("windows");
        eChildProcess{{"xdotool", "search", "--onlyvisible", "--classname", "vellix-devices"}, answer.utf8_string()}
            .wait();
        const std::string text = readFile(answer);
        return static_cast<int>(std::ranges::count(text, '\n'));
    }

    std::string fromProc(const char* file) const
    {
        std::ifstream in{"/proc/" + std::to_string(program->id()) + "/" + file};
        return {std::istreambuf_iterator<char>{in}, {}};
    }

    long peakKb() const
    {
        const std::string status = fromProc("status");
        const size_t at = status.find("VmHWM:");
        return at == std::string::npos ? 0 : std::stol(status.substr(at + 6));
    }

    // Answers each box with its default button until the main window alone is left, waiting for events. A box of
    // the toolkit's own, which it titles with the program's name and " Error", fails the input.
    void backToTheIdleWindow(const std::string& input)
    {
        bool toolkitBox = false;
        repeatUntil(
            "an idle main window after " + input,
            [&] {
                if (isActiveWindow(messageBox))
                    press({"Return"});
            },
            [&] {
                toolkitBox = isActiveWindow(" Error$");
                return toolkitBox || (isActiveWindow(mainWindow) && programWindows() == 1 &&
                                      fromProc("wchan").find("poll") != std::string::npos);
            });
        ASSERT_FALSE(toolkitBox) << "the toolkit's own error box came up after " << input;
        ASSERT_FALSE(program->wait(0)) << "the program ended after " << input;
        EXPECT_LT(peakKb(), limitKb) << input;
        const std::string output = readFile(tempPath("output"));
        for (const char* fault : {"ERROR: toolkit assertion", "ERROR: AddressSanitizer", "runtime error:"})
            ASSERT_EQ(output.find(fault), std::string::npos) << input << ":\n" << output.substr(output.find(fault));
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

    // Opens the menu of the "More..." button, and picks an entry with these keys.
    void more(const std::vector<std::string>& keys)
    {
        repeatUntil(
            "the menu",
            [this] {
                if (isActiveWindow(mainWindow))
                    clickInActiveWindow(moreButton);
            },
            [&] { return programWindows() > 1; });
        press(keys);
    }

    // Makes the live Pendix the active row with a double click: the second of the list, after the other sample device.
    void activatePendix()
    {
        waitForWindow(mainWindow);
        repeatUntil(
            "the Pendix to be active",
            [this] {
                if (isActiveWindow(mainWindow))
                    clickInActiveWindow(pendixRow, 2);
            },
            [&] { return bus.smallDevice(pendix)->selected; });
        backToTheIdleWindow("the activation of the Pendix");
    }

    eTestBus bus{std::vector<eUnitSettings>{}}; // The small devices alone.
    std::optional<eChildProcess> program;
};

TEST_F(BadInputOfTheDeviceProgram, ProjectsAndDescriptors)
{
    const int count = numberFromEnvironment("VELLIX_INPUTS", 2);
    const int firstSeed = numberFromEnvironment("VELLIX_SEED", 1);
    start();
    activatePendix();
    const wxString sample = tempPath("sample.tsl-Pendix");
    more({"s"});
    saveAs("Save project file", sample, mainWindow);
    const eEntries entries = unzipped(sample);
    ASSERT_FALSE(entries.empty());

    for (int seed = firstSeed; seed < firstSeed + count; ++seed)
    {
        eMutator mutator(static_cast<uint32_t>(seed));
        const wxString input = tempPath(wxString::Format("in%d.tsl-Pendix", seed));
        damageProject(mutator, entries, input);
        // Loaded into the live device, or mounted as a row of its own, which the refresh then drops.
        const bool mounting = mutator.oneIn(2);
        const std::string what = wxString::Format("the project of seed %d", seed).utf8_string();
        SCOPED_TRACE(what);
        if (mounting)
            more({"Home", "Down", "Down", "Down", "Return"});
        else
            more({"l"});
        openFile(mounting ? "Open project file" : "Load project file", input, "^Halvorn VELLIX Client");
        backToTheIdleWindow(what);
        if (HasFatalFailure())
            return;
        if (mounting)
        {
            press({"alt+r"});
            backToTheIdleWindow(what + ", refreshed");
            activatePendix();
        }
    }

    // Firmware files chosen from the computer in the upgrade wizard. The device then runs whatever it was given, or
    // waits in its bootloader; the next input meets it as it was.
    const eSimDescriptorBuilder layout = simBigEndianDevice();
    const eBytes firmware =
        simFirmwareFile(simFirmwarePayload(13, layout.build(), simDefaultVariables(layout), 1000), 13, 0x15);
    const eSimSmallDevice before = *bus.smallDevice(pendix);
    int ran = 0;
    for (int seed = firstSeed; seed < firstSeed + count; ++seed)
    {
        eMutator mutator(static_cast<uint32_t>(seed));
        eBytes file = mutator.mutateBytes(firmware);
        if (!mutator.oneIn(4))
            repairFirmwareCrcs(file);
        const wxString input = writeInput(tempPath(wxString::Format("%d/Pendix_1.3.bin", seed)), file);
        const std::string what = wxString::Format("the firmware of seed %d", seed).utf8_string();
        SCOPED_TRACE(what);
        untilWindow(wizard, [] { press({"alt+u"}); });
        // From the server to the computer, and on to its file dialog.
        press({"Down"});
        repeatUntil(
            "the file dialog",
            [&] {
                if (isActiveWindow(wizard))
                    press({"alt+n"});
            },
            [&] { return isActiveWindow("^Select firmware$"); });
        openFile("Select firmware", input, wizard);
        press({"Return"});
        backToTheIdleWindow(what);
        if (HasFatalFailure())
            return;
        {
            const auto device = bus.smallDevice(pendix);
            ran += device->versionBytes[3] == 13 && !device->inBootloader;
            device->descriptor = before.descriptor;
            device->variables = before.variables;
            device->versionBytes = before.versionBytes;
            device->inBootloader = false;
        }
        press({"alt+r"});
        wxMilliSleep(300);
        backToTheIdleWindow(what + ", refreshed");
        activatePendix();
    }

    printf("%d firmware files: the device ran %d\n", count, ran);

    const std::vector<uint8_t> descriptor = bus.smallDevice(pendix)->descriptor;
    for (int seed = firstSeed; seed < firstSeed + count; ++seed)
    {
        eMutator mutator(static_cast<uint32_t>(seed));
        bus.smallDevice(pendix)->descriptor = mutator.mutateBytes(descriptor);
        const std::string what = wxString::Format("the descriptor of seed %d", seed).utf8_string();
        SCOPED_TRACE(what);
        waitForWindow(mainWindow);
        press({"alt+r"});
        // The key reaches the window before it is idle again.
        wxMilliSleep(300);
        backToTheIdleWindow(what);
        if (HasFatalFailure())
            return;
    }

    // The sound device is found again.
    bus.smallDevice(pendix)->descriptor = descriptor;
    waitForWindow(mainWindow);
    press({"alt+r"});
    wxMilliSleep(300);
    backToTheIdleWindow("the sound descriptor");
    activatePendix();
    closeActiveWindow();
    EXPECT_EQ(program->wait(), 0);
}
} // namespace
