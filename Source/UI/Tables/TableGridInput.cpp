// The keys and the mouse of the table grid.
#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/KeyBindings.h"

namespace
{
struct eStepKey
{
    eKey action;
    int eMapTable::*step;
    int direction;
};

constexpr eStepKey stepKeys[] = {
    {eKEY_TABLE_INCREASE_VALUE, &eMapTable::step, +1},
    {eKEY_TABLE_INCREASE_VALUE_FINE, &eMapTable::stepFine, +1},
    {eKEY_TABLE_INCREASE_VALUE_COARSE, &eMapTable::stepCoarse, +1},
    {eKEY_TABLE_DECREASE_VALUE, &eMapTable::step, -1},
    {eKEY_TABLE_DECREASE_VALUE_FINE, &eMapTable::stepFine, -1},
    {eKEY_TABLE_DECREASE_VALUE_COARSE, &eMapTable::stepCoarse, -1},
};

struct eEditorKey
{
    eKey action;
    void (*run)(eTableEditor&);
};

constexpr eEditorKey editorKeys[] = {
    {eKEY_TABLE_SELECT_ALL_CELLS, [](eTableEditor& editor) { editor.selection().selectAll(); }},
    {eKEY_TABLE_INTERPOLATE_HORIZONATALLY, [](eTableEditor& editor) { editor.interpolate(eAxis::x); }},
    {eKEY_TABLE_INTERPOLATE_VERTICALLY, [](eTableEditor& editor) { editor.interpolate(eAxis::y); }},
    {eKEY_TABLE_INTERPOLATE_DIAGONALLY, [](eTableEditor& editor) { editor.interpolateDiagonally(); }},
    {eKEY_TABLE_EQUALIZE_SELECTION, [](eTableEditor& editor) { editor.equalizeSelection(); }},
    {eKEY_TABLE_SET_DEFAULT_VALUE, [](eTableEditor& editor) { editor.setDefaultValues(); }},
    {eKEY_TABLE_DELETE_ROW, [](eTableEditor& editor) { editor.deleteLine(eAxis::y); }},
    {eKEY_TABLE_DELETE_COL, [](eTableEditor& editor) { editor.deleteLine(eAxis::x); }},
    {eKEY_TABLE_SELECT_TOP_LEFT,
     [](eTableEditor& editor) {
         editor.selection().moveTo({0, maxTableBins});
     }},
    {eKEY_TABLE_SELECT_BOTTOM_RIGHT,
     [](eTableEditor& editor) {
         editor.selection().moveTo({maxTableBins, 0});
     }},
    {eKEY_TABLE_TOGGLE_AXIS_MODE, [](eTableEditor& editor) { editor.selection().toggleAxisMode(); }},
};

struct eHostKey
{
    eKey action;
    void (*run)(eITableHost&);
};

constexpr eHostKey hostKeys[] = {
    {eKEY_TABLE_TOGGLE_FOLLOW_CURSOR, [](eITableHost& host) { host.toggleFollowCursor(); }},
    {eKEY_TABLE_ROTATE_ZERO_PLUS, [](eITableHost& host) { host.rotateView(0, +1); }},
    {eKEY_TABLE_ROTATE_ZERO_MINUS, [](eITableHost& host) { host.rotateView(0, -1); }},
    {eKEY_TABLE_ROTATE_PLUS_ZERO, [](eITableHost& host) { host.rotateView(+1, 0); }},
    {eKEY_TABLE_ROTATE_MINUS_ZERO, [](eITableHost& host) { host.rotateView(-1, 0); }},
};

struct eArrowKey
{
    eKey action;
    eAxis axis;
    int direction;
};

constexpr eArrowKey arrowKeys[] = {
    {eKEY_TABLE_LEFT, eAxis::x, -1},
    {eKEY_TABLE_RIGHT, eAxis::x, +1},
    {eKEY_TABLE_UP, eAxis::y, +1},
    {eKEY_TABLE_DOWN, eAxis::y, -1},
};

template <typename Row, size_t count>
const Row* findKey(const Row (&rows)[count], const wxKeyEvent& event, bool ignoreCtrlAndShift = false)
{
    const Row* found = std::ranges::find_if(rows, [&](const Row& row) {
        return theKeyBindings->matches(row.action, event, ignoreCtrlAndShift, false, ignoreCtrlAndShift);
    });
    return found == std::end(rows) ? nullptr : found;
}

bool isEnter(int key)
{
    return key == WXK_RETURN || key == WXK_NUMPAD_ENTER;
}
} // namespace

void eTableGridCtrl::onKeyDown(wxKeyEvent& event)
{
    if (m_editor.hasCells() && !isEditing() && (runKeyAction(event) || runArrowKey(event) || runTypingKey(event)))
    {
        // What a key acts on is in view.
        m_revealCursor = true;
        refreshGrid();
        // The key's cells are drawn now, not a screen frame later.
        Update();
    }
    else
        event.Skip();
}

// Enter is taken early, or a dialog's default button would have it.
void eTableGridCtrl::onCharHook(wxKeyEvent& event)
{
    if (isEnter(event.GetKeyCode()) && !event.ControlDown())
        onKeyDown(event);
    else
        event.Skip();
}

bool eTableGridCtrl::runKeyAction(const wxKeyEvent& event)
{
    if (theKeyBindings->matches(eKEY_TABLE_COPY, event))
        copyCells();
    else if (theKeyBindings->matches(eKEY_TABLE_PASTE, event))
        pasteCells();
    else if (const eStepKey* stepKey = findKey(stepKeys, event))
        m_editor.stepSelection(stepKey->direction * m_editor.config().table().*stepKey->step);
    else if (const eEditorKey* editorKey = findKey(editorKeys, event))
        editorKey->run(m_editor);
    else if (const eHostKey* hostKey = findKey(hostKeys, event); hostKey && m_host)
        hostKey->run(*m_host);
    else
        return false;
    return true;
}

bool eTableGridCtrl::runArrowKey(const wxKeyEvent& event)
{
    const eArrowKey* arrow = findKey(arrowKeys, event, true);
    if (!arrow || m_followLive)
        return arrow != nullptr;

    const bool copies = event.ControlDown() && !event.ShiftDown();
    if (!copies || !m_editor.copyValueTo(arrow->axis, arrow->direction))
        m_editor.selection().step(arrow->axis, arrow->direction, event.ShiftDown());
    return true;
}

std::span<const eFixedKey<void (*)(eTableGridCtrl&)>> eTableGridCtrl::cellKeys()
{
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

void eTableGridCtrl::showCursorMenu()
{
    showMenu(cellRect(m_editor.selection().cursor()).GetBottomLeft());
}

bool eTableGridCtrl::runTypingKey(const wxKeyEvent& event)
{
    if (!surface()->IsShown())
        return false;

    if (runFixedKey(cellKeys(), event, *this))
        return true;
    const int key = event.GetKeyCode();
    if (event.HasAnyModifiers())
        return false;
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
    commitEdit(true);
    surface()->SetFocus();
    m_dragging = event.LeftDown();

    // A click on an embedded grid's bar pages its columns towards the click.
    if (const wxRect track = embeddedBarTrack(); track.Contains(event.GetPosition()))
    {
        m_dragging = false;
        const wxRect thumb = embeddedBarThumb();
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

    m_dragging = m_dragging && event.LeftIsDown();
    if (event.ButtonDown() || event.ButtonDClick())
        onButtonDown(event);
    else if (event.RightUp() && !isEditing())
        showMenu(event.GetPosition());
    else if (event.Dragging() && m_dragging)
        m_editor.selection().dragTo(m_layout.hitTest(event.GetPosition()));
    else
        return;
    refreshGrid();
}
