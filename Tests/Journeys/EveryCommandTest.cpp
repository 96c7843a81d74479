// Every registered command, and every pane type with every tool of its tool bars and every entry of its menus, with
// the tools of the dialogs that they open, whatever the state of the link.

#include "Core/LogFiles/LogFile.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Tables/TableConfig.h"
#include "Support/ChildProcess.h"
#include "Support/TestLog.h"
#include "Support/Windows/ApplicationTest.h"
#include "Support/Windows/MenuSpots.h"
#include "UI/Elements/ProjectTreeWindow.h"
#include "UI/Graphs/GraphContainer.h"
#include "UI/Graphs/GraphStyle.h"
#include "UI/Graphs/LogUserWindow.h"
#include "UI/Logs/LogGroupList.h"
#include "UI/Logs/TuneDisplay/TuneDisplayPanel.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneCatalogue.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/Panes/TabWindow.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/eventfilter.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/toolbar.h>

#include <filesystem>
#include <ranges>
#include <set>
#include <typeinfo>

namespace
{
enum class eLink
{
    connected,
    offline,
    unpluggedInDialogs
};

// Agrees to every question, presses OK in every dialog (and Cancel if it stays), and leaves every pop-up menu but the
// one that the test chooses from.
class eAgreeingUser : public eScriptedPrompter, wxModalDialogHook, wxEventFilter, wxTimer
{
public:
    explicit eAgreeingUser(const wxString& saveFolder) : m_saveFolder{saveFolder}
    {
        Register();
        AddFilter(this);
        Start(10);
    }

    ~eAgreeingUser() override
    {
        RemoveFilter(this);
        thePrompter.exchange(m_previous);
    }

    // Called before each answer. A dialog stays open until it returns true.
    std::function<bool()> whileAsked = [] { return true; };
    int dialogCount = 0;
    // The next menu to open is left to the test, with its submenus.
    bool sparesNextMenu = false;
    std::vector<int> commandsRun; // From menus and the main frame's timer.

    int showMessage(const eMessage& message) override
    {
        whileAsked();
        // Without an adapter this one would be asked for ever.
        if (!message.labels.empty() && message.labels.front() == "Retry")
            return message.style & wxNO ? wxNO : wxCANCEL;
        return message.style & wxYES ? wxYES : wxOK;
    }

    std::optional<int> choose(const eChoiceRequest& request) override { return request.selected; }

    std::optional<wxString> askText(const eTextRequest& request) override
    {
        whileAsked();
        return request.value.empty() ? std::nullopt : std::optional{request.value};
    }

    std::optional<wxString> askFileToSave(const eFileRequest&) override
    {
        whileAsked();
        return m_saveFolder + "/saved";
    }

    // A data log, where one is asked for; nothing is opened otherwise.
    wxString logToOpen;
    int logsOpened = 0;
    // A CAN file, where one is asked for: those that the request offers, by turns.
    std::vector<wxString> canFilesToOpen;
    int canFilesOpened = 0;

    std::optional<wxString> askFileToOpen(const eFileRequest& request) override
    {
        whileAsked();
        std::vector<wxString> offered;
        for (const wxString& path : canFilesToOpen)
        {
            if (request.wildcard.Contains("*." + wxFileName{path}.GetExt()))
                offered.push_back(path);
        }
        if (!offered.empty())
            return offered[canFilesOpened++ % offered.size()];
        if (logToOpen.empty() || !request.wildcard.Contains(wxString{"*."} + logFileExtension))
            return std::nullopt;
        ++logsOpened;
        return logToOpen;
    }

    // The kinds of dialog whose tools have been used, each once.
    std::set<std::string> dialogsWithToolsUsed;
    int dialogToolsUsed = 0;

    void report() const
    {
        std::cout << "dialogs answered: " << dialogCount << "\ntools used in dialogs: " << dialogToolsUsed << " of "
                  << dialogsWithToolsUsed.size() << " kinds\nCAN files opened: " << canFilesOpened << '\n';
    }

private:
    struct eOpenDialog
    {
        wxDialog* dialog;
        bool toolsUsed = false;
        std::vector<wxWindow*> windowsBeforeTools; // What was open when the tools ran; the rest they opened.
        bool toolWindowsClosed = false;
        size_t toolsToRun = 0;
        bool okPressed = false;
        bool okHandled = false;
    };

    int Enter(wxDialog* dialog) override
    {
        // The desktop's own dialogs cannot be ended from outside.
        if (dynamic_cast<wxDirDialog*>(dialog) || dynamic_cast<wxFileDialog*>(dialog))
            return wxID_CANCEL;
        m_dialogs.push_back(std::make_shared<eOpenDialog>(dialog));
        ++dialogCount;
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override
    {
        std::erase_if(m_dialogs, [dialog](const auto& open) { return open->dialog == dialog; });
    }

    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU)
            commandsRun.push_back(event.GetId());
        wxMenu* menu = event.GetEventType() == wxEVT_MENU_OPEN || event.GetEventType() == wxEVT_MENU_CLOSE
                           ? static_cast<wxMenuEvent&>(event).GetMenu()
                           : nullptr;
        if (menu && event.GetEventType() == wxEVT_MENU_OPEN)
        {
            m_openMenus.push_back(menu);
            if (std::exchange(sparesNextMenu, false))
                m_spared = menu;
        }
        else if (menu)
        {
            std::erase(m_openMenus, menu);
            if (menu == m_spared)
                m_spared = nullptr;
        }
        return Event_Skip;
    }

    bool isSpared(wxMenu* menu) const
    {
        for (; menu; menu = menu->GetParent())
        {
            if (menu == m_spared)
                return true;
        }
        return false;
    }

    void Notify() override
    {
        if (!m_openMenus.empty() && !isSpared(m_openMenus.back()))
            eChildProcess{{"xdotool", "key", "Escape"}}.wait();
        else if (!m_dialogs.empty() && m_dialogs.back()->dialog->IsModal() && whileAsked())
            answer(m_dialogs.back());
    }

    // Before OK, every tool of the dialog's tool bars is used, once for each kind of dialog.
    bool useTools(const std::shared_ptr<eOpenDialog>& open)
    {
        if (std::exchange(open->toolsUsed, true) || dialogsWithToolsUsed.contains(typeid(*open->dialog).name()))
            return false;
        std::vector<std::pair<wxWeakRef<wxToolBar>, int>> tools;
        for (wxToolBar* bar : findWindows<wxToolBar>(open->dialog))
        {
            for (size_t index = 0; index < bar->GetToolsCount(); ++index)
            {
                const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(index));
                if (tool->IsButton() && tool->IsEnabled())
                    tools.emplace_back(bar, tool->GetId());
            }
        }
        if (tools.empty())
            return false;
        dialogsWithToolsUsed.insert(typeid(*open->dialog).name());
        open->windowsBeforeTools.assign(wxTopLevelWindows.begin(), wxTopLevelWindows.end());
        dialogToolsUsed += static_cast<int>(tools.size());
        // One at a time: a tool can open a dialog of its own, which this timer answers.
        open->toolsToRun = tools.size();
        for (const auto& [bar, id] : tools)
            open->dialog->CallAfter([open, bar, id] {
                if (bar)
                    bar->OnLeftClick(id, !bar->GetToolState(id));
                --open->toolsToRun;
            });
        return true;
    }

    // OK can open a further dialog, which this timer must be free to answer.
    void answer(const std::shared_ptr<eOpenDialog>& open)
    {
        if (open->dialog->IsActive() && useTools(open))
            return;
        // A window that a tool opened, the manual say, is closed, and the dialog gets the keyboard back.
        if (open->toolsToRun > 0)
            return;
        if (open->toolsUsed && !open->windowsBeforeTools.empty() && !std::exchange(open->toolWindowsClosed, true))
        {
            for (wxWindow* window : wxTopLevelWindows)
            {
                const bool isAsked =
                    std::ranges::any_of(m_dialogs, [&](const auto& each) { return each->dialog == window; });
                if (!isAsked && window->IsShown() && std::ranges::count(open->windowsBeforeTools, window) == 0)
                    window->Close();
            }
            open->dialog->Raise();
            return;
        }
        if (open->okHandled)
            open->dialog->EndModal(wxID_CANCEL);
        else if ((open->dialog->IsActive() || open->toolWindowsClosed) && !std::exchange(open->okPressed, true))
            open->dialog->CallAfter([open] {
                // Where nothing is chosen yet, the user takes all there is.
                wxWindow* ok = open->dialog->FindWindow(wxID_OK);
                for (wxButton* button : findWindows<wxButton>(open->dialog))
                {
                    wxCommandEvent selectAll{wxEVT_BUTTON, button->GetId()};
                    if (ok && !ok->IsEnabled() && button->GetLabelText() == "Select all" && button->IsEnabled())
                        button->ProcessWindowEvent(selectAll);
                }
                wxCommandEvent press{wxEVT_BUTTON, wxID_OK};
                if (ok && ok->IsEnabled())
                    ok->ProcessWindowEvent(press);
                open->okHandled = true;
            });
    }

    wxString m_saveFolder;
    eIPrompter* m_previous = thePrompter.exchange(this);
    std::vector<std::shared_ptr<eOpenDialog>> m_dialogs;
    std::vector<wxMenu*> m_openMenus;
    wxMenu* m_spared = nullptr;
};

// An entry of a pop-up menu, by the labels that lead to it: {"Set log frequency", "50 Hz"}.
using eMenuPath = std::vector<wxString>;

// The enabled entries that run a command, by the order in which they are shown.
std::vector<eMenuPath> enabledEntries(const wxMenu& menu, const eMenuPath& above = {})
{
    std::vector<eMenuPath> entries;
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator() || !item->IsEnabled())
            continue;
        eMenuPath path = above;
        path.push_back(item->GetItemLabelText());
        if (const wxMenu* submenu = item->GetSubMenu())
            std::ranges::copy(enabledEntries(*submenu, path), std::back_inserter(entries));
        else
            entries.push_back(path);
    }
    return entries;
}

struct eChoice
{
    std::vector<std::string> keys;
    int commandId;
};

// The keys that choose that entry, as far as the menu offers it: the arrows pass over separators and disabled entries.
std::optional<eChoice> choiceOf(const wxMenu& menu, std::span<const wxString> path)
{
    std::vector<std::string> keys{"Home"};
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        if (item->IsSeparator() || !item->IsEnabled())
            continue;
        if (item->GetItemLabelText() != path.front())
        {
            keys.push_back("Down");
            continue;
        }
        const wxMenu* submenu = item->GetSubMenu();
        if (path.size() == 1)
        {
            keys.push_back("Return");
            return submenu ? std::nullopt : std::optional{eChoice{keys, item->GetId()}};
        }
        const std::optional<eChoice> further = submenu ? choiceOf(*submenu, path.subspan(1)) : std::nullopt;
        if (!further)
            return std::nullopt;
        keys.push_back("Right"); // This opens the submenu with its first entry chosen.
        std::ranges::copy(further->keys | std::views::drop(1), std::back_inserter(keys));
        return eChoice{keys, further->commandId};
    }
    return std::nullopt;
}

class Everything : public eApplicationTest, public testing::WithParamInterface<eLink>
{
protected:
    void SetUp() override
    {
        const wxString browser = writeFile("bin/xdg-open", "#!/bin/sh\n");
        std::filesystem::permissions(browser.utf8_string(), std::filesystem::perms::owner_all);
        setenv("PATH", (tempPath("bin") + ":" + getenv("PATH")).utf8_str(), true);
        if (GetParam() != eLink::offline)
            plugIn();
        // Another unit on the bus, as the project tree imports it and the developer converts it.
        canFiles = {writeFile("unitfiles/gearbox.canx", R"(<?xml version="1.0" encoding="UTF-8"?>
<CANbuseXport><mob id="gearbox" canbusID="0x610" ext="0">
  <frame offset="0"><channel id="gear" type="u8" byteOffset="0"/>
    <channel id="oilTemp" type="s16-be" byteOffset="2" offset="-400" decimalPlaces="1" unit="C"/></frame>
</mob></CANbuseXport>
)"),
                    writeFile("unitfiles/body.dbc", "BO_ 1570 Body: 8 ECU\n"
                                                    " SG_ Speed : 0|16@1+ (0.01,0) [0|0] \"km/h\" X\n"
                                                    " SG_ Page M : 16|8@1+ (1,0) [0|0] \"\" X\n"
                                                    " SG_ Fuel m0 : 24|8@1+ (0.5,0) [0|0] \"%\" X\n"
                                                    " SG_ Washer m1 : 24|8@1+ (1,0) [0|0] \"\" X\n")};
    }

    std::vector<wxString> canFiles;

    void letUserAgree()
    {
        user.emplace(home.path());
        user->canFilesToOpen = canFiles;
        if (GetParam() == eLink::unpluggedInDialogs)
            user->whileAsked = [this] {
                if (m_acting)
                    device()->setPluggedIn(false);
                return !m_acting || !theCommManager->isConnected();
            };
    }

    // Afterwards the link is as it was before, and only the main frame is open.
    void act(const std::function<void()>& action)
    {
        m_acting = true;
        action();
        m_acting = false;
        waitForTicks(1);
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (window != theMainFrame.get() && window->IsShown())
                window->Close();
        }
        if (!simulator)
            return;
        device()->setPluggedIn(true);
        ASSERT_TRUE(processEventsUntil([] { return theCommManager->isConnected(); }, 60));
    }

    // The path of the first pane of that type in the pane chooser.
    static wxString pathFor(const wxString& type)
    {
        const ePaneCatalogue catalogue;
        const auto node = std::ranges::find(catalogue.nodes(), type, [](const auto& entry) { return entry.pane.type; });
        return node == catalogue.nodes().end() ? wxString{} : node->pane.path;
    }

    // A tool may close the pane or change its tool bars.
    void useEveryTool(eContainerPane& pane)
    {
        for (const wxWeakRef<wxToolBar> bar : findWindows<wxToolBar>(&pane))
        {
            for (size_t index = 0; bar && index < bar->GetToolsCount(); ++index)
            {
                const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(index));
                if (!tool->IsButton() || !tool->IsEnabled())
                    continue;
                SCOPED_TRACE("tool " + tool->GetLabel());
                act([&] { bar->OnLeftClick(tool->GetId(), !tool->IsToggled()); });
            }
        }
    }

    void resize(eContainerPane& pane)
    {
        const wxSize whole = pane.GetSize();
        for (const wxSize size : {wxSize{300, 200}, wxSize{20, 20}, whole})
        {
            pane.SetSize(size);
            waitForTicks();
        }
    }

    std::optional<eAgreeingUser> user;

    using eSpotFinder = std::function<std::vector<eMenuSpot>(eContainerPane&)>;

    static std::optional<eMenuSpot> spotNamed(const std::string& name, eContainerPane& pane, const eSpotFinder& spotsOf)
    {
        std::vector<eMenuSpot> spots = spotsOf(pane);
        const auto spot = std::ranges::find(spots, name, &eMenuSpot::name);
        return spot == spots.end() ? std::nullopt : std::optional{std::move(*spot)};
    }

    // Opens the pane's menu at each of its spots, and chooses each entry that is enabled there, one at a time. An entry
    // may close the pane, which is then opened again, and add panes, which are closed. It may also add a spot, an
    // element to the project tree say, or take one away.
    void chooseEveryMenuEntry(const ePaneId& id, wxWeakRef<eContainerPane>& pane, const eSpotFinder& spotsOf)
    {
        std::set<std::string> done;
        const auto nextSpot = [&]() -> std::optional<eMenuSpot> {
            if (!reopen(id, pane))
                return std::nullopt;
            std::vector<eMenuSpot> spots = spotsOf(*pane);
            const auto spot =
                std::ranges::find_if(spots, [&](const eMenuSpot& each) { return !done.contains(each.name); });
            return spot == spots.end() ? std::nullopt : std::optional{std::move(*spot)};
        };
        for (std::optional<eMenuSpot> spot; (spot = nextSpot());)
        {
            const std::string name = spot->name;
            done.insert(name);
            SCOPED_TRACE("the menu on " + name);
            typesWithMenus.insert(id.type);
            std::vector<eMenuPath> entries;
            ASSERT_TRUE(popUpMenu(*spot, [&](wxMenu& menu) {
                entries = enabledEntries(menu);
                return std::vector<std::string>{"Escape"};
            })) << "no menu opened";
            EXPECT_FALSE(entries.empty());
            // Those that take something away come last, so that the others find what they act on.
            std::ranges::stable_partition(entries, [](const eMenuPath& entry) {
                return std::ranges::none_of(std::array{"Remove", "Delete", "Close", "Clear"},
                                            [&](const char* word) { return entry.back().StartsWith(word); });
            });
            for (const eMenuPath& entry : entries)
            {
                wxArrayString labels;
                for (const wxString& label : entry)
                    labels.push_back(label);
                SCOPED_TRACE("entry " + wxJoin(labels, '>').utf8_string());
                if (!reopen(id, pane))
                    break;
                const std::optional<eMenuSpot> again = spotNamed(name, *pane, spotsOf);
                if (!again)
                    break;
                std::optional<eChoice> choice;
                act([&] {
                    EXPECT_TRUE(popUpMenu(*again, [&](wxMenu& menu) {
                        choice = choiceOf(menu, entry);
                        user->commandsRun.clear();
                        return choice ? choice->keys : std::vector<std::string>{"Escape"};
                    })) << "no menu opened";
                });
                // Another entry may have changed what the menu offers.
                if (choice)
                {
                    EXPECT_THAT(user->commandsRun, testing::Contains(choice->commandId)) << "the entry was not chosen";
                }
                ++tally[choice ? "menu entries chosen" : "menu entries no longer offered"];
                tally["sensor wizards run"] += choice && entry.back().Contains("sensor wizard");
                closeOtherPanes(pane);
            }
        }
    }

    wxWeakRef<eContainerPane> openPane(const ePaneId& id)
    {
        const wxWeakRef<eContainerPane> pane = theMainFrame->showPane(id.type, id.path);
        waitForTicks();
        // A busy computer can take a while to show it where its spots are.
        if (pane)
            waitUntilPainted(pane);
        return pane;
    }

    // Every type, and of the text logs one of a log group and one of the user's own, which the first fills; and a
    // table of each sensor that has a wizard, which the table's menu offers.
    static std::vector<ePaneId> panesToOpen()
    {
        std::vector<ePaneId> panes;
        for (const wxString& type : thePaneFactory->types())
            panes.push_back({type, pathFor(type)});
        const ePaneCatalogue catalogue;
        std::set<eSensorWizardKind> sensors;
        for (const eMainTreeNode& node : catalogue.nodes())
        {
            const eConfigTablePath found =
                node.pane.type == paneType::table ? theConfigTree->findNodeByPath(node.pane.path) : eConfigTablePath{};
            if (!found.table)
                continue;
            eTableConfig config;
            config.setTable(&theMemoryMap->tables[found.tableIndex()], found.tableIndex());
            if (const auto sensor = config.getSensorWizard(); sensor && sensors.insert(sensor->kind).second)
                panes.push_back(node.pane);
        }
        EXPECT_GE(sensors.size(), 2U) << "a temperature and a pressure sensor";
        const auto group = std::ranges::find_if(catalogue.nodes(), [](const eMainTreeNode& node) {
            return node.pane.type == paneType::textLog && !node.pane.path.StartsWith("Custom");
        });
        EXPECT_NE(group, catalogue.nodes().end());
        if (const auto custom = std::ranges::find(panes, wxString{paneType::textLog}, &ePaneId::type);
            custom != panes.end() && group != catalogue.nodes().end())
            panes.insert(custom, group->pane);
        return panes;
    }

    bool reopen(const ePaneId& id, wxWeakRef<eContainerPane>& pane)
    {
        if (!pane)
            pane = openPane(id);
        EXPECT_TRUE(pane);
        return pane;
    }

    std::map<std::string, int> tally;
    std::set<wxString> typesWithMenus;

private:
    bool popUpMenu(const eMenuSpot& spot, const std::function<std::vector<std::string>(wxMenu&)>& keys)
    {
        user->sparesNextMenu = true;
        const bool opened = withPopupMenu(spot.open, keys);
        user->sparesNextMenu = false;
        return opened;
    }

    static void closeOtherPanes(eContainerPane* kept)
    {
        for (eContainerPane* other : theChildrenManager->collectAllPanes())
        {
            if (other != kept)
                other->Close();
        }
        processEvents();
    }

    bool m_acting = false;
};

TEST_P(Everything, EveryCommandRunsOnTheDefaultDesktops)
{
    startApplication({"-dev"});
    letUserAgree();
    const std::vector<int> ids = theCommands->ids();
    // What the main menus offer, this sweep runs.
    const std::function<void(const wxMenu&)> expectSwept = [&](const wxMenu& menu) {
        for (const wxMenuItem* item : menu.GetMenuItems())
        {
            if (const wxMenu* submenu = item->GetSubMenu())
                expectSwept(*submenu);
            else if (!item->IsSeparator())
            {
                EXPECT_THAT(ids, testing::Contains(item->GetId())) << item->GetItemLabelText();
            }
        }
    };
    for (size_t index = 0; index < theMainFrame->GetMenuBar()->GetMenuCount(); ++index)
        expectSwept(*theMainFrame->GetMenuBar()->GetMenu(index));
    for (const int id : ids)
    {
        SCOPED_TRACE("command " + std::to_string(id));
        if (id != command::exit)
            act([&] { runCommand(id); });
    }
    user->report();
    EXPECT_GT(user->dialogCount, 0);
    EXPECT_TRUE(wxFileExists(tempPath("unitfiles/body.canx"))) << "the developer's DBC to CANX converter";
    if (GetParam() == eLink::connected)
    {
        EXPECT_TRUE(deviceHoldsImage());
    }
    user.reset();
    exitApplication();
}

TEST_P(Everything, EveryPaneOpensUsesItsToolsResizesAndCloses)
{
    storeEmptyLayout();
    startApplication({"-dev"});
    letUserAgree();
    // The project tree's import tool opens the DBC file, where its menu opens the CANX file.
    std::ranges::reverse(user->canFilesToOpen);
    for (const wxString& type : thePaneFactory->types())
    {
        SCOPED_TRACE("pane " + type);
        const wxWeakRef<eContainerPane> pane = theMainFrame->showPane(type, pathFor(type));
        ASSERT_TRUE(pane);
        waitForTicks();
        useEveryTool(*pane);
        ASSERT_TRUE(pane);
        resize(*pane);
        pane->Close();
        EXPECT_TRUE(processEventsUntil([&] { return !pane; }));
    }
    user->report();
    EXPECT_GE(user->canFilesOpened, 1);
    // Unplugged, the device misses what was imported, and when it is back the user reads its configuration (the first
    // choice) over the project's.
    if (GetParam() != eLink::unpluggedInDialogs)
    {
        EXPECT_GT(theAdapterRegistry->receiveFrames().count(), 0) << "the frames of the imported file";
    }
    if (GetParam() == eLink::connected)
    {
        EXPECT_TRUE(deviceHoldsImage());
    }
}

TEST_P(Everything, EveryEntryOfEveryPanesMenuRuns)
{
    storeEmptyLayout();
    startApplication({"-dev"});
    letUserAgree();
    const wxString log = tempPath("sweep.vellixlog");
    appendLogSamples(theLogMap->findChannel("engine/rpm"), eLogFrequency::hz25, {1000, 2000, 3000, 4000});
    ASSERT_TRUE(theCommManager->saveLog(log));
    user->logToOpen = log;
    const auto loadLog = [&log] {
        wxString error;
        if (theLogStore->files().empty())
        {
            EXPECT_TRUE(theCommManager->loadLog(log, error, false)) << error;
        }
    };
    const auto spotsOf = [&loadLog](eContainerPane& pane) { return menuSpotsOf(pane, loadLog); };
    bool captionDone = false;
    for (const ePaneId& id : panesToOpen())
    {
        SCOPED_TRACE("pane " + id.type + " " + id.path);
        wxWeakRef<eContainerPane> pane = openPane(id);
        ASSERT_TRUE(pane);
        ASSERT_NO_FATAL_FAILURE(chooseEveryMenuEntry(id, pane, spotsOf));
        // The caption's menu is the same on every pane.
        if (!std::exchange(captionDone, true))
        {
            ASSERT_NO_FATAL_FAILURE(chooseEveryMenuEntry(id, pane, [](eContainerPane& shown) {
                return std::vector<eMenuSpot>{clickSpot(shown.captionBar(), {60, 8}, "the caption")};
            }));
        }
        if (pane)
            pane->Close();
        EXPECT_TRUE(processEventsUntil([&] { return !pane; }));
    }
    for (const auto& [what, number] : tally)
        std::cout << what << ": " << number << '\n';
    EXPECT_GE(user->logsOpened, 4) << "replacing and appending, in the graph log and the scatter plot";
    EXPECT_GE(tally["sensor wizards run"], 2);
    EXPECT_GE(user->canFilesOpened, 1);
    user->report();
    EXPECT_GT(user->dialogToolsUsed, 0);
    // Unplugged, the device misses what was imported, and when it is back the user reads its configuration (the first
    // choice) over the project's.
    if (GetParam() != eLink::unpluggedInDialogs)
    {
        EXPECT_GT(theAdapterRegistry->receiveFrames().count(), 0) << "the frames of the imported file";
    }
    EXPECT_THAT(typesWithMenus, testing::IsSupersetOf<wxString>(
                                    {paneType::graphLog, paneType::loggedChannels, paneType::table,
                                     paneType::longTermFuelTrimTable, paneType::textLog, paneType::tuneDisplayPanel,
                                     paneType::projectTree, paneType::scope, paneType::scatterPlot}));
    if (GetParam() == eLink::connected)
    {
        EXPECT_TRUE(deviceHoldsImage());
    }
}

std::string nameOfLink(const testing::TestParamInfo<eLink>& link)
{
    return std::array{"Connected", "Offline", "UnpluggedInDialogs"}[link.index];
}

INSTANTIATE_TEST_SUITE_P(, Everything, testing::Values(eLink::connected, eLink::offline, eLink::unpluggedInDialogs),
                         nameOfLink);
} // namespace
