#pragma once

#include "Common/Product.h"
#include "Common/Single.h"
#include "UI/wx/KeyBindings.h"

#include <wx/defs.h>
#include <wx/string.h>

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

class wxMenu;
class wxMenuItem;
class wxKeyEvent;

// The ids of the main frame's commands. Posted events, tool bars and tests use them, so they never change.
namespace command
{
constexpr int none = wxID_NONE; // A key that only the pane or dialog where it applies handles.
constexpr int openProject = wxID_OPEN;
constexpr int saveProject = wxID_SAVE;
constexpr int saveProjectAs = wxID_SAVEAS;
constexpr int exit = wxID_EXIT;
constexpr int undo = wxID_UNDO;
constexpr int redo = wxID_REDO;
constexpr int about = wxID_ABOUT;
constexpr int exportVariables = 8201;
constexpr int showUndoList = 8207;
constexpr int restoreToDefaults = 8215;
constexpr int addNewPanel = 8216;
constexpr int replacePanel = 8217;
constexpr int toggleLog = 8218;
constexpr int upgradeFirmware = 8219;
constexpr int offerFirmwareUpgrade = 8220;
constexpr int buildPackage = 8221;
constexpr int toggleFullScreen = 8222;
constexpr int makePermanent = 8225;
constexpr int memoryDump = 8233;
constexpr int revertDesktops = 8234;
constexpr int storeDesktops = 8235;
constexpr int nextWindow = 8236;
constexpr int previousWindow = 8237;
constexpr int selectDesktop1 = 8261; // And the eight ids after it.
constexpr int selectDesktopCount = 9;
constexpr int contributors = 8280;
constexpr int viewHelp = 8281;
constexpr int onlineChangeLog = 8287;
constexpr int customizeKeys = 8288;
constexpr int openDesktopsTemplate = 8290;
constexpr int saveDesktopsTemplate = 8291;
constexpr int restoreDesktopsToDefault = 8292;
constexpr int nextDesktop = 8293;
constexpr int previousDesktop = 8294;
constexpr int options = 8302;
constexpr int runUnitTests = 8303;
constexpr int generateHelpFiles = 8304;
constexpr int helpEditor = 8305;
constexpr int keypadEmulator = 8308;
constexpr int loggedChannels = 8309;
constexpr int tuneDisplay = 8310;
constexpr int projectTree = 8311;
constexpr int variablesInspector = 8314;
constexpr int smartGridPanel = 8316;
constexpr int restartProject = 8317;
constexpr int readDataFromDevice = 8318;
constexpr int deviceSelector = 8319;
constexpr int setDevice1 = 8320; // And the four ids after it.
constexpr int setDeviceCount = 5;
constexpr int programEncryptionKey = 8325;
constexpr int setDeviceName = 8326;
constexpr int writeTestPageUrl = 8327;
constexpr int writeEmptyUrl = 8328;
constexpr int writeZeroUrl = 8329;
constexpr int rebootDevice = 8330;
constexpr int reconnect = 8331;
constexpr int browseFlashDrive = 8355;
constexpr int setRealTimeClock = 8356;
constexpr int pinoutPage = 8357;
constexpr int setMeters = 8359;
constexpr int dbcToCanx = 8360;
constexpr int memoryReport = 8361;
constexpr int refreshTick = 25199;
constexpr int testOutputs = 25200;
constexpr int assignedOutputs = 25201;
constexpr int assignedInputs = 25202;
constexpr int apsTuner = 25203;
constexpr int dbwTuner = 25204;
constexpr int vvtTuner = 25205;
constexpr int captureSelectedChild = 25206;
constexpr int firstAssigned = 26000; // Those that the table gives the rows that bring a key of their own.
} // namespace command

// Where a command applies. Each is a page of the shortcuts wizard, and the pane kinds and dialogs name their own.
namespace commandPlace
{
constexpr const char* menu = "Menu"; // The whole main window: its menus, tool bar and keys.
constexpr const char* table = "Table";
constexpr const char* graphLog = "Graph Log";
constexpr const char* scope = "Scope";
} // namespace commandPlace

// Keys that no one may change, where more than one place handles them.
namespace fixedKey
{
constexpr eShortcut capture{'K', true, false, true}; // Saves a picture of the active pane or dialog.
} // namespace fixedKey

// How the main window's tool bar shows a command.
struct eToolButton
{
    wxString label; // Under the icon. Without one the tool bar does not offer the command.
    wxString tooltip;
    wxString icon = {}; // Empty: the command's own.
};

// One command: what the menus, tool bars, keys and the shortcuts wizard show of it, and what it does.
struct eCommand
{
    int id = command::none;
    wxString label;             // As a menu shows it, with its mnemonic. Without one the command is offered nowhere.
    wxString icon = {};         // A name of the icon library.
    eToolButton tool = {};      // For a command that the main window's tool bar offers.
    eKey action = eKEY_NONE;    // Its key, which the user may change: the action's number, its row of the key table.
    wxString keyId = {};        // With a number the id that "config.xml" stores the action's key under, and the row
    eShortcut defaultKey = {};  // brings the action with its default key; alone it names an action brought before.
    eShortcut fixedKey = {};    // Or a key that cannot be changed,
    wxString fixedKeyText = {}; // or keys that no one shortcut spells: "Tab+Shift+Up".
    wxString place = commandPlace::menu;
    wxString title = {}; // The wizard's name, and a new action's; else the action's or the label without mnemonic.
    bool developerOnly = false;           // Offered only with "-dev".
    std::function<bool()> isEnabled = {}; // Empty: always.
};

// Every command of this build. The features add their rows as they add their panes; the menus, tool bars, keys and
// the shortcuts wizard offer only what is here.
class eCommandTable
{
public:
    using eHandler = std::function<void()>;

    // Without a handler the command is handled where it applies, by a pane, a dialog or their menu. A row with an id
    // replaces the row that had it. A second fixed key of a pane's command, a row with the same place and label and
    // no id, is shown beside the first. A main-window command that brings its own key needs no id: it is given the
    // next from command::firstAssigned, which this returns, and the menu layout names it by its key's id.
    int add(eCommand row, eHandler run = {});
    // A command that no menu or key offers: posted by the program itself.
    void add(int commandId, eHandler run) { add({.id = commandId}, std::move(run)); }

    // Null when the command is not in this run, developer commands without "-dev" say.
    const eCommand* find(int commandId) const;
    // A pane's or dialog's command, which has no id: by its place and its label, or by its key action.
    const eCommand* find(const wxString& place, const wxString& label) const;
    const eCommand* find(const wxString& place, eKey action) const;
    // A main-window command by the id of the key that it brought.
    const eCommand* findByKeyId(const wxString& keyId) const;
    bool knows(int commandId) const;
    bool isEnabled(int commandId) const;
    std::vector<int> ids() const;
    // False when the command is not known. It runs even when disabled: the caller has asked.
    bool run(int commandId) const;

    // The command whose key is that action, or -1.
    int commandForAction(int action) const;
    // The command of that place whose fixed key the event is, or null.
    const eCommand* findFixedKey(const wxString& place, const wxKeyEvent& event) const;

    // What the user can run in this run, once each, by the order in which they were added.
    std::vector<const eCommand*> offered() const;
    static wxString titleOf(const eCommand& row);
    static wxString shortcutTextOf(const eCommand& row);

private:
    struct eEntry
    {
        eCommand row;
        eHandler run;
    };

    const eEntry* findEntry(int commandId) const;
    static bool isAvailable(const eCommand& row);
    static eKeyContext contextOf(const wxString& place);

    std::vector<eEntry> m_entries;
    int m_nextAssignedId = command::firstAssigned;
};

inline eSingle<eCommandTable> theCommands;

// The context of the key actions of a place: a pane's or the main window's.
eKeyContext keyContextOf(const wxString& place);

// A key of a pane that the user may change, and what it runs there. One list of them gives the actions whose keys
// "config.xml" stores, the rows that the shortcuts wizard shows, and what the pane's key handler does.
template <class Run>
struct eKeyRow
{
    int action;        // Its number, the row of the key table.
    const char* keyId; // What "config.xml" stores the user's key under: it never changes.
    const char* name;  // As the shortcuts wizard shows it.
    eShortcut defaultKey;
    Run run;
};

// Gives the rows their actions. Before the menu rows of the place, which name them by their ids.
void addKeyActions(const wxString& place, const auto& keyRows)
{
    for (const auto& each : keyRows)
        theKeyBindings->addAction(static_cast<eKey>(each.action), each.keyId, keyContextOf(place), each.name,
                                  each.defaultKey);
}

// Lists the rows that no menu row of the place has listed.
void addKeyRows(eCommandTable& commands, const wxString& place, const auto& keyRows)
{
    addKeyActions(place, keyRows);
    for (const auto& each : keyRows)
    {
        const eKey action = theKeyBindings->find(each.keyId);
        if (!commands.find(place, action))
            commands.add({.label = each.name, .action = action, .place = place});
    }
}

// The row whose key, as the user has bound it, is the one pressed with exactly its modifiers; or null.
const auto* findKeyRow(const auto& keyRows, eKeyContext context, const eShortcut& pressed)
{
    const eKey action = theKeyBindings->actionOf(pressed, context);
    if (action == eKEY_NONE)
        return static_cast<decltype(&*std::ranges::begin(keyRows))>(nullptr);
    const std::string& id = theKeyBindings->binding(action).id;
    const auto found = std::ranges::find_if(keyRows, [&id](const auto& each) { return id == each.keyId; });
    return found == std::ranges::end(keyRows) ? nullptr : &*found;
}

// Runs the row of the key pressed, with those arguments; false when it is none of them. A row that returns a bool says
// with false that it does not apply here, and the key goes on as if it were none of them.
template <class... Args>
bool runKeyRow(const auto& keyRows, eKeyContext context, const wxKeyEvent& event, Args&&... args)
{
    const auto* found = findKeyRow(keyRows, context, eShortcut::fromEvent(event));
    if (!found)
        return false;
    if constexpr (std::is_same_v<std::invoke_result_t<decltype(found->run), Args...>, bool>)
        return std::invoke(found->run, std::forward<Args>(args)...);
    else
        std::invoke(found->run, std::forward<Args>(args)...);
    return true;
}

// A key of a pane or dialog that no one may change, and what it runs there: a member function, say. One list of them
// gives both the rows that the shortcuts wizard shows and what the pane's key handler does, so the two cannot differ.
template <class Run>
struct eFixedKey
{
    eShortcut key;
    const char* label;
    Run run;
    const char* title = nullptr; // The wizard's name, when it is not the label.
    bool developerOnly = false;  // Offered and run only with "-dev".
};

void addFixedKeys(eCommandTable& commands, const wxString& place, const auto& fixedKeys)
{
    for (const auto& each : fixedKeys)
        commands.add({.label = each.label,
                      .fixedKey = each.key,
                      .place = place,
                      .title = each.title ? wxString{each.title} : wxString{},
                      .developerOnly = each.developerOnly});
}

// The key that a fixed key's row names, for one that the keyboard has twice: the keypad's, or the Windows menu key.
eShortcut mainKeyOf(eShortcut pressed);

// The row of the key pressed, or null: for rows that their place interprets itself.
const auto* findFixedKey(const auto& fixedKeys, const wxKeyEvent& event)
{
    const eShortcut pressed = mainKeyOf(eShortcut::fromEvent(event));
    const auto found = std::ranges::find_if(fixedKeys, [&pressed](const auto& each) { return each.key == pressed; });
    return found == std::ranges::end(fixedKeys) ? nullptr : &*found;
}

// Runs the command of the key pressed, with those arguments (the pane, say); false when it is none of them. A command
// that returns a bool says with false that it does not apply here, and the key goes on as if it were none of them.
template <class... Args>
bool runFixedKey(const auto& fixedKeys, eShortcut pressed, Args&&... args)
{
    pressed = mainKeyOf(pressed);
    const auto found = std::ranges::find_if(fixedKeys, [&pressed](const auto& each) {
        return each.key == pressed && (!each.developerOnly || theProductFlags->developerMode);
    });
    if (found == std::ranges::end(fixedKeys))
        return false;
    if constexpr (std::is_same_v<std::invoke_result_t<decltype(found->run), Args...>, bool>)
        return std::invoke(found->run, std::forward<Args>(args)...);
    else
        std::invoke(found->run, std::forward<Args>(args)...);
    return true;
}

template <class... Args>
bool runFixedKey(const auto& fixedKeys, const wxKeyEvent& event, Args&&... args)
{
    return runFixedKey(fixedKeys, eShortcut::fromEvent(event), std::forward<Args>(args)...);
}

// A menu item with the command's label, icon and current key, enabled as the command is now.
wxMenuItem* appendCommandItem(wxMenu& menu, const eCommand& row);
// The same for a pane's command, which its menu answers under its own item id, and which is enabled only where the
// pane can run it too. Without a row, a fault of the pane's commands, it appends nothing and says so in the log.
wxMenuItem* appendCommandItem(wxMenu& menu, int itemId, const eCommand* row, bool enabledHere = true);
// The row that a menu item shows, or null for an item that is no command, a channel to choose from, say.
const eCommand* commandOfMenuItem(const wxMenuItem& item);
