/*
 * Turns fixed lists of command ids into the menus and the tool bar. A function for each menu
 * returns a tree of entries; buildMenu walks it, leaves out what the command table does not know
 * and notes each command item in m_items, which the later calls for enabling, shortcut texts and
 * lookup go through. The tool bar has no such list: building and updating both walk toolLayout.
 * Commands must be registered before either is built, since one that is added later gets no item.
 */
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

// A command, a submenu (with entries) or a separator (neither). The label, icon and key are the command's.
struct eMenuEntry
{
    int commandId = wxID_NONE;
    wxString submenuLabel = {};
    // A vector of the type that is still being defined, which std::vector allows since C++17.
    std::vector<eMenuEntry> entries = {};
};

namespace
{
using eMenuEntries = std::vector<eMenuEntry>;

const eMenuEntry separator;

// The command id keeps its default, wxID_NONE, and by that buildMenu tells a submenu from a
// command.
eMenuEntry submenu(const wxString& label, eMenuEntries entries)
{
    return {.submenuLabel = label, .entries = std::move(entries)};
}

// Relies on consecutive ids: a first command of 10 and a count of 3 give 10, 11 and 12.
eMenuEntries numbered(int firstCommand, int count)
{
    eMenuEntries entries;
    for (int i = 0; i < count; ++i)
        entries.push_back({firstCommand + i});
    return entries;
}

eMenuEntries fileMenu()
{
    return {
        {command::openProject},
        {command::saveProject},
        {command::saveProjectAs},
        submenu("Load &log", {{command::browseFlashDrive}}),
        {command::toggleFullScreen},
        separator,
        {command::upgradeFirmware},
        {command::buildPackage},
        separator,
        {command::restoreToDefaults},
        separator,
        {command::makePermanent},
        separator,
        {command::exit},
    };
}

eMenuEntries editMenu()
{
    return {{command::undo}, {command::redo}, {command::showUndoList}};
}

eMenuEntries desktopsMenu()
{
    return {
        {command::revertDesktops},
        {command::storeDesktops},
        separator,
        {command::openDesktopsTemplate},
        {command::saveDesktopsTemplate},
        separator,
        {command::restoreDesktopsToDefault},
        separator,
        {command::addNewPanel},
        {command::replacePanel},
        separator,
        submenu("&Switch desktop to...", numbered(command::selectDesktop1, command::selectDesktopCount)),
        {command::nextDesktop},
        {command::previousDesktop},
    };
}

eMenuEntries devicesMenu()
{
    eMenuEntries entries = {{command::deviceSelector}, separator};
    // The number of entries is fixed and does not follow the device table; setDevice ignores an
    // index that the table lacks.
    std::ranges::copy(numbered(command::setDevice1, command::setDeviceCount), std::back_inserter(entries));
    const eMenuEntries rest = {
        separator,
        {command::setDeviceName},
        separator,
        {command::rebootDevice},
        separator,
        {command::reconnect},
        separator,
        {command::browseFlashDrive},
        {command::setRealTimeClock},
        separator,
        {command::restartProject},
    };
    entries.insert(entries.end(), rest.begin(), rest.end());
    return entries;
}

eMenuEntries developerMenu()
{
    eMenuEntries entries = {{command::captureSelectedChild}, {command::dbcToCanx}};
    // Read when the menu is built, so a later change of the flag does not alter the menu.
    if (theProductFlags->helpAuthoring)
    {
        entries.push_back({command::generateHelpFiles});
        entries.push_back({command::helpEditor});
    }
    return entries;
}

eMenuEntries toolsMenu()
{
    return {
        {command::testOutputs},
        {command::assignedOutputs},
        {command::assignedInputs},
        separator,
        {command::apsTuner},
        {command::dbwTuner},
        {command::vvtTuner},
        separator,
        {command::customizeKeys},
        separator,
        {command::memoryReport},
        separator,
        {command::tuneDisplay},
        {command::loggedChannels},
        {command::projectTree},
        {command::variablesInspector},
        {command::smartGridPanel},
        separator,
        submenu("&Developer", developerMenu()),
        separator,
        {command::options},
    };
}

eMenuEntries windowsMenu()
{
    return {{command::nextWindow}, {command::previousWindow}};
}

eMenuEntries helpMenu()
{
    return {{command::viewHelp}, {command::onlineChangeLog}, {command::about}};
}

// Looks through all levels, so a submenu disappears when none of its commands is known. A
// separator has no entries and counts as not offered, provided that the table never knows
// wxID_NONE.
bool isOffered(const eMenuEntry& entry)
{
    return theCommands->knows(entry.commandId) || std::ranges::any_of(entry.entries, isOffered);
}

// The test for entries is what sets a separator apart from a submenu, which has no command id
// either.
bool isSeparator(const eMenuEntry& entry)
{
    return entry.commandId == wxID_NONE && entry.entries.empty();
}

// The tool bar's buttons, in order, with separators as none. Their label, tooltip and icon are the command's.
constexpr int toolSeparator = command::none;
constexpr int toolLayout[] = {
    command::makePermanent, command::openProject, command::saveProject, toolSeparator,     command::revertDesktops,
    command::storeDesktops, toolSeparator,        command::addNewPanel, toolSeparator,     command::exportVariables,
    toolSeparator,          command::options,     toolSeparator,        command::viewHelp,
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
}

// The menu is made with new and passes to the menu or menu bar that it is appended to, which
// deletes it. The pointers in m_items do not own their items.
wxMenu* eMainMenus::buildMenu(const eMenuEntries& entries)
{
    auto* menu = new wxMenu;
    bool separatorDue = false;
    for (const eMenuEntry& entry : entries)
    {
        // A separator is only noted here and drawn before the next offered entry. With A,
        // separator, unknown command, separator, B, the menu shows A, one line, B. None is drawn
        // at the top, where the count is still 0, nor at the end, where no entry follows.
        if (isSeparator(entry))
            separatorDue = menu->GetMenuItemCount() > 0;
        if (!isOffered(entry))
            continue;

        if (std::exchange(separatorDue, false))
            menu->AppendSeparator();
        // A submenu has no row in the table and takes the other branch. Its items join m_items
        // during the recursion, so the list keeps the order of the menus.
        if (const eCommand* row = theCommands->find(entry.commandId))
            m_items.push_back({appendCommandItem(*menu, *row), row->action});
        else
            menu->AppendSubMenu(buildMenu(entry.entries), entry.submenuLabel);
    }
    return menu;
}

wxMenuItem* eMainMenus::findItem(int commandId) const
{
    // The search runs in menu order: for the flash drive command, which two menus hold, it gives
    // the item in File.
    const auto found = std::ranges::find(m_items, commandId, [](const eItem& entry) { return entry.item->GetId(); });
    return found == m_items.end() ? nullptr : found->item;
}

void eMainMenus::updateEnabled()
{
    for (const eItem& entry : m_items)
        entry.item->Enable(theCommands->isEnabled(entry.item->GetId()));
}

void eMainMenus::updateShortcutTexts()
{
    for (const auto& [item, action] : m_items)
    {
        // Items without a key action keep the text that they were made with.
        if (action != eKEY_NONE)
            setMenuShortcutText(*item, theKeyBindings->shortcutText(action));
    }
}

std::vector<int> eMainMenus::commandIds() const
{
    std::vector<int> ids;
    // A command that two menus hold is listed twice.
    for (const eItem& entry : m_items)
        ids.push_back(entry.item->GetId());
    return ids;
}

void buildToolBar(wxToolBar& toolBar)
{
    bool separatorDue = false;
    for (const int commandId : toolLayout)
    {
        // Null for a separator as well as for an unknown command, so both stop at the test below.
        // A known command without a tool label gets no button either.
        const eCommand* row = theCommands->knows(commandId) ? theCommands->find(commandId) : nullptr;
        if (commandId == toolSeparator)
            separatorDue = toolBar.GetToolsCount() > 0;
        if (!row || row->tool.label.empty())
            continue;
        if (std::exchange(separatorDue, false))
            toolBar.AddSeparator();
        // A tool's own icon wins; without one, the button takes the command's.
        const wxString& icon = row->tool.icon.empty() ? row->icon : row->tool.icon;
        toolBar.AddTool(commandId, row->tool.label, theIconLibrary->getBundle(icon), row->tool.tooltip);
    }
    // wxWidgets needs this after the tools are added, or they do not appear.
    toolBar.Realize();
}

void updateToolBar(wxToolBar& toolBar)
{
    for (const int commandId : toolLayout)
    {
        // The layout also names commands that were given no button, so each is looked up before it
        // is enabled.
        if (commandId != toolSeparator && toolBar.FindById(commandId))
            toolBar.EnableTool(commandId, theCommands->isEnabled(commandId));
    }
}
