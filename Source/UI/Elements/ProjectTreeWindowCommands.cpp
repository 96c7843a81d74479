// The commands of the project tree: where they come from, and what is selected afterwards.
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/BackgroundExchanges.h"
#include "Core/Communication.h"
#include "Model/DeviceLink.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/GroupAdapter.h"
#include "Protocol/PacketBuilder.h"
#include "UI/Elements/ProjectTreeWindow.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/FunctionUndoObj.h"
#include "UI/wx/MenuItems.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/filename.h>
#include <wx/menu.h>

namespace
{
// The last id of the range bound to onNewElement, inclusive. Kinds and block types together have
// 101 ids from 25028 on, and the range must end below importId, or an import would also count as a
// new element.
constexpr int lastNewElementId = 25128;

// Makes a fresh undo object for each command and hands over its ownership.
std::unique_ptr<eCustomUndo> payload()
{
    return std::make_unique<eFunctionUndoObj>();
}
}

// The handlers sit on the pane, not on the tool bar or tree, because wx passes command and tree
// events up from child windows. The Add menu doesn't come this way: showAddMenu reads the chosen
// id itself.
void eProjectTreeWindow::bindCommands()
{
    Bind(
        wxEVT_MENU, [this](wxCommandEvent& event) { onNewElement(event.GetId()); }, firstNewElementId,
        lastNewElementId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { onImport(); }, importId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { showViewMenu(); }, viewMenuId);
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { showAddMenuOverTree(); }, addMenuId);

    Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent&) { updateButtons(); });
    Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent&) { onEditElement(); });
    Bind(wxEVT_TREE_ITEM_EXPANDED, [this](wxTreeEvent& event) { onGroupToggled(event.GetItem(), true); });
    Bind(wxEVT_TREE_ITEM_COLLAPSED, [this](wxTreeEvent& event) { onGroupToggled(event.GetItem(), false); });
    // wx refuses a drag unless the handler allows it; without this line the end of a drag would
    // never be reported.
    Bind(wxEVT_TREE_BEGIN_DRAG, [](wxTreeEvent& event) { event.Allow(); });
    Bind(wxEVT_TREE_END_DRAG, [this](wxTreeEvent& event) { onEndDrag(event.GetItem()); });
    Bind(wxEVT_TREE_KEY_DOWN, &eProjectTreeWindow::onTreeKeyDown, this);
}

namespace
{
constexpr const char* projectTreePlace = "Project Tree";
constexpr eShortcut addKey{'A', false, true};

namespace viewLabel
{
constexpr const char* showAll = "Show &all";
constexpr const char* canbusMode = "&CANbus mode";
} // namespace viewLabel
}

// One table serves both the command list and the key handler, so the keys shown and the keys
// obeyed agree. The array is static because the returned span only points at it.
std::span<const eProjectTreeWindow::eTreeKey> eProjectTreeWindow::treeKeys()
{
    static constexpr eTreeKey keys[] = {
        {{'D', true}, "Duplicate", &eProjectTreeWindow::onDuplicateElement},
        {{'G', true}, "Group", &eProjectTreeWindow::onGroup},
        {{'G', true, false, true}, "Ungroup", &eProjectTreeWindow::onUngroup},
        {{'U', true}, "Ungroup", &eProjectTreeWindow::onUngroup},
        {{WXK_DELETE}, "Delete", &eProjectTreeWindow::onDeleteElements},
        {{WXK_UP, false, true}, "Move up", &eProjectTreeWindow::onMoveUp},
        {{WXK_DOWN, false, true}, "Move down", &eProjectTreeWindow::onMoveDown},
        {addKey, "Add...", &eProjectTreeWindow::showAddMenuOverTree},
    };
    return keys;
}

void eProjectTreeWindow::addCommands(eCommandTable& commands)
{
    addFixedKeys(commands, projectTreePlace, treeKeys());
    // The add menu's entries, for the kinds whose editors are known by now.
    for (const eNewEntry& entry : listNewEntries())
    {
        if (entry.id != wxID_SEPARATOR)
            commands.add({.label = entry.menuLabel, .icon = entry.iconName, .place = projectTreePlace});
    }
    // showViewMenu finds these commands again by place and label, so both sides use the same
    // constants.
    for (const char* label : {viewLabel::showAll, viewLabel::canbusMode})
        commands.add({.label = label, .place = projectTreePlace});
}

void eProjectTreeWindow::onTreeKeyDown(wxTreeEvent& event)
{
    // A key that matches no entry is passed on, which keeps the tree's own keys, such as the
    // arrows, working.
    if (!runFixedKey(treeKeys(), event.GetKeyEvent(), *this))
        event.Skip();
}

void eProjectTreeWindow::showAddMenuOverTree()
{
    // The centre of the tree in the pane's coordinates: at (0, 30) with a size of 400 by 200 it is
    // (200, 130).
    showAddMenu(m_tree->GetPosition() + m_tree->GetSize() / 2);
}

// Shared ending of the commands that change elements. The general refresh comes first, and the
// tree is then filled with the wanted selection, which a refresh afterwards could replace. Callers
// that pass currentElement() have it read before either refill.
void eProjectTreeWindow::finishCommand(const eElementRef& toSelect)
{
    refreshLogGroupWindows();
    rebuildTree(toSelect);
    m_tree->SetFocus();
}

void eProjectTreeWindow::showAddMenu(wxPoint position)
{
    wxMenu menu;
    for (const eNewEntry& entry : listNewEntries())
    {
        if (entry.id == wxID_SEPARATOR)
            menu.AppendSeparator();
        // An element kind whose editor came after the command table, a test's importer say, is offered as it is.
        else if (const eCommand* row = theCommands->find(projectTreePlace, entry.menuLabel))
            appendCommandItem(menu, entry.id, row);
        else
            appendMenuItem(menu, entry.id, entry.menuLabel, entry.iconName);
    }
    // The dialog opens once the menu has let go of the keyboard.
    const int id = GetPopupMenuSelectionFromUser(menu, position);
    // Closing the menu without a choice gives wxID_NONE, and nothing happens.
    if (id == importId)
        onImport();
    else if (id != wxID_NONE)
        onNewElement(id);
}

void eProjectTreeWindow::showViewMenu()
{
    constexpr int showAllId = 25135;
    constexpr int canbusModeId = 25137;
    wxMenu menu;
    appendCommandItem(menu, showAllId, theCommands->find(projectTreePlace, viewLabel::showAll));
    appendCommandItem(menu, canbusModeId, theCommands->find(projectTreePlace, viewLabel::canbusMode));
    const int id = GetPopupMenuSelectionFromUser(menu);
    if (id == wxID_NONE)
        return;
    // Set only after a choice, so dismissing the menu keeps the present view. The refill does not
    // try to keep the selected element.
    m_viewMode = id == canbusModeId ? VIEW_CANBUS : VIEW_ALL;
    rebuildTree({-1, 0});
}

void eProjectTreeWindow::onNewElement(int id)
{
    const eAutoConnectPause pause{theCommManager->state()};
    // Reverses the ids of listNewEntries. With 6 kinds, 25036 gives type 2, a program block; 25031
    // gives -3, which means a plain kind, number 3, whose type is then raised to 0.
    const int type = id - firstNewElementId - theAdapterRegistry->kindCount();
    eElementRef added{type < 0 ? id - firstNewElementId : elementKind::program};
    if (added.adapter().canAdd())
        added.index = added.adapter().onNew(std::max(type, 0), payload());
    // The index is set only by onNew, so this test also covers a kind that cannot take another
    // element.
    if (added.exists())
        finishCommand(added);
}

void eProjectTreeWindow::onEditElement()
{
    const eAutoConnectPause pause{theCommManager->state()};
    const eElementRef current = currentElement();
    // When onEdit returns false, the tree and the other panes are left as they are.
    if (current.exists() && current.adapter().onEdit(current.index, payload()))
        finishCommand(current);
}

void eProjectTreeWindow::onDuplicateElement()
{
    const eAutoConnectPause pause{theCommManager->state()};
    const eElementRef current = currentElement();
    // The shortcut reaches this method even while the Duplicate button is disabled, so the
    // conditions are tested again. The same holds for the moves below.
    if (!current.exists() || !current.adapter().canAdd())
        return;
    if (const eElementRef copy{current.kind, current.adapter().onDuplicate(current.index, payload())}; copy.exists())
        finishCommand(copy);
}

void eProjectTreeWindow::onMoveUp()
{
    const eElementRef current = currentElement();
    // The element moves to the neighbouring index, so that index is selected afterwards: moving
    // element 2 up selects 1. At index 0 the neighbour would be -1, which does not exist, and
    // nothing is moved.
    const eElementRef above{current.kind, current.index - 1};
    if (current.exists() && above.exists() && current.adapter().moveUp(current.index, payload()))
        finishCommand(above);
}

void eProjectTreeWindow::onMoveDown()
{
    const eElementRef current = currentElement();
    const eElementRef below{current.kind, current.index + 1};
    if (current.exists() && below.exists() && current.adapter().moveDown(current.index, payload()))
        finishCommand(below);
}

void eProjectTreeWindow::onGroup()
{
    const eAutoConnectPause pause{theCommManager->state()};
    if (m_commands.group(selection()))
        finishCommand(currentElement());
}

void eProjectTreeWindow::onUngroup()
{
    if (m_commands.ungroup(selection()))
        finishCommand(currentElement());
}

void eProjectTreeWindow::onDeleteElements()
{
    const eAutoConnectPause pause{theCommManager->state()};
    // The result is empty when there is nothing to finish; otherwise it names the element to
    // select in place of the deleted ones.
    if (const auto neighbour = m_commands.deleteElements(selection()))
        finishCommand(*neighbour);
}

void eProjectTreeWindow::onEndDrag(wxTreeItemId target)
{
    // The row under the mouse only decides the group; what moves is the whole selection, not just
    // the row where the drag began.
    if (m_commands.setGroupOfSelection(selection(), groupAt(elementAt(target))))
        finishCommand(currentElement());
}

void eProjectTreeWindow::onGroupToggled(wxTreeItemId item, bool expanded)
{
    const eElementRef group = elementAt(item);
    // Skips events raised by a refill as well as rows that are no existing group.
    if (m_rebuilding || !group.isGroup() || !group.exists())
        return;
    // The builder collects what setExpanded has to send, and it goes out in one transfer. No
    // refill is needed, since the tree already shows the new state.
    ePacketBuilder builder;
    theAdapterRegistry->groups().setExpanded(group.index, expanded, builder);
    sendBehindProgress("Project tree", "Sending the group to the device...", builder);
}

void eProjectTreeWindow::onImport()
{
    const eAutoConnectPause pause{theCommManager->state()};
    // The folder of the user's CAN files is made when first needed.
    wxFileName::Mkdir(userPath("CANX"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const auto path = thePrompter->askFileToOpen(
        {"Open CANX/DBC file",
         "CAN files (*.canx;*.dbc)|*.canx;*.dbc|CANX files (*.canx)|*.canx|DBC files (*.dbc)|*.dbc", userPath("CANX")});
    if (!path)
        return;
    // The first importer whose extension matches, in either case, decides the outcome. If it
    // yields no element, the method returns without a refresh; the error box is reached only when
    // no extension matches.
    for (const auto& [extension, import] : theAdapterRegistry->importers)
    {
        if (!endsWithNoCase(*path, extension))
            continue;
        if (const int frame = import(*path); frame != eAdapter::noElement)
            finishCommand({elementKind::receiveFrame, frame});
        return;
    }
    showErrorBox("Unrecognized file extension.");
}
