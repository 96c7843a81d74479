// The shortcuts wizard against a sweep of what the menus, the tool bar and the panes' keys offer.

#include "Application/MainMenus.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Core/Communication.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Platform/NativeMenu.h"
#include "Shell/Frame.h"
#include "Support/TestLog.h"
#include "Support/Windows/MenuSpots.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/CustomLogGroups.h"
#include "UI/Panes/PaneCatalogue.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/Panes/TabWindow.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/toolbar.h>

#include <map>
#include <set>

using testing::IsEmpty;

namespace
{
// A row of the wizard as text, copied out so that it can be compared once the dialog has closed.
// The shortcut keeps the " (fixed)" that marks a key the user cannot change.
struct eListed
{
    wxString page;
    wxString name;
    wxString shortcut;
};

// An entry of a pane's pop-up menu, and the command that it shows, if it shows one.
struct eContextEntry
{
    wxString where;
    wxString label; // With its mnemonic.
    wxString shortcut;
    bool hasIcon;
    // A copy, so that the entry does not depend on a menu that has closed; empty for an entry that
    // has no command.
    std::optional<eCommand> row;
};

// Walks the submenus depth first and appends only the entries that can be chosen: a submenu adds
// its label to the path but no entry of its own, and separators are skipped.
void sweepPopupMenu(const wxMenu& menu, const wxString& path, std::vector<eContextEntry>& found)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        const wxString where = path + ">" + item->GetItemLabelText();
        if (const wxMenu* submenu = item->GetSubMenu())
            sweepPopupMenu(*submenu, where, found);
        else if (!item->IsSeparator())
        {
            const eCommand* row = commandOfMenuItem(*item);
            found.push_back({where, item->GetItemLabel(), getMenuShortcutText(*item), item->GetBitmap().IsOk(),
                             row ? std::optional{*row} : std::nullopt});
        }
    }
}

// The catalogue's first node of this type decides what the pane opens on; a type without a node
// gives an empty path.
wxString firstPathOf(const wxString& type)
{
    const ePaneCatalogue catalogue;
    const auto node = std::ranges::find(catalogue.nodes(), type, [](const auto& entry) { return entry.pane.type; });
    return node == catalogue.nodes().end() ? wxString{} : node->pane.path;
}

// The tests run offline, mostly in two halves: one collects what the program offers, the other
// what the wizard lists, and the names and keys of the two are compared.
class CommandSweep : public eOfflineApplicationTest
{
protected:
    // Holds back the fixture's usual start, because the tests start the application themselves,
    // some with -dev and one after storing a layout.
    void SetUp() override {}

    // Every row of every page, as the wizard shows it.
    std::vector<eListed> listedInWizard();
    // Every entry of every pop-up menu of every kind of pane, and of the desktops' tab strip.
    std::vector<eContextEntry> sweepPopupMenus();
};

std::vector<eListed> CommandSweep::listedInWizard()
{
    std::vector<eListed> rows;
    // The dialog is modal, so the command does not return until it closes. The second function
    // therefore reads the rows while it is open.
    withModalDialog(
        [this] { runCommand(command::customizeKeys); },
        [&rows](wxDialog& wizard) {
            const auto* pages = findWindows<wxNotebook>(&wizard).at(0);
            for (size_t page = 0; page < pages->GetPageCount(); ++page)
            {
                // The pages must be flat lists of this class: the cast is not checked, and only
                // the items directly under the root are read, with the name in column 0 and the
                // key in column 1.
                const auto* list = static_cast<wxTreeListCtrl2*>(pages->GetPage(page));
                for (const wxTreeItemId item : list->GetItemChildren(list->GetRootItem()))
                    rows.push_back({pages->GetPageText(page), list->GetItemText(item, 0), list->GetItemText(item, 1)});
            }
        });
    return rows;
}

struct eSwept
{
    int commandId;
    wxString shortcut; // As the menu shows it; empty for a tool.
    wxString where;
};

// Walks as sweepPopupMenu does, but keeps the id in place of the label and icon, because the id is
// what leads to the command in the command table.
void sweepMenu(const wxMenu& menu, const wxString& path, std::vector<eSwept>& found)
{
    for (const wxMenuItem* item : menu.GetMenuItems())
    {
        const wxString where = path + ">" + item->GetItemLabelText();
        if (const wxMenu* submenu = item->GetSubMenu())
            sweepMenu(*submenu, where, found);
        else if (!item->IsSeparator())
            found.push_back({item->GetId(), getMenuShortcutText(*item), where});
    }
}

// The menu bar's items and the tool bar's tools, as the user finds them.
std::vector<eSwept> sweepMenusAndTools()
{
    std::vector<eSwept> found;
    const wxMenuBar& menuBar = *theMainFrame->GetMenuBar();
    for (size_t index = 0; index < menuBar.GetMenuCount(); ++index)
        sweepMenu(*menuBar.GetMenu(index), menuBar.GetMenuLabelText(index), found);
    for (wxToolBar* bar : findWindows<wxToolBar>(theMainFrame.get()))
    {
        // The search may also find tool bars inside panes; the parent test in the loop condition
        // skips these, as only the frame's own bar belongs here.
        for (size_t index = 0; bar->GetParent() == theMainFrame.get() && index < bar->GetToolsCount(); ++index)
        {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(index));
            // Separators and controls on the bar are no buttons and are left out. The "tool " in
            // front lets the test skip the comparison of keys.
            if (tool->IsButton())
                found.push_back({tool->GetId(), {}, "tool " + tool->GetLabel()});
        }
    }
    return found;
}

wxString withoutFixed(const wxString& shortcut)
{
    wxString key = shortcut;
    // EndsWith writes to key only when the ending matches: "Ctrl+D (fixed)" becomes "Ctrl+D", and
    // "Ctrl+F4" stays as it is.
    key.EndsWith(" (fixed)", &key);
    return key;
}

// Returns all matches rather than the first, so that a size of 1 rules out both a missing and a
// doubled row. The pointers lead into rows, which must outlive them unchanged.
std::vector<const eListed*> rowsNamed(const std::vector<eListed>& rows, const wxString& page, const wxString& name)
{
    std::vector<const eListed*> named;
    for (const eListed& row : rows)
    {
        if (row.page == page && row.name == name)
            named.push_back(&row);
    }
    return named;
}

// The keys that the pane navigation matches in every pane, and that no menu offers.
const char* const navigationKeys[] = {"eKEY_GLOBAL_CLOSE_PANE", "eKEY_GLOBAL_NEXT_DESKTOP2",
                                      "eKEY_GLOBAL_PREVIOUS_DESKTOP2"};

TEST_F(CommandSweep, TheShortcutsWizardListsEachCommandOnceWithItsKeyAndNoneThatCannotRun)
{
    startApplication({"-dev"});
    const std::vector<eListed> listed = listedInWizard();
    const std::vector<eSwept> swept = sweepMenusAndTools();
    ASSERT_FALSE(swept.empty());

    // Each menu item and tool runs, and the wizard has its command once, with the key that the menu shows.
    std::set<wxString> reached;
    for (const eSwept& each : swept)
    {
        SCOPED_TRACE(each.where.utf8_string());
        EXPECT_TRUE(theCommands->knows(each.commandId)) << "it cannot run";
        const eCommand* row = theCommands->find(each.commandId);
        ASSERT_TRUE(row);
        const wxString name = eCommandTable::titleOf(*row);
        reached.insert(name);
        const std::vector<const eListed*> rows = rowsNamed(listed, commandPlace::menu, name);
        ASSERT_EQ(rows.size(), 1u) << name;
        if (!each.where.StartsWith("tool "))
        {
            // The menu shows the bare key, so the wizard's " (fixed)" is taken off first. Tools
            // are left out, because they are collected without a key.
            EXPECT_EQ(withoutFixed(rows.front()->shortcut), each.shortcut);
        }
    }

    // What the main window's page lists beyond them is reached by its key alone.
    for (const char* keyId : navigationKeys)
        reached.insert(theKeyBindings->binding(theKeyBindings->find(keyId)).name);
    for (const eListed& row : listed)
    {
        SCOPED_TRACE((row.page + ": " + row.name).utf8_string());
        // The row finds itself, so 1 means that no other row shares its page and name.
        EXPECT_EQ(rowsNamed(listed, row.page, row.name).size(), 1u) << "listed twice";
        if (row.page == commandPlace::menu && !reached.contains(row.name))
        {
            // With no menu or tool to reach it, the command needs a key, and a fixed one: if the
            // user could take it away, nothing would run the command.
            EXPECT_FALSE(row.shortcut.empty()) << "nothing runs it";
            EXPECT_TRUE(row.shortcut.EndsWith(" (fixed)")) << "a key that the user could change, and no menu";
        }
    }

    // Every key action of a kind of pane is on that pane's page, with its key.
    const std::map<eKeyContext, wxString> pages = {{eKeyContext::table, commandPlace::table},
                                                   {eKeyContext::graphLog, commandPlace::graphLog},
                                                   {eKeyContext::scope, commandPlace::scope}};
    for (const eKey action : theKeyBindings->actions())
    {
        const eKeyBinding& binding = theKeyBindings->binding(action);
        if (binding.context == eKeyContext::global)
            continue;
        SCOPED_TRACE(theKeyBindings->actionName(binding.action).utf8_string());
        // The map's at throws for a context without a page, so a new kind of pane fails here until
        // it is added above.
        const std::vector<const eListed*> rows = rowsNamed(listed, pages.at(binding.context), binding.name);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front()->shortcut, binding.shortcutText());
    }
}

// Opens the panes one at a time, raises the menu at each spot that menuSpotsOf names, and closes
// it with Escape so that nothing is run. The log and the custom group are made first, because some
// of the menus need something to act on.
std::vector<eContextEntry> CommandSweep::sweepPopupMenus()
{
    // The open tool of the log panes asks what to do with a log that is loaded.
    appendLogSamples(theLogMap->findChannel("engine/rpm"), eLogFrequency::hz25, {1000, 2000});
    const wxString log = tempPath("sweep.vellixlog");
    EXPECT_TRUE(theCommManager->saveLog(log));
    // Loads on the first call and does nothing while a log is loaded, so that several spots can
    // ask for it.
    const auto loadLog = [&log] {
        wxString error;
        if (theLogStore->files().empty())
        {
            EXPECT_TRUE(theCommManager->loadLog(log, error, false)) << error;
        }
    };
    std::vector<eContextEntry> found;
    const auto sweep = [&found](const std::string& where, const std::function<void()>& open) {
        // open raises the menu; the function then reads it while it is up, and returns the key to
        // press next: Escape closes the menu and chooses nothing.
        withPopupMenu(open, [&](wxMenu& menu) {
            sweepPopupMenu(menu, where, found);
            return std::vector<std::string>{"Escape"};
        });
    };
    eTabWindow& desktops = theMainFrame->desktopTabs();
    sweep("desktop tab", [&desktops] { clickAt(&desktops, desktops.tabRect(0).GetPosition() + wxPoint{9, 9}, 3); });
    // Every type, and of the text logs one of a log group besides the user's own, which has a row to move.
    std::vector<ePaneId> panes;
    for (const wxString& type : thePaneFactory->types())
        panes.push_back({type, firstPathOf(type)});
    const ePaneCatalogue catalogue;
    const auto group = std::ranges::find_if(catalogue.nodes(), [](const eMainTreeNode& node) {
        return node.pane.type == paneType::textLog && !node.pane.path.StartsWith("Custom");
    });
    if (group != catalogue.nodes().end())
        panes.push_back(group->pane);
    // Two channels, so that a row of the group has another to change places with.
    theCustomLogGroups->add(1, theLogMap->findChannel("engine/rpm"));
    theCustomLogGroups->add(1, theLogMap->findChannel("sensors/tps1"));
    for (const auto& [type, path] : panes)
    {
        // The weak reference turns null when the pane is destroyed, so it can be tested after
        // calls that may close the pane.
        const wxWeakRef<eContainerPane> pane = theMainFrame->showPane(type, path);
        waitForTicks();
        if (!pane)
        {
            ADD_FAILURE() << "no pane " << type;
            continue;
        }
        for (const eMenuSpot& spot : menuSpotsOf(*pane, loadLog))
        {
            // Asked again at each spot, because what an earlier spot did may have closed the pane.
            if (pane)
                sweep(type.utf8_string() + " " + spot.name, spot.open);
        }
        if (pane)
            pane->Close();
        // A closed window may be destroyed later than Close returns; waiting keeps it from mixing
        // with the next pane.
        processEventsUntil([&pane] { return !pane; });
    }
    return found;
}

TEST_F(CommandSweep, EachCommandOfThePanesMenusIsListedOnceWithTheLabelAndKeyThatTheMenuShows)
{
    storeEmptyLayout();
    startApplication({"-dev"});
    const std::vector<eContextEntry> swept = sweepPopupMenus();
    const std::vector<eListed> listed = listedInWizard();

    std::set<wxString> places;
    for (const eContextEntry& entry : swept)
    {
        SCOPED_TRACE(entry.where.utf8_string());
        if (!entry.row)
        {
            EXPECT_THAT(entry.shortcut, IsEmpty()) << "a key that the command table does not know";
            continue;
        }
        const eCommand& row = *entry.row;
        places.insert(row.place);
        // A menu may say after the label which part it acts on: "1 Hz row".
        EXPECT_TRUE(entry.label == row.label || entry.label.StartsWith(row.label + " ")) << entry.label;
        EXPECT_EQ(entry.hasIcon, !row.icon.empty());
        const std::vector<const eListed*> rows = rowsNamed(listed, row.place, eCommandTable::titleOf(row));
        ASSERT_EQ(rows.size(), 1u) << eCommandTable::titleOf(row);
        EXPECT_EQ(withoutFixed(rows.front()->shortcut), entry.shortcut);
    }
    // Guards the sweep itself: a pane whose menus gave no entries would otherwise go unnoticed, as
    // the loop above checks only what was found.
    EXPECT_THAT(places, testing::IsSupersetOf<wxString>(
                            {commandPlace::table, commandPlace::graphLog, commandPlace::scope, "Project Tree",
                             "Log Groups", "Logged Channels", "Desktop tabs", "Scatter Plot", "Tune Display"}));
}

TEST_F(CommandSweep, TheFixedKeysOfPanesDialogsAndTheMainWindowAreListed)
{
    startApplication({"-dev"});
    const std::vector<eListed> listed = listedInWizard();
    // A key without " (fixed)" is one that the user can change, as Ctrl+F4 is. Several keys for
    // one command share one ending.
    const eListed cases[] = {
        {"Menu", "Capture selected child", "Ctrl+Shift+K (fixed)"},
        {"Menu", "Add panel above", "Tab+Shift+Up (fixed)"},
        {"Menu", "Go to the panel on the left", "Tab+Left (fixed)"},
        {"Menu", "Desktops->Close panel", "Ctrl+F4"},
        {"Table", "Only 3D table (3D tables)", "T (fixed)"},
        {"Scope", "Open capture", "O (fixed)"},
        {"Project Tree", "Duplicate", "Ctrl+D (fixed)"},
        {"Project Tree", "Ungroup", "Ctrl+Shift+G, Ctrl+U (fixed)"},
        {"Project Tree", "Add", "Alt+A (fixed)"},
        {"Smart Grid", "Collapse all", "Ctrl+\\ (fixed)"},
        {"Smart Grid", "Log at 25 Hz", "Alt+4 (fixed)"},
        {"Smart Grid", "Go to the rows", "Up, Down, Return, Page Up, Page Down (fixed)"},
        {"Smart Grid", "Select the filter", "Esc (fixed)"},
        {"Log Groups", "Stop logging", "Delete, Alt+` (fixed)"},
        {"Logged Channels", "Log and show in the graph log", "Insert (fixed)"},
        {"Element dialogs", "OK", "Ctrl+Return (fixed)"},
        {"Element dialogs", "Capture the dialog", "Ctrl+Shift+K (fixed)"},
    };
    for (const eListed& expected : cases)
    {
        SCOPED_TRACE((expected.page + ": " + expected.name).utf8_string());
        const std::vector<const eListed*> rows = rowsNamed(listed, expected.page, expected.name);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front()->shortcut, expected.shortcut);
    }
}

TEST_F(CommandSweep, WithoutDeveloperModeItsCommandsAreNeitherListedNorRun)
{
    startApplication();
    const std::vector<eListed> listed = listedInWizard();
    // The test above finds these two names with -dev, so an empty result here is not due to a
    // misspelt name.
    EXPECT_THAT(rowsNamed(listed, commandPlace::menu, "Capture selected child"), IsEmpty());
    EXPECT_THAT(rowsNamed(listed, "Element dialogs", "Capture the dialog"), IsEmpty());
    EXPECT_FALSE(theCommands->knows(command::captureSelectedChild));
    EXPECT_FALSE(theMainFrame->menus().findItem(command::captureSelectedChild));
    // What nothing offers is listed nowhere.
    EXPECT_THAT(rowsNamed(listed, commandPlace::menu, "Tools->Set meters"), IsEmpty());
    EXPECT_FALSE(theMainFrame->menus().findItem(command::setMeters));
    EXPECT_EQ(theKeyBindings->shortcutText(theKeyBindings->find("eKEY_GLOBAL_HELP")), "F1");
}
} // namespace

namespace
{
// A command that a feature adds with a key action of its own, that no other feature brings, and no id.
class AddedCommand : public eOfflineApplicationTest
{
protected:
    void addTestFeatures() override
    {
        // add assigns the id, which is kept for the test. The first and third flags of the key are
        // Ctrl and Shift, which makes Ctrl+Shift+E; no other key action may use the number 103.
        setMeters = theCommands->add({.label = "Set &meters...",
                                      .action = eKey{103},
                                      .keyId = "eKEY_GLOBAL_SET_METERS",
                                      .defaultKey = {'E', true, false, true},
                                      .title = "Tools->Set meters"},
                                     [this] { ++runs; });
    }

    int setMeters = command::none;
    int runs = 0;
};

TEST_F(AddedCommand, IsOneRowWhoseKeyRunsItIsListedCanBeChangedAndIsStored)
{
    // It is given an id of its own, by which the menus and the tool bar raise it, and the menu layout finds it by its
    // key's id. Its key action has the number that its row gave.
    EXPECT_GE(setMeters, command::firstAssigned);
    EXPECT_EQ(theCommands->findByKeyId("eKEY_GLOBAL_SET_METERS"), theCommands->find(setMeters));
    EXPECT_EQ(theCommands->find(setMeters)->action, 103);
    EXPECT_TRUE(theCommands->run(setMeters));
    EXPECT_EQ(runs, 1);

    runs = 0;
    pressKey("ctrl+shift+e");
    EXPECT_EQ(runs, 1);

    withModalDialog([this] { runCommand(command::customizeKeys); },
                    [](wxDialog& wizard) {
                        // Page 0 is the main window's. A failed ASSERT_NE leaves just this
                        // function, before the end iterator is read.
                        const auto* list =
                            static_cast<wxTreeListCtrl2*>(findWindows<wxNotebook>(&wizard).at(0)->GetPage(0));
                        const std::vector<wxTreeItemId> items = list->GetItemChildren(list->GetRootItem());
                        const auto row =
                            std::ranges::find(items, wxString{"Tools->Set meters"},
                                              [list](wxTreeItemId item) { return list->GetItemText(item, 0); });
                        ASSERT_NE(row, items.end());
                        EXPECT_EQ(list->GetItemText(*row, 1), "Ctrl+Shift+E");
                    });

    const eKey action = theCommands->find(setMeters)->action;
    // Ctrl+J replaces Ctrl+Shift+E. The exit below writes it to the settings file under the key's
    // id, by which the next start can match it to the command.
    theKeyBindings->binding(action).assign({'J', true});
    exitApplication();
    EXPECT_THAT(readFile(userPath("config.xml")), testing::HasSubstr("eKEY_GLOBAL_SET_METERS"));

    // The new start adds the feature again, while runs belongs to the fixture and keeps its 1.
    startApplication();
    pressKey("ctrl+shift+e");
    pressKey("ctrl+j");
    // The old key no longer counts: 1 from before the restart and 1 from Ctrl+J make 2.
    EXPECT_EQ(runs, 2);
    // The keys of the program's own commands keep theirs.
    EXPECT_EQ(theKeyBindings->shortcutText(theKeyBindings->find("eKEY_GLOBAL_SAVE_PROJECT")), "Ctrl+S");
}
} // namespace
