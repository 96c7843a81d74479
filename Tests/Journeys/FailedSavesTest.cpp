// Every file that the user can save: a full disk or a kill in mid-write leaves the old one whole, and the user is told.
#include "Application/UserFolders.h"
#include "Common/ClientSettings.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/ScopeExit.h"
#include "Common/SettingsStore.h"
#include "Core/ConnectedDevice.h"
#include "Core/DeviceManager.h"
#include "Core/LogChannelSettings.h"
#include "Core/Scope/ScopeData.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Log/LogStore.h"
#include "Model/Project/ProjectFile.h"
#include "Platform/Folders.h"
#include "Protocol/Blowfish.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Elements/ToolBarHelper.h"
#include "UI/Graphs/Analysis/GraphLogExporter.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Graphs/Scope/ScopeAnalysis.h"
#include "UI/Logs/LogObjects.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/wx/DialogHelpers.h"

#include <csignal>
#include <filesystem>
#include <wx/sizer.h>
#include <wx/toolbar.h>

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
struct eSavedFile
{
    const char* name;
    // Any file dialog is answered with `chosenPath`.
    void (*save)();
    // Where the program chooses the file.
    wxString (*path)() = nullptr;
};

wxString chosenPath()
{
    return userPath("chosen");
}

template <int commandId>
void runMenuCommand()
{
    ASSERT_TRUE(theCommands->run(commandId));
}

void clickGraphLogTool(const wxString& label)
{
    wxToolBar* bar = findWindows<wxToolBar>(theGraphLogWindow.get()).at(0);
    for (size_t position = 0; position < bar->GetToolsCount(); ++position)
    {
        if (const wxToolBarToolBase* tool = bar->GetToolByPos(position); tool->GetLabel() == label)
        {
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
    theDeviceManager->setLastUsedDevice(*theCommManager->getCurrentDevice());
}

void saveLogChannels()
{
    theLogChannelSettings->markChanged();
    theLogChannelSettings->saveLogChannelsXmlIfChanged();
}

void saveElementFile()
{
    struct eFrameDialog : wxDialog, eIElementDialog
    {
        using wxDialog::wxDialog;
        bool validate() override { return true; }
        void storeToElement() override {}
        void loadFromElement() override {}
    } dialog{theMainFrame.get(), wxID_ANY, "Frame"};
    dialog.SetSizer(new wxBoxSizer{wxVERTICAL});
    eToolBarHelper toolBar;
    toolBar.createForElementDialog(&dialog, &dialog, theAdapterRegistry->transmitFrames(), "frame");
    toolBar.saveElementFile();
}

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
};

// The system signals the write that finds the disk full. What is on the disk then is what a kill would leave.
std::function<void()> inMidWrite;

class FailedSaves : public eApplicationTest, public testing::WithParamInterface<eSavedFile>
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(eApplicationTest::SetUp());
        openPane(paneType::graphLog);
        theGraphLogRequests->showChannelInGraphLog.emit(theLogMap->engineStateId);
        ASSERT_TRUE(processEventsUntil([] { return theLogStore->endTick() > ticksPerSecond; }));
        simulator->stopClock();
        waitForTicks();

        // What a package is made of. No file manager is to open on it.
        const wxString firmware = "vellix_90_3.bin";
        writeFile("VELLIX/FIRMWARE/" + firmware,
                  readFile(getProgramFolder() + "/../share/simulated/Resources/Firmware/VELLIX/" + firmware));
        theSettingsStore->write("encriptionKey", wxString('7', 56));
        theBlowfishContext->initFromSettings();
        setenv("PATH", home.path().utf8_str(), 1);
    }

    std::vector<std::string> save()
    {
        prompter.messages.clear();
        prompter.files = {chosenPath()};
        GetParam().save();
        return prompter.takeMessages();
    }

    static wxString savedPath() { return GetParam().path ? GetParam().path() : chosenPath(); }

    static std::set<std::string> filesBeside(const wxString& path)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator{wxPathOnly(path).utf8_string()})
            names.insert(entry.path().filename());
        return names;
    }
};

TEST_P(FailedSaves, LeaveTheOldFileWholeAndAreReported)
{
    ASSERT_THAT(save(), IsEmpty());
    const wxString path = savedPath();
    const size_t size = readFile(path).size();
    ASSERT_GT(size, 0U);
    const std::string old = "what was saved before";
    ASSERT_TRUE(tryWriteFile(path, asBytes(old)));
    const std::set<std::string> files = filesBeside(path);

    // The size varies a little with the time of day.
    for (const size_t room : {size_t{0}, size / 2, size - 16})
    {
        SCOPED_TRACE(testing::Message() << "room for " << room << " of " << size << " bytes");
        std::set<std::string> leftByKill;
        std::vector<std::string> messages;
        {
            const eFullDisk full{room};
            const eScopedValue watching{inMidWrite, {[&] { leftByKill.insert(readFile(savedPath())); }}};
            std::signal(SIGXFSZ, [](int) { inMidWrite(); });
            messages = save();
            std::signal(SIGXFSZ, SIG_IGN);
        }
        EXPECT_EQ(leftByKill, std::set{old});
        EXPECT_EQ(readFile(savedPath()), old);
        EXPECT_EQ(filesBeside(path), files);
        EXPECT_THAT(messages, Contains(HasSubstr(wxPathOnly(path).utf8_string())));
    }

    EXPECT_THAT(save(), IsEmpty());
    EXPECT_NEAR(readFile(savedPath()).size(), size, 16);
}

INSTANTIATE_TEST_SUITE_P(, FailedSaves, testing::ValuesIn(savedFiles), [](const auto& row) { return row.param.name; });

// A file that windowless code writes, where and how, and what reads it back.
struct eKilledFile
{
    const char* name;
    const char* file; // In the user's folder, where the program does not choose it.
    bool (*save)(const wxString& path);
    bool (*opens)(const wxString& path);
};

eConnectedDevice deviceWithSerial(uint8_t serial)
{
    eIdentityBlock identity{};
    identity[identityLayout::serialTail] = serial;
    return eConnectedDevice{identity};
}

bool hasNoComplaint()
{
    // The sandbox's.
    return static_cast<eScriptedPrompter&>(*thePrompter).takeMessages().empty();
}

// The user last chose another unit each time, or the list would not be written.
bool saveDeviceList(const wxString&)
{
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
         theSettings->load();
         return wxFileExists(path) && hasNoComplaint();
     }},
    {"DeviceList", "devices.xml", saveDeviceList,
     [](const wxString& path) {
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
class KilledSave : public eLinkTest, public testing::WithParamInterface<eKilledFile>
{
protected:
    void SetUp() override
    {
        plugIn();
        ASSERT_TRUE(tickUntil([] { return theCommManager->isConnected(); }));
        receiveFrames(50);
        ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
        simulator.reset();
    }

    eSingleOwner<eLogChannelSettings> channelSettings{theLogChannelSettings};
};

TEST_P(KilledSave, LeavesTheOldFileWholeAndReadable)
{
    const wxString path = userPath(GetParam().file);
    ASSERT_TRUE(GetParam().save(path));
    const std::string old = readFile(path);
    ASSERT_GT(old.size(), 1U);
    const auto saveUntilKilled = [&] {
        const eFullDisk full{old.size() / 2};
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        GetParam().save(path);
    };
    EXPECT_EXIT(saveUntilKilled(), testing::KilledBySignal(SIGKILL), "");

    EXPECT_EQ(readFile(path), old);
    EXPECT_TRUE(GetParam().opens(path));
    EXPECT_TRUE(GetParam().save(path) && GetParam().opens(path));
    // The half-written copy goes with the next save.
    for (const auto& entry : std::filesystem::directory_iterator{wxFileName{path}.GetPath().utf8_string()})
        EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::StartsWith(".saving-")));
}

INSTANTIATE_TEST_SUITE_P(, KilledSave, testing::ValuesIn(killedFiles), [](const auto& row) { return row.param.name; });
}
