// The graph log's keys.

#include "UI/Graphs/GraphContainer.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Graphs/GraphObjects.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/KeyBindings.h"

namespace
{
// The plain arrow keys move by 1 step, those with Ctrl or Shift by this many.
constexpr int largeStep = 10;

// Those that stretch the selection when Shift is held, though their keys have no Shift.
constexpr const char* stretchingKeys[] = {"eKEY_GRAPH_LOG_CHANGE_SELECTION_UP", "eKEY_GRAPH_LOG_CHANGE_SELECTION_DOWN"};

// By the code of each log frequency, fastest first.
constexpr const char* frequencyKeyIds[] = {
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_0", "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_1", "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_2",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_3", "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_4", "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_5",
    "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_6", "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_7", "eKEY_GRAPH_LOG_SET_CHANNEL_FREQ_OFF",
};
// The ids are indexed by code without a search, so there must be one for each code from 0 to that
// of off. Nine ids mean that off has code 8; a frequency added without its id stops the build. The
// order is not checked here, so it has to be kept by hand.
static_assert(std::size(frequencyKeyIds) == logFrequencyCode(eLogFrequency::off) + 1);
}

// The code must lie between 0 and that of eLogFrequency::off, as it is used as an index unchecked.
// The text is a literal, so the pointer stays valid and nobody has to free it.
const char* logFrequencyKeyId(int code)
{
    return frequencyKeyIds[code];
}

// A friend of the window, whose keys run what it keeps to itself.
struct eGraphLogKeys
{
    using eWindow = eGraphLogWindow;

    // Looked up anew at each key press, so that a key acts on the tab that is current then. It
    // needs a current drawer. Don't keep the reference beyond the action.
    static eGraphTab& onTab(eWindow& window) { return window.m_container->currentDrawer()->tab(); }

    // The code is a template argument so that each instance has the same two parameters as the
    // lambdas in the other rows and can stand in the table like them. The bool, whether Shift is
    // down, is not used. Alt+5, for example, runs setFrequency<3>, which turns code 3 into its
    // frequency and gives it to the current tab.
    template <int code>
    static void setFrequency(eWindow& window, bool)
    {
        onTab(window).setLogFrequency(logFrequencyFromCode(code));
    }

    // Each row holds a number, the key's id, its label, the key with its modifiers, and what it
    // runs. Rows may share a key if their modifiers differ: the right arrow moves 1 step alone, 10
    // with Ctrl, 10 with the selection with Ctrl and Shift, and 10 with the screen with Shift. The
    // action's bool tells whether Shift is down; the two rows that change the selection are the
    // ones that use it. The digits run against the codes: Alt+8 is code 0, Alt+1 is code 7.
    static constexpr eGraphLogWindow::eGraphKey rows[] = {
        {28,
         "eKEY_GRAPH_LOG_TOGGLE_LOG",
         "Toggle log",
         {.key = WXK_SPACE},
         [](eWindow& window, bool) { window.toggleLogging(); }},
        {29, "eKEY_GRAPH_LOG_ZOOM_IN", "Zoom in", {.key = WXK_UP}, [](eWindow& window, bool) { window.onZoomIn(); }},
        {30,
         "eKEY_GRAPH_LOG_ZOOM_OUT",
         "Zoom out",
         {.key = WXK_DOWN},
         [](eWindow& window, bool) { window.onZoomOut(); }},
        {31,
         "eKEY_GRAPH_LOG_MOVE_RIGHT",
         "Move right",
         {.key = WXK_RIGHT},
         [](eWindow& window, bool) { window.moveCursor(1); }},
        {32,
         "eKEY_GRAPH_LOG_MOVE_LEFT",
         "Move left",
         {.key = WXK_LEFT},
         [](eWindow& window, bool) { window.moveCursor(-1); }},
        {33,
         "eKEY_GRAPH_LOG_MOVE_RIGHT_BIG",
         "Move right large step",
         {.key = WXK_RIGHT, .ctrl = true},
         [](eWindow& window, bool) { window.moveCursor(largeStep); }},
        {34,
         "eKEY_GRAPH_LOG_MOVE_LEFT_BIG",
         "Move left large step",
         {.key = WXK_LEFT, .ctrl = true},
         [](eWindow& window, bool) { window.moveCursor(-largeStep); }},
        {35,
         "eKEY_GRAPH_LOG_MOVE_RIGHT_BIG_SELECTION",
         "Move right large step with selection",
         {.key = WXK_RIGHT, .ctrl = true, .shift = true},
         [](eWindow& window, bool) { window.moveCursor(largeStep, false, true); }},
        {36,
         "eKEY_GRAPH_LOG_MOVE_LEFT_BIG_SELECTION",
         "Move left large step with selection",
         {.key = WXK_LEFT, .ctrl = true, .shift = true},
         [](eWindow& window, bool) { window.moveCursor(-largeStep, false, true); }},
        {37,
         "eKEY_GRAPH_LOG_MOVE_SCREEN_RIGHT",
         "Move screen right",
         {.key = WXK_RIGHT, .shift = true},
         [](eWindow& window, bool) { window.moveCursor(largeStep, true); }},
        {38,
         "eKEY_GRAPH_LOG_MOVE_SCREEN_LEFT",
         "Move screen left",
         {.key = WXK_LEFT, .shift = true},
         [](eWindow& window, bool) { window.moveCursor(-largeStep, true); }},
        {39,
         "eKEY_GRAPH_LOG_CLEAR_LOG",
         "Clear log",
         {.key = 'X', .ctrl = true},
         [](eWindow& window, bool) { window.clearLog(); }},
        {40,
         "eKEY_GRAPH_LOG_OPEN_LOG_APPEND",
         "Open log append",
         {.key = 'O', .alt = true},
         [](eWindow& window, bool) { window.openLog(true); }},
        {41,
         "eKEY_GRAPH_LOG_OPEN_LOG_REPLACE",
         "Open log replace",
         {.key = 'O'},
         [](eWindow& window, bool) { window.openLog(false); }},
        {42, "eKEY_GRAPH_LOG_SAVE_LOG", "Save log", {.key = 'S'}, [](eWindow& window, bool) { window.onSaveLog(); }},
        {43,
         "eKEY_GRAPH_LOG_ZOOM_100",
         "Set zoom 100%",
         {.key = '0', .ctrl = true},
         [](eWindow& window, bool) { window.m_viewport.zoom(1, true); }},
        {44,
         "eKEY_GRAPH_LOG_ZOOM_EXTENTS",
         "Zoom extents",
         {.key = 'Z'},
         [](eWindow& window, bool) { window.zoomExtents(); }},
        {45,
         "eKEY_GRAPH_LOG_SET_AT_START",
         "Set cursor at start",
         {.key = WXK_HOME},
         [](eWindow& window, bool) { window.m_viewport.setCursorAtStart(); }},
        {46,
         "eKEY_GRAPH_LOG_SET_AT_END",
         "Set cursor at end",
         {.key = WXK_END},
         [](eWindow& window, bool) { window.m_viewport.setCursorAtEnd(); }},
        {47,
         "eKEY_GRAPH_LOG_CHANGE_SELECTION_UP",
         "Change selection up",
         {.key = WXK_PAGEUP},
         [](eWindow& window, bool shiftDown) { onTab(window).selectPrevious(shiftDown); }},
        {48,
         "eKEY_GRAPH_LOG_CHANGE_SELECTION_DOWN",
         "Change selection down",
         {.key = WXK_PAGEDOWN},
         [](eWindow& window, bool shiftDown) { onTab(window).selectNext(shiftDown); }},
        {49,
         "eKEY_GRAPH_LOG_MOVE_SELECTION_UP",
         "Move selected graph up",
         {.key = WXK_PAGEUP, .alt = true},
         [](eWindow& window, bool) { onTab(window).moveRowUp(); }},
        {50,
         "eKEY_GRAPH_LOG_MOVE_SELECTION_DOWN",
         "Move selected graph down",
         {.key = WXK_PAGEDOWN, .alt = true},
         [](eWindow& window, bool) { onTab(window).moveRowDown(); }},
        {51,
         "eKEY_GRAPH_LOG_CHANGE_CHANNEL",
         "Change channel",
         {.key = 'E'},
         [](eWindow& window, bool) { onTab(window).changeChannel(); }},
        {52,
         "eKEY_GRAPH_LOG_CREATE_GRAPH",
         "Create graph",
         {.key = 'C'},
         [](eWindow& window, bool) { onTab(window).createGraph(); }},
        {53,
         "eKEY_GRAPH_LOG_INSERT_GRAPH",
         "Insert channels",
         {.key = WXK_INSERT},
         [](eWindow& window, bool) { onTab(window).insertChannels(); }},
        {54,
         "eKEY_GRAPH_LOG_DELETE_PLOT",
         "Delete channel",
         {.key = WXK_DELETE},
         [](eWindow& window, bool) { onTab(window).deleteSelectedChannels(); }},
        {55,
         "eKEY_GRAPH_LOG_DELETE_GRAPH",
         "Delete graph",
         {.key = WXK_DELETE, .shift = true},
         [](eWindow& window, bool) { onTab(window).deleteSelectedRows(); }},
        {56,
         "eKEY_GRAPH_LOG_GROUP_SELECTION",
         "Group selection",
         {.key = 'G', .ctrl = true},
         [](eWindow& window, bool) { onTab(window).groupSelection(); }},
        {57,
         "eKEY_GRAPH_LOG_UNGROUP_SELECTION",
         "Ungroup selection",
         {.key = 'U', .ctrl = true},
         [](eWindow& window, bool) { onTab(window).ungroupSelection(); }},
        {58,
         "eKEY_GRAPH_LOG_TOGGLE_AUTOSCALE",
         "Toggle autoscale",
         {.key = 'A'},
         [](eWindow& window, bool) { onTab(window).toggleAutoscale(); }},
        {59,
         "eKEY_GRAPH_LOG_ADD_BOOKMARK",
         "Add bookmark",
         {.key = 'T', .ctrl = true},
         [](eWindow& window, bool) { window.m_container->addBookmark(); }},
        {60,
         "eKEY_GRAPH_LOG_TOGGLE_DOTS",
         "Toggle dots",
         {.key = 'S', .shift = true},
         [](eWindow&, bool) { theGraphLogState->graphLogShowDots ^= true; }},
        {61, frequencyKeyIds[0], "Set log frequency 500 Hz", {.key = '8', .alt = true}, setFrequency<0>},
        {62, frequencyKeyIds[1], "Set log frequency 250 Hz", {.key = '7', .alt = true}, setFrequency<1>},
        {63, frequencyKeyIds[2], "Set log frequency 100 Hz", {.key = '6', .alt = true}, setFrequency<2>},
        {64, frequencyKeyIds[3], "Set log frequency 50 Hz", {.key = '5', .alt = true}, setFrequency<3>},
        {65, frequencyKeyIds[4], "Set log frequency 25 Hz", {.key = '4', .alt = true}, setFrequency<4>},
        {66, frequencyKeyIds[5], "Set log frequency 10 Hz", {.key = '3', .alt = true}, setFrequency<5>},
        {67, frequencyKeyIds[6], "Set log frequency 5 Hz", {.key = '2', .alt = true}, setFrequency<6>},
        {68, frequencyKeyIds[7], "Set log frequency 1 Hz", {.key = '1', .alt = true}, setFrequency<7>},
        {69, frequencyKeyIds[8], "Turn logging off", {.key = '`', .alt = true}, setFrequency<8>},
        {70,
         "eKEY_GRAPH_LOG_PROPERTIES",
         "Channel properties",
         {.key = WXK_RETURN},
         [](eWindow& window, bool) { onTab(window).editChannelProperties(); }},
        {71,
         "eKEY_GRAPH_LOG_AXIS_PROPERTIES",
         "Axis properties",
         {.key = WXK_RETURN, .shift = true},
         [](eWindow& window, bool) { onTab(window).editAxisProperties(); }},
    };
};

// The span points into a static array, so it stays valid for the whole run. The key actions, the
// command table and the key handling all read these rows, so a key added there reaches all three.
std::span<const eGraphLogWindow::eGraphKey> eGraphLogWindow::keyRows()
{
    return eGraphLogKeys::rows;
}

// The leading :: is needed: inside the class the plain name finds this method, which takes no
// arguments, and the call would not compile.
void eGraphLogWindow::addKeyActions()
{
    ::addKeyActions(commandPlace::graphLog, keyRows());
}

// The rows go in under the same place that fillMenu names when it looks up a menu entry's command
// by its key id, so the two must agree on both.
void eGraphLogWindow::addKeyRows(eCommandTable& commands)
{
    ::addKeyRows(commands, commandPlace::graphLog, keyRows());
}

void eGraphLogWindow::moveCursor(int steps, bool screen, bool withSelection)
{
    // While live logging runs, the arrow keys leave the cursor where it is. Home and End call the
    // viewport directly and so don't pass through here.
    if (!theCommManager->liveLog().liveLogging)
        m_viewport.moveCursor(steps, screen, withSelection);
}

// Handles a selection key pressed with Shift, for which the table has no row of its own.
// Shift+Page Down, for instance, is recognised by the binding of the plain key and then run with
// Shift reported as down, so that selectNext stretches the selection. False means that the key is
// none of these, and nothing has been run.
bool eGraphLogWindow::runStretchingKey(const wxKeyEvent& event)
{
    const auto stretching = std::ranges::find_if(stretchingKeys, [&event](const char* keyId) {
        return theKeyBindings->matches(theKeyBindings->find(keyId), event, false, false, true);
    });
    if (stretching == std::end(stretchingKeys))
        return false;
    // Compares the characters, not the pointers, as equal literals in two places may have
    // different addresses. The result is used without a test for the end, so each id in
    // stretchingKeys must also be in the table; rename them together.
    const auto row = std::ranges::find_if(
        keyRows(), [stretching](const eGraphKey& each) { return std::string_view{each.keyId} == *stretching; });
    row->run(*this, event.ShiftDown());
    return true;
}

// The order matters. The rows of the table come first, so a key bound there wins; the stretching
// keys are tried when no row has taken the event, and Escape when neither has. The result tells
// the caller whether the key was used.
bool eGraphLogWindow::onKey(const wxKeyEvent& event)
{
    if (!runKeyRow(keyRows(), eKeyContext::graphLog, event, *this, event.ShiftDown()) && !runStretchingKey(event))
    {
        // Escape is fixed here and has no row in the table. With a modifier it is left to others,
        // like any key that is not known here, and the view is not updated.
        if (event.GetKeyCode() != WXK_ESCAPE || event.HasAnyModifiers())
            return false;
        m_viewport.clearSelection();
    }
    // Reached by each key that was handled, so the actions in the table need not update the view
    // themselves.
    updateView();
    return true;
}
