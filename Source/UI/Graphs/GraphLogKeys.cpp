// The graph log's keys.

#include "UI/Graphs/GraphContainer.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Graphs/GraphObjects.h"
#include "UI/wx/KeyBindings.h"

namespace
{
constexpr int largeStep = 10;

struct eKeyCommand
{
    eKey action;
    std::function<void()> run;
    bool ignoreShift = false;
};

std::vector<eKeyCommand> tabCommands(eGraphTab& tab, bool shiftDown)
{
    std::vector<eKeyCommand> commands{
        {eKEY_GRAPH_LOG_MOVE_SELECTION_UP, [&] { tab.moveRowUp(); }},
        {eKEY_GRAPH_LOG_MOVE_SELECTION_DOWN, [&] { tab.moveRowDown(); }},
        {eKEY_GRAPH_LOG_CHANGE_SELECTION_UP, [&, shiftDown] { tab.selectPrevious(shiftDown); }, true},
        {eKEY_GRAPH_LOG_CHANGE_SELECTION_DOWN, [&, shiftDown] { tab.selectNext(shiftDown); }, true},
        {eKEY_GRAPH_LOG_CHANGE_CHANNEL, [&] { tab.changeChannel(); }},
        {eKEY_GRAPH_LOG_CREATE_GRAPH, [&] { tab.createGraph(); }},
        {eKEY_GRAPH_LOG_INSERT_GRAPH, [&] { tab.insertChannels(); }},
        {eKEY_GRAPH_LOG_DELETE_PLOT, [&] { tab.deleteSelectedChannels(); }},
        {eKEY_GRAPH_LOG_DELETE_GRAPH, [&] { tab.deleteSelectedRows(); }},
        {eKEY_GRAPH_LOG_GROUP_SELECTION, [&] { tab.groupSelection(); }},
        {eKEY_GRAPH_LOG_UNGROUP_SELECTION, [&] { tab.ungroupSelection(); }},
        {eKEY_GRAPH_LOG_TOGGLE_AUTOSCALE, [&] { tab.toggleAutoscale(); }},
        {eKEY_GRAPH_LOG_PROPERTIES, [&] { tab.editChannelProperties(); }},
        {eKEY_GRAPH_LOG_AXIS_PROPERTIES, [&] { tab.editAxisProperties(); }},
    };
    for (int code = 0; code <= logFrequencyCode(eLogFrequency::off); ++code)
        commands.push_back({static_cast<eKey>(eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_0 + code),
                            [&, code] { tab.setLogFrequency(logFrequencyFromCode(code)); }});
    return commands;
}

bool runFirstMatch(const std::vector<eKeyCommand>& commands, const wxKeyEvent& event)
{
    const auto command = std::ranges::find_if(commands, [&](const eKeyCommand& candidate) {
        return theKeyBindings->matches(candidate.action, event, false, false, candidate.ignoreShift);
    });
    if (command != commands.end())
        command->run();
    return command != commands.end();
}
}

void eGraphLogWindow::moveCursor(int steps, bool screen, bool withSelection)
{
    if (!theCommManager->liveLog().liveLogging)
        m_viewport.moveCursor(steps, screen, withSelection);
}

bool eGraphLogWindow::onKey(const wxKeyEvent& event)
{
    const std::vector<eKeyCommand> viewCommands{
        {eKEY_GRAPH_LOG_TOGGLE_LOG, [this] { toggleLogging(); }},
        {eKEY_GRAPH_LOG_ZOOM_IN, [this] { onZoomIn(); }},
        {eKEY_GRAPH_LOG_ZOOM_OUT, [this] { onZoomOut(); }},
        {eKEY_GRAPH_LOG_MOVE_RIGHT, [this] { moveCursor(1); }},
        {eKEY_GRAPH_LOG_MOVE_LEFT, [this] { moveCursor(-1); }},
        {eKEY_GRAPH_LOG_MOVE_RIGHT_BIG, [this] { moveCursor(largeStep); }},
        {eKEY_GRAPH_LOG_MOVE_LEFT_BIG, [this] { moveCursor(-largeStep); }},
        {eKEY_GRAPH_LOG_MOVE_RIGHT_BIG_SELECTION, [this] { moveCursor(largeStep, false, true); }},
        {eKEY_GRAPH_LOG_MOVE_LEFT_BIG_SELECTION, [this] { moveCursor(-largeStep, false, true); }},
        {eKEY_GRAPH_LOG_MOVE_SCREEN_RIGHT, [this] { moveCursor(largeStep, true); }},
        {eKEY_GRAPH_LOG_MOVE_SCREEN_LEFT, [this] { moveCursor(-largeStep, true); }},
        {eKEY_GRAPH_LOG_CLEAR_LOG, [this] { clearLog(); }},
        {eKEY_GRAPH_LOG_OPEN_LOG_REPLACE, [this] { openLog(false); }},
        {eKEY_GRAPH_LOG_OPEN_LOG_APPEND, [this] { openLog(true); }},
        {eKEY_GRAPH_LOG_SAVE_LOG, [this] { onSaveLog(); }},
        {eKEY_GRAPH_LOG_ZOOM_100, [this] { m_viewport.zoom(1, true); }},
        {eKEY_GRAPH_LOG_ZOOM_EXTENTS, [this] { zoomExtents(); }},
        {eKEY_GRAPH_LOG_SET_AT_START, [this] { m_viewport.setCursorAtStart(); }},
        {eKEY_GRAPH_LOG_SET_AT_END, [this] { m_viewport.setCursorAtEnd(); }},
        {eKEY_GRAPH_LOG_ADD_BOOKMARK, [this] { m_container->addBookmark(); }},
        {eKEY_GRAPH_LOG_TOGGLE_DOTS, [] { theGraphLogState->graphLogShowDots ^= true; }},
    };
    const std::shared_ptr<eGraphLogDrawer> drawer = m_container->currentDrawer();
    if (!runFirstMatch(viewCommands, event) && !runFirstMatch(tabCommands(drawer->tab(), event.ShiftDown()), event))
    {
        if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers())
            return false;
        m_viewport.clearSelection();
    }
    updateView();
    return true;
}
