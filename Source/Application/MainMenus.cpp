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
    std::vector<eMenuEntry> entries = {};
};

namespace
{
using eMenuEntries = std::vector<eMenuEntry>;

const eMenuEntry separator;

eMenuEntry submenu(const wxString& label, eMenuEntries entries)
{
    return {.submenuLabel = label, .entries = std::move(entries)};
}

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

bool isOffered(const eMenuEntry& entry)
{
    return theCommands->knows(entry.commandId) || std::ranges::any_of(entry.entries, isOffered);
}

bool isSeparator(const eMenuEntry& entry)
{
    return entry.commandId == wxID_NONE && entry.entries.empty();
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
}

wxMenu* eMainMenus::buildMenu(const eMenuEntries& entries)
{
    auto* menu = new wxMenu;
    bool separatorDue = false;
    for (const eMenuEntry& entry : entries)
    {
        if (isSeparator(entry))
            separatorDue = menu->GetMenuItemCount() > 0;
        if (!isOffered(entry))
            continue;

        if (std::exchange(separatorDue, false))
            menu->AppendSeparator();
        if (const eCommand* row = theCommands->find(entry.commandId))
            m_items.push_back({appendCommandItem(*menu, *row), row->action});
        else
            menu->AppendSubMenu(buildMenu(entry.entries), entry.submenuLabel);
    }
    return menu;
}

wxMenuItem* eMainMenus::findItem(int commandId) const
{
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
        if (action != eKEY_NONE)
            setMenuShortcutText(*item, theKeyBindings->shortcutText(action));
    }
}

std::vector<int> eMainMenus::commandIds() const
{
    std::vector<int> ids;
    for (const eItem& entry : m_items)
        ids.push_back(entry.item->GetId());
    return ids;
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

void updateToolBar(wxToolBar& toolBar)
{
    for (const eTool& tool : tools)
    {
        if (toolBar.FindById(tool.commandId))
            toolBar.EnableTool(tool.commandId, theCommands->isEnabled(tool.commandId));
    }
}
