// The client and its installation: other descriptions, shipped firmware, and the program as a process.

#include "Application/UserFolders.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/ModelEvents.h"
#include "Model/Project/ProjectFile.h"
#include "Platform/Folders.h"
#include "Shell/Frame.h"
#include "Shell/ProbePane.h"
#include "Support/Windows/ProgramTest.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{
// A copy of the installation that the test may add to.
class OwnInstallation : public eWithProbes<eOfflineApplicationTest>
{
protected:
    // The base's SetUp() is not called, so no application runs yet and a test can add its files
    // before it starts one.
    void SetUp() override
    {
        namespace fs = std::filesystem;
        const fs::path copy = tempPath("installation").utf8_string();
        fs::create_directory(copy);
        for (const char* folder : {"Xml", "Resources"})
            fs::copy(fs::path{getDataFolder().utf8_string()} / folder, copy / folder, fs::copy_options::recursive);
        // Comes after the copying, since getDataFolder() in the loop must still name the real
        // installation. From here on the tests that write to the data folder change only the copy.
        setenv("VELLIX_DATA", copy.c_str(), true);
    }
};

TEST_F(OwnInstallation, NoPaneOutlivesItsDescriptionAndTheDesktopsComeBack)
{
    // Makes a version 89 out of the files of version 90, so that there is a second description to
    // switch to.
    for (const auto pathOf : {projectDescriptionPath, logDescriptionPath})
        ASSERT_TRUE(wxCopyFile(pathOf(getDataFolder(), 90), pathOf(getDataFolder(), 89)));
    startApplication();
    loadDesktops({"ab", "c"});
    typeText("kept");

    // Version 90 is already in use, so the call returns false, although the field then names the
    // minor version 1.
    EXPECT_FALSE(theMainFrame->selectFirmwareVersion(90, 1));
    EXPECT_EQ(statusText(eStatusField::Firmware), "FW: 90.1");

    // This one is closed, and still waits for its destruction.
    theMainFrame->showPane("Probe", "d");
    theMainFrame->onClosePane();

    // Starts at 1 so that the check below also fails if the event never comes.
    size_t survivors = 1;
    // Counts the panes at the moment the description closes, including the one that was closed
    // above and still waits to be destroyed.
    const eSubscription watching = theModelEvents->descriptionClosing.subscribe(
        [&] { survivors = findWindows<eContainerPane>(theMainFrame.get()).size(); });
    EXPECT_TRUE(theMainFrame->selectFirmwareVersion(89, eConnectionHost::anyMinorVersion));
    EXPECT_EQ(survivors, 0u);
    EXPECT_EQ(statusText(eStatusField::Firmware), "FW: 89.x");
    // The panes are built anew after the switch, and both their arrangement and the text typed
    // into them have to come back.
    EXPECT_EQ(tiles(), "ab");
    EXPECT_EQ(probe("a")->field->GetValue(), "kept");
    waitForTicks();
}

TEST_F(OwnInstallation, ShippedFirmwareIsCopiedOnlyWhenItHasChanged)
{
    // A fixed time, given to the source twice, so that its content can change while its time does
    // not.
    const wxDateTime shipped{1, wxDateTime::Jan, 2024};
    const wxFileName source = writeFile("installation/Resources/Firmware/VELLIX/vellix_90_3.bin", "first");
    writeFile("installation/Resources/Firmware/VELLIX/notes.txt", "other");
    source.SetTimes(nullptr, &shipped, nullptr);
    createUserFolders();
    installDefaultFiles();
    const wxFileName copy{userPath("FIRMWARE"), source.GetFullName()};
    EXPECT_EQ(readFile(copy.GetFullPath()), "first");
    // The folder is not copied as a whole: a file that is no firmware by its name stays behind.
    EXPECT_FALSE(wxFileExists(userPath("FIRMWARE/notes.txt")));

    writeFile("installation/Resources/Firmware/VELLIX/vellix_90_3.bin", "later");
    // The content is new, but the time is set back and "first" and "later" are both five bytes
    // long. Nothing is copied, so the decision does not rest on the content.
    source.SetTimes(nullptr, &shipped, nullptr);
    installDefaultFiles();
    EXPECT_EQ(readFile(copy.GetFullPath()), "first");

    // Now the time moves on as well, and the same content is copied.
    source.Touch();
    installDefaultFiles();
    EXPECT_EQ(readFile(copy.GetFullPath()), "later");
}

// A file replaced whole gets a new number.
ino_t fileNumber(const wxString& path)
{
    struct stat status
    {
    };
    // A path that cannot be examined gives 0.
    return ::stat(path.utf8_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(OwnInstallation, TheFactoryDesktopsAreWrittenOnlyWhereTheCopyDiffers)
{
    createUserFolders();
    installDefaultFiles();
    const wxString copy = programDefaultLayoutPath();
    const ino_t first = fileNumber(copy);
    installDefaultFiles();
    // The same number means that the second run did not replace the file.
    EXPECT_EQ(fileNumber(copy), first);

    // One space more is enough of a difference: the copy is written again from the installed file.
    writeFile("VELLIX/programDefault.vellixlayout", readFile(installedLayoutPath()) + " ");
    installDefaultFiles();
    EXPECT_EQ(readFile(copy), readFile(installedLayoutPath()));
}

using Program = eProgramTest;

// Its tests run once for each scale in the list below, 1 and 2.
class ScaledProgram : public Program, public testing::WithParamInterface<int>
{
};

INSTANTIATE_TEST_SUITE_P(Scale, ScaledProgram, testing::Values(1, 2));

TEST_P(ScaledProgram, ConnectsShowsEveryDesktopAndExitsWithoutAWordOnStderr)
{
    // A child takes over the environment at its start, so this has to be set before the program is
    // launched.
    setenv("GDK_SCALE", std::to_string(GetParam()).c_str(), true);
    // Declared before the program and so destroyed after it: the bus is there for as long as the
    // program runs.
    const eTestBus bus;
    eChildProcess program{{builtProgram("vellix")}, tempPath("output").utf8_string()};
    ASSERT_TRUE(activate("Device name: Car$"));
    for (const char* desktop : {"2", "3", "4", "5", "6", "7"})
        xdotool({"key", std::string{"ctrl+"} + desktop, "sleep", "0.3"});

    xdotool({"key", "alt+x"});
    // The title of the question is the bare name. The main window's title goes on after it, so the
    // `$` keeps the two apart.
    ASSERT_TRUE(activate("^Halvorn VELLIX Client$"));
    xdotool({"key", "alt+y"});
    EXPECT_EQ(program.wait(), 0);
    EXPECT_EQ(readFile(tempPath("output")), "");
    // The exit stores which desktop was in view, here the one reached by the last of the keys.
    EXPECT_THAT(readFile(workingLayoutPath()), testing::ContainsRegex("name=\"Analysis\"[^>]*active=\"1\""));
}

// The software renderer of the Fuel desktop's surface keeps threads of its own, as many as the machine has processors,
// which carry the program's name: the exit names only the program's own threads, and says nothing of them.
TEST_F(Program, ExitsQuietlyAfterTheSurfaceWasDrawnBySoftwareWithItsThreads)
{
    const std::string before = getenv("LP_NUM_THREADS") ? getenv("LP_NUM_THREADS") : "";
    // Fixes the number of threads, so the check below does not depend on the machine. The variable
    // is put back as soon as the child has started, because it belongs to the whole test process.
    setenv("LP_NUM_THREADS", "4", true);
    const eTestBus bus;
    eChildProcess program{{builtProgram("vellix")}, tempPath("output").utf8_string()};
    setenv("LP_NUM_THREADS", before.c_str(), true);
    ASSERT_TRUE(activate("Device name: Car$"));
    xdotool({"key", "ctrl+2", "sleep", "1"});
    const std::string tasks = "/proc/" + std::to_string(program.id()) + "/task";
    int rendererThreads = 0;
    // Linux lists each thread of a process as a folder under `task`, with the thread's name in
    // `comm`.
    for (const auto& task : std::filesystem::directory_iterator{tasks})
    {
        std::string name;
        std::getline(std::ifstream{task.path() / "comm"}, name);
        rendererThreads += name.starts_with("llvmpipe");
    }
    EXPECT_EQ(rendererThreads, 4) << "the surface was drawn in software, with threads";

    xdotool({"key", "alt+x"});
    ASSERT_TRUE(activate("^Halvorn VELLIX Client$"));
    xdotool({"key", "alt+y"});
    EXPECT_EQ(program.wait(), 0);
    EXPECT_EQ(readFile(tempPath("output")), "");
}

TEST_F(Program, OnceInstalledItFindsItsDataAndItsDriversFromAnyFolder)
{
    // The space in the folder's name is deliberate: the Exec lines work only if the path in them
    // is quoted.
    const std::string prefix = tempPath("my programs").utf8_string();
    ASSERT_EQ((eChildProcess{{"cmake", "--install", builtProgram(".."), "--prefix", prefix}}.wait()), 0);
    EXPECT_THAT(readFile(prefix + "/share/applications/vellix.desktop"),
                testing::HasSubstr("Exec=\"" + prefix + "/bin/vellix\""));
    EXPECT_THAT(readFile(prefix + "/share/applications/vellix-devices.desktop"),
                testing::HasSubstr("Exec=\"" + prefix + "/bin/vellix-devices\""));
    EXPECT_TRUE(wxFileExists(prefix + "/bin/vellix-devices"));
    EXPECT_FALSE(wxDirExists(prefix + "/share/vellix/Resources/Firmware/VELLIX"));

    const eTestBus bus;
    // Started from the root folder, where a path relative to the build or the installation would
    // lead nowhere.
    const eChildProcess program{{"env", "--chdir=/", prefix + "/bin/vellix"}};
    EXPECT_TRUE(activate("Device name: Car$"));
}

class StartingProgram : public eProgramTest
{
protected:
    // Answers the messages that the start shows, then exits as a user would.
    static testing::AssertionResult answerAndExit(eChildProcess& program, int messages);
};

// Goes through the start in the order in which the windows show: each message is closed with
// Return, then the title ending in "Disconnected" proves that the main window is up, and alt+x and
// alt+y leave. The result names the step that failed, so the caller sees more than a false.
testing::AssertionResult StartingProgram::answerAndExit(eChildProcess& program, int messages)
{
    for (int message = 0; message < messages; ++message)
    {
        if (!activate("^Halvorn VELLIX Client$") || !xdotool({"key", "Return"}))
            return testing::AssertionFailure() << "message " << message << " did not show";
    }
    if (!activate("Disconnected$"))
        return testing::AssertionFailure() << "the main window did not show";
    xdotool({"key", "alt+x"});
    if (!activate("^Halvorn VELLIX Client$") || !xdotool({"key", "alt+y"}))
        return testing::AssertionFailure() << "the exit was not asked";
    // An empty optional also differs from 0, so a program that gives no exit code counts as failed
    // and is reported as -1.
    if (const std::optional<int> code = program.wait(); code != 0)
        return testing::AssertionFailure() << "exit code " << code.value_or(-1);
    return testing::AssertionSuccess();
}

TEST_F(StartingProgram, StartsWithFilesNestedPastAnyUseInItsFolderAndSetsThemAside)
{
    std::string nested;
    // The `</b>` stands inside a comment and closes nothing, so 300000 elements are left open. A
    // count that took it for a closing tag would see hardly any depth.
    for (int level = 0; level < 300000; ++level)
        nested += "<a><!--</b>-->";
    const char* names[] = {"config.xml", "devices.xml", "logChannels.xml"};
    for (const char* name : names)
        writeFile(wxString{"VELLIX/"} + name, nested);

    eChildProcess program{{builtProgram("vellix"), "-offline"}, tempPath("output").utf8_string()};
    // One message is expected for each of the three files.
    EXPECT_TRUE(answerAndExit(program, std::size(names)));
    for (const char* name : names)
    {
        EXPECT_EQ(readFile(userPath(wxString{name} + ".damaged")), nested) << name;
    }
}

TEST_F(StartingProgram, SaysWhyAProjectWhoseNameIsNoUtf8CannotBeOpened)
{
    ASSERT_TRUE(saveProject(tempPath("tune.vellix")));
    // The byte E9 followed by a dot is not valid UTF-8. The project is saved under a plain name
    // first and then renamed with the raw bytes.
    const std::string name = home.path().utf8_string() + "/caf\xE9.vellix";
    ASSERT_EQ(rename(tempPath("tune.vellix").utf8_str(), name.c_str()), 0);
    eChildProcess program{{builtProgram("vellix"), "-offline", name}, tempPath("output").utf8_string()};
    // The message follows the window.
    ASSERT_TRUE(activate("Disconnected$"));
    EXPECT_TRUE(answerAndExit(program, 1));
}

TEST_F(Program, TheCodecSelfTestRunsInsteadOfTheWindows)
{
    // The self test has to give back the same 5000 bytes in the `_d` file.
    writeFile("VELLIX/Test/e_18M/test18M.raw", std::string(5000, 'x'));
    EXPECT_EQ((eChildProcess{{builtProgram("vellix"), "-c"}}.wait()), 0);
    EXPECT_EQ(readFile(userPath("Test/e_18M/test18M._d")), std::string(5000, 'x'));
    // A normal start creates this folder, so its absence shows that the start was never reached.
    EXPECT_FALSE(wxDirExists(userPath("DEFAULT")));
}
}

TEST(Sources, ReadXmlOnlyThroughTheGuardedLoaderAndKeepTheirLayers)
{
    // The script reports a breach through its exit status; 0 means that it found none.
    EXPECT_EQ(std::system(VELLIX_SOURCE_DIR "/scripts/check-layers"), 0);
}
