// The drawer's part in the mouse: the boundaries between rows, and the context menu.

#include "Core/Communication.h"
#include "UI/Graphs/GraphLogDrawer.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/LogFrequencyMenu.h"
#include "UI/wx/MenuItems.h"

#include <wx/menu.h>
#include <wx/tooltip.h>
#include <wx/window.h>

namespace
{
// The unnumbered ids count on from the one above, so toggleAutoscaleId is 8369 and moveDownId
// 25140. They must differ from the ids of the log frequency commands, because runMenuCommand tries
// these first.
enum eMenuCommand
{
    createGraphId = 8362,
    removeGraphId,
    removeChannelId,
    changeChannelId,
    insertChannelsId,
    channelPropertiesId,
    axisPropertiesId,
    toggleAutoscaleId,
    moveUpId = 25139,
    moveDownId,
};

struct eMenuEntry
{
    int id;
    const char* label;
    const char* keyId;
};

// In the order of the menu; a null label is a separator, and the log frequencies follow the third.
constexpr eMenuEntry menuEntries[] = {
    {changeChannelId, "Change channel", "eKEY_GRAPH_LOG_CHANGE_CHANNEL"},
    {createGraphId, "Create new graph", "eKEY_GRAPH_LOG_CREATE_GRAPH"},
    {insertChannelsId, "Insert channels", "eKEY_GRAPH_LOG_INSERT_GRAPH"},
    {},
    {removeGraphId, "Remove graph", "eKEY_GRAPH_LOG_DELETE_GRAPH"},
    {removeChannelId, "Remove channel", "eKEY_GRAPH_LOG_DELETE_PLOT"},
    {},
    {moveUpId, "Move up", "eKEY_GRAPH_LOG_MOVE_SELECTION_UP"},
    {moveDownId, "Move down", "eKEY_GRAPH_LOG_MOVE_SELECTION_DOWN"},
    {},
    {},
    {toggleAutoscaleId, "Toggle autoscale", "eKEY_GRAPH_LOG_TOGGLE_AUTOSCALE"},
    {},
    {channelPropertiesId, "Channel properties", "eKEY_GRAPH_LOG_PROPERTIES"},
    {axisPropertiesId, "Axis properties", "eKEY_GRAPH_LOG_AXIS_PROPERTIES"},
};

// Counted from 0 with the separators, so it must change when an entry is added or removed above
// it.
constexpr int frequenciesAfter = 9; // The separator that the frequencies follow.

// A move needs a neighbour: with three rows and the focus in row 0, "Move up" is off and "Move
// down" is on. Creating a graph works in an empty tab too; the rest need a row.
bool isEnabled(int id, const eGraphTab& tab)
{
    switch (id)
    {
    case createGraphId: return true;
    case moveUpId: return tab.focus().row > 0;
    case moveDownId: return tab.focus().row + 1 < tab.rowCount();
    default: return !tab.rows.empty();
    }
}

void fillMenu(wxMenu& menu, const eGraphTab& tab)
{
    for (int index = 0; const eMenuEntry& entry : menuEntries)
    {
        if (!entry.label)
            menu.AppendSeparator();
        else
            appendCommandItem(menu, entry.id,
                              theCommands->find(commandPlace::graphLog, theKeyBindings->find(entry.keyId)),
                              isEnabled(entry.id, tab));
        if (index++ == frequenciesAfter)
            appendLogFrequencyMenu(menu, !tab.rows.empty(), commandPlace::graphLog);
    }
}
}

void eGraphLogDrawer::addMenuCommands(eCommandTable& commands)
{
    for (const eMenuEntry& entry : menuEntries)
    {
        if (entry.label)
            commands.add({.label = entry.label, .keyId = entry.keyId, .place = commandPlace::graphLog});
    }
    // The end is included, as off is a command too.
    for (int code = 0; code <= logFrequencyCode(eLogFrequency::off); ++code)
        commands.add({.label = logFrequencyLabel(logFrequencyFromCode(code)),
                      .keyId = logFrequencyKeyId(code),
                      .place = commandPlace::graphLog});
}

bool eGraphLogDrawer::onMouse(wxWindow& window, const wxMouseEvent& event)
{
    // Read before the release clears the grab, so that the last line can still claim the button's
    // release for the drag.
    const bool wasGrabbed = m_grabbedSeparator.has_value();
    const std::optional<int> separator = m_tab->hitTestRowSeparator(event.GetY());
    // A press away from the separators stores none, so dragging from there resizes nothing, even
    // when it crosses one.
    if (event.LeftDown())
        m_grabbedSeparator = separator;
    else if (!event.LeftIsDown())
        m_grabbedSeparator.reset();
    else if (m_grabbedSeparator)
        m_tab->resizeRow(*m_grabbedSeparator, event.GetY(), window.GetClientSize().y - graphStyle::timeStripHeight);

    // The resize cursor shows during a drag, or over a separator while the button is up.
    const bool resizes = m_grabbedSeparator || (separator && !event.LeftIsDown());
    // The cursor is set just when the state changes, not at each mouse event.
    if (std::exchange(m_showsResizeCursor, resizes) != resizes)
        window.SetCursor(resizes ? wxCursor{wxCURSOR_SIZENS} : wxNullCursor);

    // The places are those of the last paint. The tip is set again only if its text differs, so
    // moving within one name leaves it alone.
    const auto cut = std::ranges::find_if(
        m_cutNames, [&](const eGraphLegend::eCutName& name) { return name.line.Contains(event.GetPosition()); });
    if (cut == m_cutNames.end())
        window.UnsetToolTip();
    else if (!window.GetToolTip() || window.GetToolTip()->GetTip() != cut->whole)
        window.SetToolTip(cut->whole);
    return m_grabbedSeparator || (wasGrabbed && event.LeftUp());
}

// Returns whether y lies in the upper half of its row. Below the rows the focus stays.
bool eGraphLogDrawer::focusItemAt(int y, int legendLineHeight)
{
    for (int index = 0, top = 0; const eGraphRow& row : m_tab->rows)
    {
        if (y < row.bottomY)
        {
            // With top 100, a line height of 16 and y 140, the item is 40 / 16 = 2, or 1 if the
            // row has two. An empty row gives -1, which the outer max raises to 0.
            m_tab->setFocus({index, std::max(std::min((y - top) / legendLineHeight, row.itemCount() - 1), 0)});
            return y <= (top + row.bottomY) / 2;
        }
        top = row.bottomY;
        ++index;
    }
    m_tab->setFocus(m_tab->focus());
    return false;
}

void eGraphLogDrawer::showContextMenu(wxWindow& window, int y, int legendLineHeight)
{
    // Comes before fillMenu, which enables the entries by the tab's focus.
    const bool upperHalf = focusItemAt(y, legendLineHeight);
    wxMenu menu;
    fillMenu(menu, *m_tab);
    // Cleared along with the cursor, so that onMouse sets the resize cursor again when it is next
    // needed.
    m_showsResizeCursor = false;
    window.SetCursor(wxNullCursor);
    window.Refresh();

    // Lives to the end of the method, so it spans the open menu and the chosen command.
    const eAutoConnectPause pause{theCommManager->state()};
    runMenuCommand(window.GetPopupMenuSelectionFromUser(menu), upperHalf);
}

void eGraphLogDrawer::runMenuCommand(int commandId, bool upperHalf)
{
    switch (commandId)
    {
    case changeChannelId: return m_tab->changeChannel();
    // The half of the row that was clicked matters to this command alone.
    case createGraphId: return m_tab->insertChannelsAsRow(upperHalf);
    case insertChannelsId: return m_tab->insertChannels();
    case removeGraphId: return m_tab->deleteSelectedRows();
    case removeChannelId: return m_tab->deleteSelectedChannels();
    case moveUpId: return m_tab->moveRowUp();
    case moveDownId: return m_tab->moveRowDown();
    case toggleAutoscaleId: return m_tab->toggleAutoscale();
    case channelPropertiesId: return m_tab->editChannelProperties();
    case axisPropertiesId: return m_tab->editAxisProperties();
    }
    // Reached by ids outside the switch, including the one for a menu closed without a choice.
    if (const std::optional<eLogFrequency> frequency = logFrequencyOfCommand(commandId))
        m_tab->setLogFrequency(*frequency);
}
