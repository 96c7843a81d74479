// The drawer's part in the mouse: the boundaries between rows, and the context menu.

#include "Core/Communication.h"
#include "UI/Graphs/GraphLogDrawer.h"
#include "UI/Logs/LogFrequencyMenu.h"
#include "UI/wx/MenuItems.h"

#include <wx/menu.h>
#include <wx/window.h>

namespace
{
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

void fillMenu(wxMenu& menu, const eGraphTab& tab)
{
    const bool hasRows = !tab.rows.empty();
    const auto append = [&](int id, const char* label, eKey action, bool enabled) {
        appendMenuItem(menu, id, label, {}, action)->Enable(enabled);
    };
    append(changeChannelId, "Change channel", eKEY_GRAPH_LOG_CHANGE_CHANNEL, hasRows);
    append(createGraphId, "Create new graph", eKEY_GRAPH_LOG_CREATE_GRAPH, true);
    append(insertChannelsId, "Insert channels", eKEY_GRAPH_LOG_INSERT_GRAPH, hasRows);
    menu.AppendSeparator();
    append(removeGraphId, "Remove graph", eKEY_GRAPH_LOG_DELETE_GRAPH, hasRows);
    append(removeChannelId, "Remove channel", eKEY_GRAPH_LOG_DELETE_PLOT, hasRows);
    menu.AppendSeparator();
    append(moveUpId, "Move up", eKEY_GRAPH_LOG_MOVE_SELECTION_UP, tab.focus().row > 0);
    append(moveDownId, "Move down", eKEY_GRAPH_LOG_MOVE_SELECTION_DOWN, tab.focus().row + 1 < tab.rowCount());
    menu.AppendSeparator();
    appendLogFrequencyMenu(menu, hasRows, [](eLogFrequency frequency) {
        return theKeyBindings->shortcutText(
            static_cast<eKey>(eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_0 + logFrequencyCode(frequency)));
    });
    menu.AppendSeparator();
    append(toggleAutoscaleId, "Toggle autoscale", eKEY_GRAPH_LOG_TOGGLE_AUTOSCALE, hasRows);
    menu.AppendSeparator();
    append(channelPropertiesId, "Channel properties", eKEY_GRAPH_LOG_PROPERTIES, hasRows);
    append(axisPropertiesId, "Axis properties", eKEY_GRAPH_LOG_AXIS_PROPERTIES, hasRows);
}
}

bool eGraphLogDrawer::onMouse(wxWindow& window, const wxMouseEvent& event)
{
    const bool wasGrabbed = m_grabbedSeparator.has_value();
    const std::optional<int> separator = m_tab->hitTestRowSeparator(event.GetY());
    if (event.LeftDown())
        m_grabbedSeparator = separator;
    else if (!event.LeftIsDown())
        m_grabbedSeparator.reset();
    else if (m_grabbedSeparator)
        m_tab->resizeRow(*m_grabbedSeparator, event.GetY(), window.GetClientSize().y - graphStyle::timeStripHeight);

    const bool resizes = m_grabbedSeparator || (separator && !event.LeftIsDown());
    if (std::exchange(m_showsResizeCursor, resizes) != resizes)
        window.SetCursor(resizes ? wxCursor{wxCURSOR_SIZENS} : wxNullCursor);
    return m_grabbedSeparator || (wasGrabbed && event.LeftUp());
}

// Returns whether y lies in the upper half of its row. Below the rows the focus stays.
bool eGraphLogDrawer::focusItemAt(int y, int legendLineHeight)
{
    for (int index = 0, top = 0; const eGraphRow& row : m_tab->rows)
    {
        if (y < row.bottomY)
        {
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
    const bool upperHalf = focusItemAt(y, legendLineHeight);
    wxMenu menu;
    fillMenu(menu, *m_tab);
    m_showsResizeCursor = false;
    window.SetCursor(wxNullCursor);
    window.Refresh();

    const eAutoConnectPause pause;
    runMenuCommand(window.GetPopupMenuSelectionFromUser(menu), upperHalf);
}

void eGraphLogDrawer::runMenuCommand(int commandId, bool upperHalf)
{
    switch (commandId)
    {
    case changeChannelId: return m_tab->changeChannel();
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
    if (const std::optional<eLogFrequency> frequency = logFrequencyOfCommand(commandId))
        m_tab->setLogFrequency(*frequency);
}
