// The keys and the mouse of the table grid.
#include "Platform/PaintNow.h"
#include "UI/Panes/Commands.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/KeyBindings.h"

namespace
{
// One row joins the id of a rebindable key to the move that it stands for. The ids repeat those of
// the arrow rows in tableKeys, so a new binding holds here too. Up is +1 because rows are counted
// from the bottom of the grid.
struct eArrowKey
{
    const char* keyId;
    eAxis axis;
    int direction;
};

// With Shift they stretch the selection, and with Ctrl they copy the cursor's value along.
constexpr eArrowKey arrowKeys[] = {
    {"eKEY_TABLE_LEFT", eAxis::x, -1},
    {"eKEY_TABLE_RIGHT", eAxis::x, +1},
    {"eKEY_TABLE_UP", eAxis::y, +1},
    {"eKEY_TABLE_DOWN", eAxis::y, -1},
};

// The size is a pointer to a member of the table, read at each key press, so one function serves
// the normal, fine and coarse steps of whichever table is loaded. With a step of 0.5 and direction
// -1 the selection steps by -0.5.
template <int eMapTable::*size, int direction>
bool stepBy(eTableGridCtrl& grid)
{
    grid.editor().stepSelection(direction * grid.editor().config().table().*size);
    return true;
}

// The change is a lambda without captures, passed as a template argument, so each use becomes a
// plain function that fits the row's function pointer. It returns true even where the editor found
// nothing to change: the key still counts as used.
template <auto change>
bool onEditor(eTableGridCtrl& grid)
{
    change(grid.editor());
    return true;
}

// False without a view beside the grid, as in a dialog.
template <auto change>
bool onHost(eTableGridCtrl& grid)
{
    if (grid.host())
        change(*grid.host());
    return grid.host() != nullptr;
}

// An arrow is no key action here: runArrowKey takes it, with any of its modifiers.
bool arrow(eTableGridCtrl&)
{
    return false;
}

// Yaw and pitch are template arguments, so the lambda can use them without a capture and remains
// usable as an argument of onHost.
template <int yaw, int pitch>
bool rotateBy(eTableGridCtrl& grid)
{
    return onHost<[](eITableHost& host) { host.rotateView(yaw, pitch); }>(grid);
}

using eEditor = eTableEditor;
// Several letters occur twice and differ only in Ctrl: Ctrl+A selects all cells while A rotates
// the view, and D is shared in the same way. These rows are tried before runTypingKey, so as long
// as '-' is bound to decreasing the value, it steps the cells instead of starting a negative
// number.
constexpr eTableGridCtrl::eTableKey tableKeys[] = {
    {0, "eKEY_TABLE_INCREASE_VALUE", "Increase value", {.key = '='}, stepBy<&eMapTable::step, +1>},
    {1, "eKEY_TABLE_INCREASE_VALUE_FINE", "Increase value fine", {.key = ']'}, stepBy<&eMapTable::stepFine, +1>},
    {2,
     "eKEY_TABLE_INCREASE_VALUE_COARSE",
     "Increase value coarse",
     {.key = '=', .shift = true},
     stepBy<&eMapTable::stepCoarse, +1>},
    {3, "eKEY_TABLE_DECREASE_VALUE", "Decrease value", {.key = '-'}, stepBy<&eMapTable::step, -1>},
    {4, "eKEY_TABLE_DECREASE_VALUE_FINE", "Decrease value fine", {.key = '['}, stepBy<&eMapTable::stepFine, -1>},
    {5,
     "eKEY_TABLE_DECREASE_VALUE_COARSE",
     "Decrease value coarse",
     {.key = '-', .shift = true},
     stepBy<&eMapTable::stepCoarse, -1>},
    {6,
     "eKEY_TABLE_INTERPOLATE_HORIZONATALLY",
     "Interpolate horizontally",
     {.key = 'H', .ctrl = true},
     onEditor<[](eEditor& editor) { editor.interpolate(eAxis::x); }>},
    {7,
     "eKEY_TABLE_INTERPOLATE_VERTICALLY",
     "Interpolate vertically",
     {.key = 'L', .ctrl = true},
     onEditor<[](eEditor& editor) { editor.interpolate(eAxis::y); }>},
    {8,
     "eKEY_TABLE_INTERPOLATE_DIAGONALLY",
     "Interpolate diagonally",
     {.key = 'D', .ctrl = true},
     onEditor<[](eEditor& editor) { editor.interpolateDiagonally(); }>},
    {9,
     "eKEY_TABLE_TOGGLE_FOLLOW_CURSOR",
     "Toggle follow cursor",
     {.key = 'F'},
     onHost<[](eITableHost& host) { host.toggleFollowCursor(); }>},
    {10,
     "eKEY_TABLE_SELECT_ALL_CELLS",
     "Select all cells",
     {.key = 'A', .ctrl = true},
     onEditor<[](eEditor& editor) { editor.selection().selectAll(); }>},
    {11,
     "eKEY_TABLE_EQUALIZE_SELECTION",
     "Equalize selection",
     {.key = 'E'},
     onEditor<[](eEditor& editor) { editor.equalizeSelection(); }>},
    {12, "eKEY_TABLE_UP", "Move up", {.key = WXK_UP}, arrow},
    {13, "eKEY_TABLE_DOWN", "Move down", {.key = WXK_DOWN}, arrow},
    {14, "eKEY_TABLE_LEFT", "Move left", {.key = WXK_LEFT}, arrow},
    {15, "eKEY_TABLE_RIGHT", "Move right", {.key = WXK_RIGHT}, arrow},
    {16,
     "eKEY_TABLE_SET_DEFAULT_VALUE",
     "Set default value",
     {.key = WXK_DELETE},
     onEditor<[](eEditor& editor) { editor.setDefaultValues(); }>},
    {17,
     "eKEY_TABLE_DELETE_ROW",
     "Delete row",
     {.key = WXK_BACK, .alt = true, .shift = true},
     onEditor<[](eEditor& editor) { editor.deleteLine(eAxis::y); }>},
    {18,
     "eKEY_TABLE_DELETE_COL",
     "Delete column",
     {.key = WXK_BACK, .alt = true},
     onEditor<[](eEditor& editor) { editor.deleteLine(eAxis::x); }>},
    {19, "eKEY_TABLE_SELECT_TOP_LEFT", "Select top-left cell", {.key = WXK_HOME}, onEditor<[](eEditor& editor) {
         // A position is column first, then row. Row 0 is the lowest on the screen, so the
         // top-left cell has column 0 and the highest row.
         editor.selection().moveTo({0, maxTableBins});
     }>},
    {20, "eKEY_TABLE_SELECT_BOTTOM_RIGHT", "Select bottom-right cell", {.key = WXK_END}, onEditor<[](eEditor& editor) {
         editor.selection().moveTo({maxTableBins, 0});
     }>},
    {21,
     "eKEY_TABLE_TOGGLE_AXIS_MODE",
     "Toggle axis mode",
     {.key = 'X'},
     onEditor<[](eEditor& editor) { editor.selection().toggleAxisMode(); }>},
    {22, "eKEY_TABLE_ROTATE_ZERO_PLUS", "3D Rotate view upwards", {.key = 'W'}, rotateBy<0, +1>},
    {23, "eKEY_TABLE_ROTATE_ZERO_MINUS", "3D Rotate view downwards", {.key = 'S'}, rotateBy<0, -1>},
    {24, "eKEY_TABLE_ROTATE_PLUS_ZERO", "3D Rotate view clockwise", {.key = 'A'}, rotateBy<+1, 0>},
    {25, "eKEY_TABLE_ROTATE_MINUS_ZERO", "3D Rotate view anticlockwise", {.key = 'D'}, rotateBy<-1, 0>},
    {26,
     "eKEY_TABLE_COPY",
     "Copy cells",
     {.key = 'C', .ctrl = true},
     [](eTableGridCtrl& grid) {
         grid.copyCells();
         return true;
     }},
    {27,
     "eKEY_TABLE_PASTE",
     "Paste cells",
     {.key = 'V', .ctrl = true},
     [](eTableGridCtrl& grid) {
         grid.pasteCells();
         return true;
     }},
};

bool isEnter(int key)
{
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}
} // namespace

// The three handlers run in this order, and the first that returns true ends the search. While a
// cell is being edited none of them runs, and the skipped event goes on to whoever else wants it,
// as does a key that all three decline.
void eTableGridCtrl::onKeyDown(wxKeyEvent& event)
{
    if (m_editor.hasCells() && !isEditing() && (runKeyAction(event) || runArrowKey(event) || runTypingKey(event)))
    {
        // What a key acts on is in view.
        m_revealCursor = true;
        refreshGrid();
        // The key's cells are drawn now, not a screen frame later.
        paintNow(*this);
    }
    else
        event.Skip();
}

// Enter is taken early, or a dialog's default button would have it.
void eTableGridCtrl::onCharHook(wxKeyEvent& event)
{
    // Ctrl+Enter is left to others. For plain Enter, onKeyDown itself skips the event if it has no
    // use for it, for example during an edit, and the key then takes its usual way.
    if (isEnter(event.GetKeyCode()) && !event.ControlDown())
        onKeyDown(event);
    else
        event.Skip();
}

bool eTableGridCtrl::runKeyAction(const wxKeyEvent& event)
{
    return runKeyRow(keyRows(), eKeyContext::table, event, *this);
}

std::span<const eTableGridCtrl::eTableKey> eTableGridCtrl::keyRows()
{
    return tableKeys;
}

bool eTableGridCtrl::runArrowKey(const wxKeyEvent& event)
{
    // The key is looked up through the current bindings and not by its code, so arrows that the
    // user has moved to other keys work here as well.
    const auto* arrow = std::ranges::find_if(arrowKeys, [&event](const eArrowKey& each) {
        return theKeyBindings->matches(theKeyBindings->find(each.keyId), event, true, false, true);
    });
    if (arrow == std::end(arrowKeys))
        return false;
    // The engine's operating point moves the cursor now. The arrow is still reported as used, so
    // that it does not go on to runTypingKey or out of the grid.
    if (m_followLive)
        return true;

    // Ctrl+Right first tries copyValueTo, and only if that returns false does the cursor make a
    // plain step. Ctrl+Shift+Right never copies: Shift wins, and the selection is stretched.
    const bool copies = event.ControlDown() && !event.ShiftDown();
    if (!copies || !m_editor.copyValueTo(arrow->axis, arrow->direction))
        m_editor.selection().step(arrow->axis, arrow->direction, event.ShiftDown());
    return true;
}

std::span<const eFixedKey<void (*)(eTableGridCtrl&)>> eTableGridCtrl::cellKeys()
{
    // Static, because the returned span only points at the rows and must outlive the call. The
    // lambdas stand inside a member function, which lets them reach the private methods of the
    // grid.
    static constexpr eFixedKey<void (*)(eTableGridCtrl&)> keys[] = {
        {{WXK_RETURN}, "Edit the cell", [](eTableGridCtrl& grid) { grid.startEditAtCursor(); }},
        {{WXK_ESCAPE},
         "Select only the cursor's cell",
         [](eTableGridCtrl& grid) { grid.m_editor.selection().collapse(); }},
        {{WXK_MENU}, "The cell's menu", [](eTableGridCtrl& grid) { grid.showCursorMenu(); }},
    };
    return keys;
}

void eTableGridCtrl::addFixedKeyCommands(eCommandTable& commands)
{
    addFixedKeys(commands, commandPlace::table, cellKeys());
}

void eTableGridCtrl::addKeyActions()
{
    ::addKeyActions(commandPlace::table, keyRows());
}

void eTableGridCtrl::addKeyRows(eCommandTable& commands)
{
    ::addKeyRows(commands, commandPlace::table, keyRows());
}

void eTableGridCtrl::showCursorMenu()
{
    // A key has no mouse position, so the menu opens at the lower left corner of the cursor's
    // cell.
    showMenu(cellRect(m_editor.selection().cursor()).GetBottomLeft());
}

bool eTableGridCtrl::runTypingKey(const wxKeyEvent& event)
{
    // An embedded grid is itself hidden, so it is the host's visibility that counts; asking the
    // grid would turn typing off there.
    if (!surface()->IsShown())
        return false;

    if (runFixedKey(cellKeys(), event, *this))
        return true;
    const int key = event.GetKeyCode();
    // Shift counts as a modifier too, so Shift+5 does not start an edit with a 5.
    if (event.HasAnyModifiers())
        return false;
    // The codes of the number pad are turned into characters: WXK_NUMPAD7 lies 7 above WXK_NUMPAD0
    // and becomes '7'. The character replaces the cell's present value as the start of the text.
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9)
        startEditAtCursor(static_cast<char>('0' + key - WXK_NUMPAD0));
    else if ((key >= '0' && key <= '9') || key == '-')
        startEditAtCursor(static_cast<char>(key));
    else
        return false;
    return true;
}

void eTableGridCtrl::onButtonDown(const wxMouseEvent& event)
{
    // The open edit is finished before anything below moves the cursor, while that is still on the
    // cell that the text was typed for.
    commitEdit(true);
    surface()->SetFocus();
    // A double click arrives as an event of its own and not as LeftDown, so moving the mouse after
    // it does not drag out a selection.
    m_dragging = event.LeftDown();

    // A click on an embedded grid's bar pages its columns towards the click.
    if (const wxRect track = embeddedBarTrack(); track.Contains(event.GetPosition()))
    {
        // A press on the bar must not go on as a drag over the cells.
        m_dragging = false;
        const wxRect thumb = embeddedBarThumb();
        // One column stays in view from page to page: with 8 at full size the click scrolls by 7.
        // With a single one the page is still 1, or the click would do nothing. A click on the
        // thumb itself scrolls nothing.
        const int page = std::max(m_layout.columns.fullCount - 1, 1);
        if (event.GetPosition().x < thumb.x)
            m_layout.columns.scrollBy(-page);
        else if (event.GetPosition().x > thumb.GetRight())
            m_layout.columns.scrollBy(page);
        return;
    }
    const eCellPosition hit = m_layout.hitTest(event.GetPosition());
    if (event.LeftDown())
        m_editor.selection().moveTo(hit);
    else if (event.RightDown())
        m_editor.selection().pointAt(hit);
    else if (event.LeftDClick())
        startEditAtCursor(); // The first click chose the cell, and may have scrolled another under the mouse.
}

void eTableGridCtrl::onMouse(wxMouseEvent& event)
{
    // A double click that went on would take the focus back from the field that it has opened.
    event.Skip(!event.LeftDClick());
    if (!m_editor.hasCells())
        return;

    // The button's state is read anew from each event, so a drag also ends when the release itself
    // never reached the grid.
    m_dragging = m_dragging && event.LeftIsDown();
    if (event.ButtonDown() || event.ButtonDClick())
        onButtonDown(event);
    else if (event.RightUp() && !isEditing())
        showMenu(event.GetPosition());
    else if (event.Dragging() && m_dragging)
        m_editor.selection().dragTo(m_layout.hitTest(event.GetPosition()));
    else
        return;
    // Only events that were acted on get here; a mouse that merely passes over the grid costs no
    // refresh.
    refreshGrid();
}
