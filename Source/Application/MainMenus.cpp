#include "Application/MainMenus.h"

#include "Common/Product.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/DarkModeMenuBar.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/MenuItems.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <utility>

// A command, a submenu (with entries) or a separator (without a label).
struct eMenuEntry
{
    wxString label = {};
    int commandId = wxID_NONE;
    eKey action = eKEY_NONE;
    const char* icon = "";
    std::vector<eMenuEntry> entries = {};
};

namespace
{
using eMenuEntries = std::vector<eMenuEntry>;

const eMenuEntry separator;

eMenuEntry submenu(const wxString& label, eMenuEntries entries)
{
    return {.label = label, .entries = std::move(entries)};
}

// "Set device #1", "Set device #2", ... with consecutive commands and key actions.
eMenuEntries numbered(const wxString& format, int firstCommand, eKey firstAction, int count)
{
    eMenuEntries entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({wxString::Format(format, i + 1), firstCommand + i, static_cast<eKey>(firstAction + i)});
    return entries;
}

eMenuEntry browseFlashDrive()
{
    return {"Browse PC connected flash drive...", command::browseFlashDrive, eKEY_GLOBAL_BROWSE_FLASH_DRIVE};
}

eMenuEntries fileMenu()
{
    return {
        {"&Open project...", command::openProject, eKEY_GLOBAL_OPEN_PROJECT},
        {"&Save project", command::saveProject, eKEY_GLOBAL_SAVE_PROJECT, "save"},
        {"Save project &as", command::saveProjectAs, eKEY_GLOBAL_SAVE_PROJECT_AS, "save"},
        submenu("Load &log", {browseFlashDrive()}),
        {"Show &full screen", command::toggleFullScreen, eKEY_GLOBAL_TOGGLE_FULLSCREEN},
        separator,
        {"&Upgrade firmware...", command::upgradeFirmware, eKEY_GLOBAL_UPGRADE_FIRMWARE},
        {"&Build package...", command::buildPackage},
        separator,
        {"&Restore to defaults", command::restoreToDefaults, eKEY_GLOBAL_RESTORE_TO_DEFAULT},
        separator,
        {"&Make permanent", command::makePermanent, eKEY_GLOBAL_MAKE_PERMANENT, "mkPerm"},
        separator,
        {"&Exit", command::exit, eKEY_GLOBAL_EXIT},
    };
}

eMenuEntries editMenu()
{
    return {
        {"&Undo", command::undo, eKEY_GLOBAL_UNDO, "undo"},
        {"&Redo", command::redo, eKEY_GLOBAL_REDO, "redo"},
        {"&Show undo list...", command::showUndoList, eKEY_GLOBAL_UNDO_LIST},
    };
}

eMenuEntries desktopsMenu()
{
    return {
        {"&Revert desktops", command::revertDesktops, eKEY_GLOBAL_REVERT_CURRENT_DESKTOPS},
        {"&Store desktops", command::storeDesktops, eKEY_GLOBAL_SAVE_CURRENT_DESKTOPS},
        separator,
        {"Open desktops &template...", command::openDesktopsTemplate, eKEY_GLOBAL_OPEN_DESKTOPS_TEMPLATE},
        {"S&ave desktops template...", command::saveDesktopsTemplate, eKEY_GLOBAL_SAVE_DESKTOPS_TEMPLATE},
        separator,
        {"Restore desktops to default", command::restoreDesktopsToDefault, eKEY_GLOBAL_RESTORE_DESKTOPS_TO_DEFAULT},
        separator,
        {"&Add new panel", command::addNewPanel, eKEY_GLOBAL_ADD_NEW_PANE},
        {"Replace panel", command::replacePanel, eKEY_GLOBAL_REPLACE_PANE},
        separator,
        submenu("&Switch desktop to...",
                numbered("Desktop &%i", command::selectDesktop1, eKEY_GLOBAL_DESKTOP_1, command::selectDesktopCount)),
        {"&Next desktop", command::nextDesktop, eKEY_GLOBAL_NEXT_DESKTOP},
        {"P&revious desktop", command::previousDesktop, eKEY_GLOBAL_PREVIOUS_DESKTOP},
    };
}

eMenuEntries devicesMenu()
{
    eMenuEntries entries =
        numbered("Set device #%i", command::setDevice1, eKEY_GLOBAL_SET_DEVICE_1, command::setDeviceCount);
    entries.insert(entries.begin(),
                   {{"Device Selector...", command::deviceSelector, eKEY_GLOBAL_DEVICE_SELECTOR}, separator});
    const eMenuEntries rest = {
        separator,
        {"Set device name...", command::setDeviceName, eKEY_GLOBAL_SET_DEVICE_NAME},
        separator,
        {"Reboot device", command::rebootDevice, eKEY_GLOBAL_REBOOT_DEVICE},
        separator,
        {"Reconnect", command::reconnect, eKEY_GLOBAL_RECONNECT},
        separator,
        browseFlashDrive(),
        {"Set Real Time Clock", command::setRealTimeClock, eKEY_GLOBAL_SET_RTC},
        separator,
        {wxString::Format("Restart project in the %s", theProductName), command::restartProject,
         eKEY_GLOBAL_RESTART_PROJECT},
    };
    entries.insert(entries.end(), rest.begin(), rest.end());
    return entries;
}

eMenuEntries developerMenu()
{
    if (!theProductFlags->developerMode)
        return {};
    eMenuEntries entries = {
        {"Capture selected child", command::captureSelectedChild},
        {"&DBC to CANX converter...", command::dbcToCanx},
    };
    if (theProductFlags->helpAuthoring)
    {
        entries.push_back({"Generate help files", command::generateHelpFiles});
        entries.push_back({"Help Editor", command::helpEditor});
    }
    return entries;
}

eMenuEntries toolsMenu()
{
    return {
        {"Test outputs...", command::testOutputs, eKEY_GLOBAL_TEST_OUTPUTS},
        {"Assigned outputs...", command::assignedOutputs, eKEY_GLOBAL_ASSIGNED_OUTPUTS},
        {"Assigned inputs...", command::assignedInputs, eKEY_GLOBAL_ASSIGNED_INPUTS},
        separator,
        {"APS tuner...", command::apsTuner, eKEY_GLOBAL_APS_TUNER},
        {"DBW tuner...", command::dbwTuner, eKEY_GLOBAL_DBW_TUNER},
        {"VVT tuner...", command::vvtTuner, eKEY_GLOBAL_VVT_TUNER},
        separator,
        {"C&ustomize keys...", command::customizeKeys, eKEY_GLOBAL_CUSTOMIZE_KEYS, "keyboard"},
        separator,
        {"&Memory report...", command::memoryReport, eKEY_GLOBAL_MEMORY_REPORT},
        separator,
        {"Tune Display", command::tuneDisplay, eKEY_GLOBAL_TUNE_DISPLAY},
        {"Logged Channels", command::loggedChannels, eKEY_GLOBAL_LOGGED_CHANNELS},
        {"Project Tree", command::projectTree, eKEY_GLOBAL_PROJECT_TREE},
        {"Variables Inspector", command::variablesInspector, eKEY_GLOBAL_VARIABLES_INSPECTOR},
        {"Smart Grid Panel", command::smartGridPanel, eKEY_GLOBAL_SMART_GRID_WINDOW},
        separator,
        submenu("&Developer", developerMenu()),
        separator,
        {"Options...", command::options, eKEY_GLOBAL_OPTIONS, "configuration"},
    };
}

eMenuEntries windowsMenu()
{
    return {
        {"&Next window", command::nextWindow, eKEY_GLOBAL_NEXT_WINDOW},
        {"&Previous window", command::previousWindow, eKEY_GLOBAL_PREVIOUS_WINDOW},
    };
}

eMenuEntries helpMenu()
{
    return {
        {"View &help", command::viewHelp, eKEY_GLOBAL_HELP},
        {"Online &ChangeLog", command::onlineChangeLog},
        {"&About", command::about, eKEY_GLOBAL_ABOUT},
    };
}

bool isOffered(const eMenuEntry& entry)
{
    return theCommands->knows(entry.commandId) || std::ranges::any_of(entry.entries, isOffered);
}

struct eTool
{
    int commandId;
    const char* label;
    const char* shortHelp;
    const char* icon;
    int group;
};

constexpr eTool tools[] = {
    {command::makePermanent, "Make permanent", "Make permanent", "mkPerm", 0},
    {command::openProject, "Open", "Open project", "open", 0},
    {command::saveProject, "Save", "Save project", "save", 0},
    {command::revertDesktops, "Restore desktops", "Restore desktops", "openDesktops", 1},
    {command::storeDesktops, "Store desktops", "Store desktops", "saveDesktops", 1},
    {command::addNewPanel, "Add panel", "Add panel", "addPane", 2},
    {command::exportVariables, "Export variables", "Export variables to firmware build", "build", 3},
    {command::options, "Options", "Configuration", "configuration", 4},
    {command::viewHelp, "About", "Help", "help", 5},
};
}

eMainMenus::eMainMenus(eDarkModeMenuBar& menuBar)
{
    menuBar.Append(buildMenu(fileMenu()), "&File");
    menuBar.Append(buildMenu(editMenu()), "&Edit");
    menuBar.Append(buildMenu(desktopsMenu()), "&Desktops");
    menuBar.Append(buildMenu(devicesMenu()), "De&vices");
    menuBar.Append(buildMenu(toolsMenu()), "&Tools");
    menuBar.Append(buildMenu(windowsMenu()), "&Windows");
    menuBar.Append(buildMenu(helpMenu()), "&Help");

    if (wxMenuItem* capture = findItem(command::captureSelectedChild))
        setMenuShortcutText(*capture, "Ctrl+Shift+K");
}

wxMenu* eMainMenus::buildMenu(const eMenuEntries& entries)
{
    auto* menu = new wxMenu;
    bool separatorDue = false;
    for (const eMenuEntry& entry : entries)
    {
        if (entry.label.empty())
            separatorDue = menu->GetMenuItemCount() > 0;
        if (!isOffered(entry))
            continue;

        if (std::exchange(separatorDue, false))
            menu->AppendSeparator();
        if (entry.entries.empty())
            m_items.push_back(
                {appendMenuItem(*menu, entry.commandId, entry.label, entry.icon, entry.action), entry.action});
        else
            menu->AppendSubMenu(buildMenu(entry.entries), entry.label);
    }
    return menu;
}

wxMenuItem* eMainMenus::findItem(int commandId) const
{
    const auto found = std::ranges::find(m_items, commandId, [](const eItem& entry) { return entry.item->GetId(); });
    return found == m_items.end() ? nullptr : found->item;
}

int eMainMenus::commandForAction(int action) const
{
    const auto found = std::ranges::find(m_items, action, &eItem::action);
    return found == m_items.end() || action == eKEY_NONE ? -1 : found->item->GetId();
}

void eMainMenus::enable(int commandId, bool enabled)
{
    if (wxMenuItem* item = findItem(commandId))
        item->Enable(enabled);
}

void eMainMenus::updateShortcutTexts()
{
    for (const auto& [item, action] : m_items)
    {
        if (action != eKEY_NONE)
            setMenuShortcutText(*item, theKeyBindings->shortcutText(action));
    }
}

void buildToolBar(wxToolBar& toolBar)
{
    int group = tools[0].group;
    for (const eTool& tool : tools)
    {
        if (!theCommands->knows(tool.commandId))
            continue;
        if (std::exchange(group, tool.group) != tool.group)
            toolBar.AddSeparator();
        toolBar.AddTool(tool.commandId, tool.label, theIconLibrary->getBundle(tool.icon), tool.shortHelp);
    }
    toolBar.Realize();
}
