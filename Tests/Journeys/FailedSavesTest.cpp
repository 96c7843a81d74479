// Every file that the user can save: a full disk or a kill in mid-write leaves the old one whole, and the user is told.
#include "Application/CodeGenerators/ProjectCodeGenerator.h"
#include "Application/UserFolders.h"
#include "Common/ClientSettings.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/ScopeExit.h"
#include "Common/SettingsStore.h"
#include "Core/ConnectedDevice.h"
#include "Core/DeviceManager.h"
#include "Core/LogChannelSettings.h"
#include "Core/Scope/ScopeAnalysis.h"
#include "Core/Scope/ScopeData.h"
#include "Model/CanFiles/CanxImport.h"
#include "Model/CanFiles/DbcReader.h"
#include "Model/CanFiles/UnitMap.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/Log/LogStore.h"
#include "Model/Project/ProjectFile.h"
#include "Platform/Folders.h"
#include "Protocol/Blowfish.h"
#include "SmallDevice/Package.h"
#include "SmallDevice/StreamExport.h"
#include "SmallDevice/TraceRecorder.h"
#include "SmallDevices/StreamFixture.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/Graphs/Analysis/GraphLogExporter.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Keypads/PinoutCommand.h"
#include "UI/Panes/LogObjects.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/wx/DialogHelpers.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// One row of the first table. `save` takes no argument and returns nothing, because these saves
// run as the user starts them and report through message boxes alone.
struct eSavedFile
{
    // Ends up as the suffix of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores.
    const char* name;
    // Any file dialog is answered with `chosenPath`.
    void (*save)();
    // Where the program chooses the file.
    wxString (*path)() = nullptr;
};

// Used both as the answer to file dialogs and as the fallback of savedPath(), so the test looks
// where the save was sent.
wxString chosenPath()
{
    return userPath("chosen");
}

// The command is a template argument so that each instantiation is a plain function that fits the
// table's `void (*)()`.
template <int commandId>
void runMenuCommand()
{
    ASSERT_TRUE(theCommands->run(commandId));
}

// Finds the tool by its label, since the table knows no ids, and sends the event that a click
// would.
void clickGraphLogTool(const wxString& label)
{
    wxToolBar* bar = findWindows<wxToolBar>(findGraphLog()).at(0);
    for (size_t position = 0; position < bar->GetToolsCount(); ++position)
    {
        if (const wxToolBarToolBase* tool = bar->GetToolByPos(position); tool->GetLabel() == label)
        {
            // A command event climbs from the bar to its parents, so a handler bound on the window
            // around the bar gets it too.
            wxCommandEvent click{wxEVT_TOOL, tool->GetId()};
            bar->ProcessWindowEvent(click);
        }
    }
}

void saveScope()
{
    eScopeData capture;
    capture.assign({}, std::vector<eScopeSample>(1000));
    capture.writeFile(chosenPath());
}

void saveDeviceList()
{
    // Back and forth, because a list that has not changed is not written.
    theDeviceManager->setLastUsedDevice(eConnectedDevice{{}});
    // Ends on the connected device, so every run leaves the same list and the next one again finds
    // two changes to make. Needs a current device, as the pointer is dereferenced at once.
    theDeviceManager->setLastUsedDevice(*theCommManager->getCurrentDevice());
}

void saveLogChannels()
{
    // Without the mark a repeated save of the same settings would have nothing to write, and no
    // write would find the disk full.
    theLogChannelSettings->markChanged();
    theLogChannelSettings->saveLogChannelsXmlIfChanged();
}

void saveElementFile()
{
    // Both a window and the element interface, so the tool bar gets the same object for two of its
    // parameters.
    struct eFrameDialog : wxDialog, eIElementDialog
    {
        using wxDialog::wxDialog;
        // Lets the save go ahead; the two empty methods below leave the element as it is.
        bool validate() override { return true; }
        void storeToElement() override {}
        void loadFromElement() override {}
    } dialog{theMainFrame.get(), wxID_ANY, "Frame"};
    // The dialog owns its sizer and deletes it, hence the bare `new`. The tool bar helper is
    // declared after the dialog and so is destroyed before it.
    dialog.SetSizer(new wxBoxSizer{wxVERTICAL});
    eToolBarHelper toolBar;
    toolBar.createForElementDialog(&dialog, &dialog, theAdapterRegistry->transmitFrames(), "frame");
    toolBar.saveElementFile();
}

// Rows without a path function save to chosenPath(). The others give a function and not a value,
// because the table is built before any test runs and the answer can change, as with the newest
// quick save.
const eSavedFile savedFiles[] = {
    {"Project", runMenuCommand<command::saveProjectAs>},
    {"QuickSave", runMenuCommand<command::makePermanent>, [] { return theDeviceManager->findNewestQuickSave(); }},
    {"Log", [] { clickGraphLogTool("Save log"); }},
    {"Csv", [] { clickGraphLogTool("Export to CSV"); }},
    {"Scope", saveScope},
    {"Layout", runMenuCommand<command::storeDesktops>, workingLayoutPath},
    {"LayoutTemplate", runMenuCommand<command::saveDesktopsTemplate>},
    {"Settings", [] { theSettings->save(); }, [] { return userPath("config.xml"); }},
    {"DeviceList", saveDeviceList, [] { return userPath("devices.xml"); }},
    {"LogChannels", saveLogChannels, [] { return userPath("logChannels.xml"); }},
    {"Package", [] { theCommManager->buildPackageCommand(); }},
    {"ElementFile", saveElementFile},
    {"Png", [] { exportWindowToPng(theMainFrame.get()); }},
    {"PinoutPage", [] { writePinoutPage([](const wxString&) { return true; }); },
     [] { return joinPath(theDeviceManager->getCurrentDeviceDir(), "pinout.html"); }},
};

// Names only, in a set, because a directory is listed in no particular order. Comparing two of
// these sets shows a leftover temporary copy as well as a lost file. Throws if the folder does not
// exist.
std::set<std::string> filesBeside(const wxString& path)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator{wxPathOnly(path).utf8_string()})
        names.insert(entry.path().filename());
    return names;
}

// The system signals the write that finds the disk full. What is on the disk then is what a kill would leave: the
// handler compares it with what was there before, with the calls that a signal handler may make.
struct eMidWrite
{
    // Bare pointers, so that the handler allocates nothing. They point into strings of the test,
    // which have to outlive the save.
    const char* path = nullptr;
    const char* before = nullptr;
    size_t beforeSize = 0;
    // `volatile sig_atomic_t` is the type that a handler may write and the interrupted code may
    // read. `seen` counts the signals; `differed` stays 1 once set, until the test resets it.
    volatile sig_atomic_t seen = 0;
    volatile sig_atomic_t differed = 0;
};
// Global, because a signal handler is passed nothing but the signal's number.
eMidWrite midWrite;

void lookInMidWrite(int)
{
    // The calls below may set errno, while the code that was interrupted may still want its own
    // value.
    const int savedErrno = errno;
    char text[256];
    const int file = open(midWrite.path, O_RDONLY);
    // The old text has 21 bytes, far fewer than the buffer, so a longer file shows by its length:
    // a new one of 1000 bytes reads as 256, an emptied one as 0, a missing one as -1.
    const ssize_t length = file < 0 ? -1 : read(file, text, sizeof text);
    if (file >= 0)
        close(file);
    // Spelled out because `++` on a volatile is deprecated in C++20.
    midWrite.seen = midWrite.seen + 1;
    // The length is compared first, so memcmp never looks at bytes that were not read.
    if (length != static_cast<ssize_t>(midWrite.beforeSize) || memcmp(text, midWrite.before, midWrite.beforeSize) != 0)
        midWrite.differed = 1;
    errno = savedErrno;
}

// Runs once for each row of savedFiles, against the whole application with its windows, since most
// rows start from a menu command or a tool.
class FailedSaves : public eApplicationTest, public testing::WithParamInterface<eSavedFile>
{
protected:
    void SetUp() override
    {
        // A failed ASSERT only leaves the function it stands in; this macro makes a failure in the
        // base's SetUp end this one too.
        ASSERT_NO_FATAL_FAILURE(eApplicationTest::SetUp());
        openPane(paneType::graphLog);
        theGraphLogRequests->showChannelInGraphLog.emit(theLogMap->engineStateId);
        // The log and CSV rows need something to save, so more than a second of log is awaited.
        ASSERT_TRUE(processEventsUntil([] { return theLogStore->endTick() > ticksPerSecond; }));
        // With the clock stopped the log no longer grows, so the size measured at the first save
        // still holds for the later ones.
        simulator->stopClock();
        waitForTicks();

        // What a package is made of. No file manager is to open on it.
        const wxString firmware = "vellix_90_3.bin";
        writeFile("VELLIX/FIRMWARE/" + firmware,
                  readFile(getProgramFolder() + "/../share/simulated/Resources/Firmware/VELLIX/" + firmware));
        // The key has to be in the store before the context is set up from the settings.
        theSettingsStore->write("encriptionKey", wxString('7', 56));
        theBlowfishContext->initFromSettings();
        // With only the sandbox's folder in PATH, a program started by its bare name is not found.
        // The 1 replaces the value already there.
        setenv("PATH", home.path().utf8_str(), 1);
    }

    // Drops messages left from before and sets the dialog's answer afresh, so each save starts
    // alike. An empty result means that the user was told nothing.
    std::vector<std::string> save()
    {
        prompter.messages.clear();
        prompter.files = {chosenPath()};
        GetParam().save();
        return prompter.takeMessages();
    }

    // Asked anew at each use, since a path function looks up its answer at the time of the call.
    static wxString savedPath() { return GetParam().path ? GetParam().path() : chosenPath(); }
};

TEST_P(FailedSaves, LeaveTheOldFileWholeAndAreReported)
{
    // A good save comes first: it shows where the file goes and how long it is, which the amounts
    // of room below are taken from.
    ASSERT_THAT(save(), IsEmpty());
    const wxString path = savedPath();
    const size_t size = readFile(path).size();
    ASSERT_GT(size, 0U);
    const std::string old = "what was saved before";
    // The real content gives way to a short known text, which the signal handler can compare
    // within its fixed buffer.
    ASSERT_TRUE(tryWriteFile(path, asBytes(old)));
    const std::set<std::string> files = filesBeside(path);

    // The size varies a little with the time of day.
    for (const size_t room : {size_t{0}, size / 2, size - 16})
    {
        // For a file of 1000 bytes the rooms are 0, 500 and 984: the first write fails, one in the
        // middle, or one near the end. The last catches a save that does not check its final
        // writes. The file has to be longer than 16 bytes, as the sizes are unsigned.
        SCOPED_TRACE(testing::Message() << "room for " << room << " of " << size << " bytes");
        // A named string, because midWrite.path points into it for the whole round.
        const std::string target = savedPath().utf8_string();
        midWrite.path = target.c_str();
        midWrite.before = old.data();
        midWrite.beforeSize = old.size();
        midWrite.seen = 0;
        midWrite.differed = 0;
        std::vector<std::string> messages;
        {
            // The block limits the full disk to the save, so that the checks after it can read and
            // report freely.
            const eFullDisk full{room};
            std::signal(SIGXFSZ, lookInMidWrite);
            messages = save();
            // Ignored, the signal no longer ends the process, which is its default action; a write
            // past the limit just fails with EFBIG.
            std::signal(SIGXFSZ, SIG_IGN);
        }
        // Guards the other checks: if no write had met the limit, an unchanged file would prove
        // nothing.
        EXPECT_GT(midWrite.seen, 0) << "no write found the disk full";
        EXPECT_EQ(midWrite.differed, 0) << "a kill in the middle of the save would have left another file";
        EXPECT_EQ(readFile(savedPath()), old);
        // The failed save has to clear away its own temporary copy.
        EXPECT_EQ(filesBeside(path), files);
        EXPECT_THAT(messages, Contains(HasSubstr(wxPathOnly(path).utf8_string())));
    }

    // With room again the same save succeeds, so the failures have left nothing behind that blocks
    // it.
    EXPECT_THAT(save(), IsEmpty());
    EXPECT_NEAR(readFile(savedPath()).size(), size, 16);
}

// With the prefix left empty, a test is called
// FailedSaves.LeaveTheOldFileWholeAndAreReported/Project.
INSTANTIATE_TEST_SUITE_P(, FailedSaves, testing::ValuesIn(savedFiles), [](const auto& row) { return row.param.name; });

// A file that windowless code writes, where and how, and what reads it back.
struct eKilledFile
{
    const char* name;
    const char* file; // In the user's folder, where the program does not choose it.
    // True when the save succeeded. Some rows ignore the path because the program picks its own;
    // `file` must then be the name the program uses.
    bool (*save)(const wxString& path);
    bool (*opens)(const wxString& path);
};

// Identities that differ in this one byte are enough to make two different devices.
eConnectedDevice deviceWithSerial(uint8_t serial)
{
    eIdentityBlock identity{};
    identity[identityLayout::serialTail] = serial;
    return eConnectedDevice{identity};
}

// For calls that return no result, a message box is the only sign of failure. The cast is
// unchecked, so thePrompter has to be the scripted one.
bool hasNoComplaint()
{
    // The sandbox's.
    return static_cast<eScriptedPrompter&>(*thePrompter).takeMessages().empty();
}

// The user last chose another unit each time, or the list would not be written.
bool saveDeviceList(const wxString&)
{
    // The killed child counts in its own copy: after a good save with 1 it dies writing 2, and the
    // parent, still at 1, then saves 2 itself.
    static uint8_t serial = 0;
    theDeviceManager->setLastUsedDevice(deviceWithSerial(++serial));
    return hasNoComplaint();
}

bool saveLogChannels(const wxString&)
{
    theLogChannelSettings->markChanged();
    theLogChannelSettings->saveLogChannelsXmlIfChanged();
    return hasNoComplaint();
}

bool exportCsv(const wxString& path)
{
    // A single channel over the whole log, passed as a range of one element.
    eChannelSelection engineState;
    engineState.setChannel(theLogMap->engineStateId);
    return eExportCSV{}.exportToFile(path, {&engineState, 1}, 0, theLogStore->endTick());
}

const eKilledFile killedFiles[] = {
    {"Project", "car.vellix", [](const wxString& path) { return saveProject(path); },
     [](const wxString& path) { return loadProject(path); }},
    {"Log", "car.vellixlog", [](const wxString& path) { return theCommManager->saveLog(path); },
     [](const wxString& path) {
         wxString error;
         return theCommManager->loadLog(path, error, false);
     }},
    {"Scope", "car.vellixscp", [](const wxString& path) { return theCommManager->saveScope(path); },
     [](const wxString& path) { return eScopeData{}.readFile(path); }},
    {"Settings", "config.xml", [](const wxString&) { return theSettings->save(); },
     [](const wxString& path) {
         // load() is given no path and its result is not used, so the file's presence and the
         // silence of the prompter have to tell.
         theSettings->load();
         return wxFileExists(path) && hasNoComplaint();
     }},
    {"DeviceList", "devices.xml", saveDeviceList,
     [](const wxString& path) {
         // A new manager has to get the device from the disk, while the global one holds it in
         // memory. After the kill both still have the device of the last good save, as the child's
         // change died with it.
         return eDeviceManager{}.getLastUsedDevice() == theDeviceManager->getLastUsedDevice() && wxFileExists(path) &&
                hasNoComplaint();
     }},
    {"LogChannels", "logChannels.xml", saveLogChannels,
     [](const wxString& path) {
         theLogChannelSettings->loadLogChannelsXml();
         return wxFileExists(path) && hasNoComplaint();
     }},
    {"Csv", "car.csv", exportCsv, [](const wxString& path) { return eSandbox::readFile(path).starts_with("TIME;"); }},
};

// A unit has sent a log and a scope capture, and is gone again, so that no thread runs: a death test forks, and would
// lose it midway.
class eUnitGone : public eLinkTest
{
protected:
    // The order matters: the log and the capture need the connection, and the simulator goes last,
    // once both are in memory.
    void SetUp() override
    {
        plugIn();
        ASSERT_TRUE(tickUntil([] { return theCommManager->isConnected(); }));
        receiveFrames(50);
        ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
        simulator.reset();
    }

    // The LogChannels row works on the global theLogChannelSettings, which this member is tied to
    // for as long as the fixture lives.
    eSingleOwner<eLogChannelSettings> channelSettings{theLogChannelSettings};
};

class KilledSave : public eUnitGone, public testing::WithParamInterface<eKilledFile>
{
};

// A kill in the middle of the save that follows a good one.
void expectAKillToLeaveTheOldFile(const wxString& path, const std::function<bool()>& save,
                                  const std::function<bool()>& opens)
{
    ASSERT_TRUE(save());
    const std::string old = eSandbox::readFile(path);
    // At least two bytes, so that half of them is neither nothing nor the whole file.
    ASSERT_GT(old.size(), 1U);
    // Runs in the forked child, so the limit and the handler never reach the parent. Should no
    // write meet the limit, the child is not killed and the check below fails.
    const auto saveUntilKilled = [&] {
        const eFullDisk full{old.size() / 2};
        // SIGKILL cannot be caught, so no destructor or error path gets to tidy up, just as in a
        // real kill.
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        save();
    };
    EXPECT_EXIT(saveUntilKilled(), testing::KilledBySignal(SIGKILL), "");

    // Memory is the child's own but the disk is shared, so the parent sees here what the kill
    // left.
    EXPECT_EQ(eSandbox::readFile(path), old);
    EXPECT_TRUE(opens());
    // The next save has to work despite the leftover copy, and `opens` then reads what that save
    // wrote.
    EXPECT_TRUE(save() && opens());
    // The half-written copy goes with the next save.
    for (const auto& entry : std::filesystem::directory_iterator{wxFileName{path}.GetPath().utf8_string()})
        EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::StartsWith(".saving-")));
}

TEST_P(KilledSave, LeavesTheOldFileWholeAndReadable)
{
    const wxString path = userPath(GetParam().file);
    expectAKillToLeaveTheOldFile(
        path, [&] { return GetParam().save(path); }, [&] { return GetParam().opens(path); });
}

INSTANTIATE_TEST_SUITE_P(, KilledSave, testing::ValuesIn(killedFiles), [](const auto& row) { return row.param.name; });

// The files of the CAN frames, the help, the small devices and the developer tools. The program chooses where the
// file goes, or the user does; a save that fails says why, where the program shows it.
struct eToldSave
{
    const char* name;
    // Called while the fixture is being built; it may prepare things too, as
    // generatedSourcesPath() does.
    wxString (*where)();
    // False when the save failed, with the reason added to `told`.
    bool (*save)(const wxString& path, std::vector<std::string>& told);
    bool (*opens)(const wxString& path);
};

// What the sandbox's message boxes showed, added to `told`. True when none did.
bool nothingShown(std::vector<std::string>& told)
{
    const std::vector<std::string> shown = static_cast<eScriptedPrompter&>(*thePrompter).takeMessages();
    told.insert(told.end(), shown.begin(), shown.end());
    return shown.empty();
}

// Hands the result on, so that a save can return it directly. The message is taken by reference
// and read only here, after the save has run, so callers may pass the string that the same
// expression fills.
bool toldIf(bool saved, const wxString& message, std::vector<std::string>& told)
{
    if (!saved)
        told.push_back(message.utf8_string());
    return saved;
}

// Shared by writer and reader, so that a map cut off between two rules is noticed by its count.
constexpr int unitMapRules = 200;

bool saveUnitMap(const wxString& path, std::vector<std::string>& told)
{
    eUnitMap map;
    for (int rule = 0; rule < unitMapRules; ++rule)
        map.addRule({wxString::Format("unit%i", rule), "degC", rule % 2 == 0, 1.5, -40});
    return toldIf(map.save(path), map.failure, told);
}

bool opensUnitMap(const wxString& path)
{
    eUnitMap map;
    return map.load(path) && map.rules().size() == size_t{unitMapRules};
}

constexpr int helpEntries = 100;

wxString helpDocumentPath()
{
    return userPath(joinPath("Help", "Content", "engine.xml"));
}

// The help editor's store of one entry, into a document of many.
bool saveHelpEntry(const wxString& path, std::vector<std::string>& told)
{
    // The document is built once, at the first save; later saves change one entry in it, and the
    // rest is there to be lost.
    if (!wxFileExists(path))
    {
        std::string document = "<?xml version=\"1.0\"?>\n<content version=\"2\">\n";
        for (int entry = 0; entry < helpEntries; ++entry)
            document += "<item id=\"engine/item" + std::to_string(entry) +
                        "\" name=\"Item\" edited=\"0\">"
                        "<bodyTD>What the item does, in a sentence or two.</bodyTD></item>\n";
        document += "</content>\n";
        if (!createFolders(wxPathOnly(path)) || !tryWriteFile(path, asBytes(document)))
            return false;
    }
    // Counts up so that each store brings a new text and the document really changes.
    static int edit = 0;
    wxString why;
    const wxString text = wxString::Format("Edit %i of the entry, with a [link](help://engine/item1).", ++edit);
    return toldIf(theHelpDatabase->storeEntryText(path, "engine/item7", text, why), why, told);
}

bool opensHelpEntry(const wxString& path)
{
    eHelpEntryTexts texts;
    // The document starts out with another body, so "Edit " shows that the stored text arrived and
    // not just that the file can be read.
    return theHelpDatabase->readEntryFromFile(texts, path, "engine/item7", false) && texts.body.StartsWith("Edit ");
}

// A small device as the window holds it after reading it from the bus, and its stream.
struct eStreamingDevice
{
    eActiveDevice active{simBigEndianDevice()};
    eTSTraceRecorder trace;

    eStreamingDevice()
    {
        std::array<uint8_t, 8> data{};
        // Varies what is recorded. Frame 10, for example, sets data[2] to 10 and leaves the other
        // bytes as they were, with id 0x601, third argument 1, time 10000 and a last argument of
        // true.
        for (uint32_t frame = 0; frame < 20000; ++frame)
        {
            data[frame % 8] = static_cast<uint8_t>(frame);
            trace.addFrame(0x600 + frame % 3, data, static_cast<uint8_t>(frame % 9), uint64_t{frame} * 1000, false,
                           frame % 4 != 0);
        }
    }

    // Built at the first call and then shared by all rows that use it, so a row must not change
    // it.
    static eStreamingDevice& the()
    {
        static eStreamingDevice device;
        return device;
    }
};

bool saveDeviceProject(const wxString& path, std::vector<std::string>& told)
{
    wxString message;
    return toldIf(writePackage(*eStreamingDevice::the().active.device, path, message), message, told);
}

bool opensDeviceProject(const wxString& path)
{
    eTSDevice device;
    wxString message;
    // Reads into an empty device and compares its variables with those of the device that was
    // written, in order.
    return readPackage(device, path, message) &&
           std::ranges::equal(device.variables(), eStreamingDevice::the().active.device->variables());
}

const wxString traceStart = "2026-12-29 08:00:00";

bool saveTrace(const wxString& path, std::vector<std::string>& told)
{
    wxString error;
    return toldIf(eStreamingDevice::the().trace.writeTraceFile(path, traceStart, error), error, told);
}

// Nothing in the program reads a trace back: it is for other tools, and is whole when it has all its lines.
bool opensTrace(const wxString& path)
{
    // Each entry has one line after the header: with a header of 3 lines, 20000 entries would make
    // 20003. The closing line break shows that the last line is not cut short.
    const std::string text = eSandbox::readFile(path);
    return text.starts_with(traceHeader(traceStart)) && text.ends_with("\n") &&
           std::ranges::count(text, '\n') ==
               std::ranges::count(traceHeader(traceStart), '\n') + std::ssize(eStreamingDevice::the().trace.entries());
}

bool saveStreamCanx(const wxString& path, std::vector<std::string>& told)
{
    // The writer's result is not used here; a failure shows in the message boxes.
    writeCanxFile(*eStreamingDevice::the().active.device, eStreamingDevice::the().active.state, path);
    return nothingShown(told);
}

bool opensCanx(const wxString& path)
{
    const eCanxFile file = readCanxFile(path);
    return file.failures.empty() && !file.messages.empty();
}

bool saveStreamDbc(const wxString& path, std::vector<std::string>& told)
{
    writeDbcFile(*eStreamingDevice::the().active.device, eStreamingDevice::the().active.state, path);
    return nothingShown(told);
}

bool opensDbc(const wxString& path)
{
    eDbcConverter dbc;
    return dbc.loadDbcFile(path) && !dbc.messages.empty();
}

// The developer's converter writes the CANX file beside the DBC file.
bool convertDbc(const wxString& path, std::vector<std::string>& told)
{
    // For bus/bus.canx this is bus/bus.dbc. It is written only when missing, so after the first
    // good save a full disk or a kill hits the CANX file alone.
    const wxString dbcPath = replaceFileExtension(path, "dbc");
    if (!wxFileExists(dbcPath) && !saveStreamDbc(dbcPath, told))
        return false;
    const std::vector<wxString> texts = eDbcConverter::convertFile(dbcPath);
    // The last text is the verdict, and starts with "Failed" when the file was not written.
    const bool saved = !texts.empty() && !texts.back().StartsWith("Failed");
    if (!saved)
        told.push_back(texts.back().utf8_string());
    return saved;
}

wxString generatedSourcesPath()
{
    const wxString folder = userPath("generated");
    if (theSettingsStore->read("generatedFolder") != folder)
    {
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(createFolders(folder) && theSettingsStore->write("generatedFolder", folder));
    }
    return generatedSourcePath("variablesStructs.h");
}

bool saveGeneratedSources(const wxString&, std::vector<std::string>& told)
{
    exportFirmwareSources();
    return nothingShown(told);
}

bool opensGeneratedSource(const wxString& path)
{
    // The closing `#endif` is the header's last line, so a file cut short lacks it.
    return eSandbox::readFile(path).ends_with("#endif\n");
}

const eToldSave toldSaves[] = {
    {"UnitMap", [] { return userPath("car.unitmap"); }, saveUnitMap, opensUnitMap},
    {"HelpContent", helpDocumentPath, saveHelpEntry, opensHelpEntry},
    {"DeviceProject", [] { return userPath("pump.tsl-Pendix"); }, saveDeviceProject, opensDeviceProject},
    {"Trace", [] { return userPath("20261229_0800.trace"); }, saveTrace, opensTrace},
    {"StreamCanx", [] { return userPath("pump.canx"); }, saveStreamCanx, opensCanx},
    {"StreamDbc", [] { return userPath("pump.dbc"); }, saveStreamDbc, opensDbc},
    {"DbcToCanx", [] { return userPath(joinPath("bus", "bus.canx")); }, convertDbc, opensCanx},
    {"GeneratedSources", generatedSourcesPath, saveGeneratedSources, opensGeneratedSource},
};

class ToldSave : public eUnitGone, public testing::WithParamInterface<eToldSave>
{
protected:
    // Members are initialised after the base class, so the fixture's base is already built when
    // `where` asks for the user's folder.
    wxString path = GetParam().where();

    bool save()
    {
        std::vector<std::string> told;
        // A save that succeeds but still complains counts as failed, with its message as the
        // reason. When the save itself fails, the right-hand side is not reached.
        return GetParam().save(path, told) && (told.empty() || (ADD_FAILURE() << told.front(), false));
    }

    bool opens() const { return GetParam().opens(path); }
};

TEST_P(ToldSave, AKillLeavesTheOldFileWholeAndReadable)
{
    // Some rows save into a folder of their own, which has to exist before the first save.
    createFolders(wxPathOnly(path));
    expectAKillToLeaveTheOldFile(
        path, [&] { return save(); }, [&] { return opens(); });
}

TEST_P(ToldSave, AFullDiskIsToldAndLosesNothing)
{
    createFolders(wxPathOnly(path));
    ASSERT_TRUE(save());
    const std::string old = eSandbox::readFile(path);
    const std::set<std::string> files = filesBeside(path);
    // For 1000 bytes the rooms are 0, 500 and 999, the last one byte short. Each new save has to
    // be at least as long as the old one, or it would fit.
    for (const size_t room : {size_t{0}, old.size() / 2, old.size() - 1})
    {
        SCOPED_TRACE(testing::Message() << "room for " << room << " of " << old.size() << " bytes");
        std::vector<std::string> told;
        {
            const eFullDisk full{room};
            // Calls the row's save directly, since the fixture's save() keeps what was told to
            // itself.
            EXPECT_FALSE(GetParam().save(path, told));
        }
        // The message names the file, so that the user knows which one was not saved.
        EXPECT_THAT(told, Contains(HasSubstr(wxFileName{path}.GetFullName().utf8_string())));
        EXPECT_EQ(eSandbox::readFile(path), old);
        EXPECT_EQ(filesBeside(path), files);
        // Checked in every round, so that a failed save that upsets the reader is pinned to the
        // amount of room that caused it.
        EXPECT_TRUE(opens());
    }
    EXPECT_TRUE(save() && opens());
}

INSTANTIATE_TEST_SUITE_P(, ToldSave, testing::ValuesIn(toldSaves), [](const auto& row) { return row.param.name; });
}
