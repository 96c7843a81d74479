// The keyboard and the mouse of wxSGSmartGrid.

#include "UI/Panes/Commands.h"
#include "UI/SmartGrid/SGEditors.h"
#include "UI/SmartGrid/SGSmartGrid.h"

#include <wx/textctrl.h>

namespace
{
// The wheel's rotation is multiplied by this before it is divided by the delta, so with a delta of
// 120 a full step moves three rows and a rotation of 40 moves one.
constexpr int rowsPerWheelStep = 3;

// One table serves two readers: findNavigation looks up the method to run, and
// addSmartGridCommands lists the labels. A change of a method needs its label changed with it.
struct eNavigationKey
{
    int key;
    int keypadKey;
    void (wxSGRowModel::*plain)();
    // Null where Ctrl makes the key no navigation at all. findNavigation then returns null, just
    // as for an unknown key, and onRowsChar skips the event.
    void (wxSGRowModel::*withCtrl)();
    const char* label;     // Of the key alone.
    const char* ctrlLabel; // With Ctrl, when that does something else.
};

constexpr eNavigationKey navigationKeys[] = {
    {WXK_UP, WXK_NUMPAD_UP, &wxSGRowModel::moveUp, &wxSGRowModel::moveUp, "Row above", nullptr},
    {WXK_DOWN, WXK_NUMPAD_DOWN, &wxSGRowModel::moveDown, &wxSGRowModel::moveDown, "Row below", nullptr},
    {WXK_LEFT, WXK_NUMPAD_LEFT, &wxSGRowModel::collapseOrParent, &wxSGRowModel::collapseOrParent,
     "Collapse, or go to the group", nullptr},
    {WXK_RIGHT, WXK_NUMPAD_RIGHT, &wxSGRowModel::expandOrChild, &wxSGRowModel::expandOrChild,
     "Expand, or go into the group", nullptr},
    {WXK_HOME, WXK_NUMPAD_HOME, &wxSGRowModel::moveHome, nullptr, "First row", nullptr},
    {WXK_END, WXK_NUMPAD_END, &wxSGRowModel::moveEnd, nullptr, "Last row", nullptr},
    {WXK_PAGEUP, WXK_NUMPAD_PAGEUP, &wxSGRowModel::pageUp, &wxSGRowModel::moveHome, "Page up", "First row"},
    {WXK_PAGEDOWN, WXK_NUMPAD_PAGEDOWN, &wxSGRowModel::pageDown, &wxSGRowModel::moveEnd, "Page down", "Last row"},
};

constexpr const char* smartGridPlace = "Smart Grid";

// The result is a method still to be called, so that onRowsChar can run it inside change().
auto findNavigation(const wxKeyEvent& event) -> void (wxSGRowModel::*)()
{
    // Alone or with Ctrl alone, as their rows name them.
    const int modifiers = event.GetModifiers();
    if (modifiers != wxMOD_NONE && modifiers != wxMOD_CONTROL)
        return nullptr;
    for (const eNavigationKey& entry : navigationKeys)
    {
        if (event.GetKeyCode() == entry.key || event.GetKeyCode() == entry.keypadKey)
            return modifiers == wxMOD_CONTROL ? entry.withCtrl : entry.plain;
    }
    return nullptr;
}

// It stands apart from the tables because rowKeys and filterKeys both hold it, shortcutOfCharacter
// restores it, and addSmartGridCommands filters by it.
constexpr eShortcut collapseAllKey{'\\', true};

// The key of a character event: Ctrl+backslash, which some systems report as its control character, as itself.
eShortcut shortcutOfCharacter(const wxKeyEvent& event)
{
    // A control character keeps the low five bits of its key: backslash is 92, and 92 & 31 is 28.
    constexpr int controlBackslash = 28;
    eShortcut pressed = eShortcut::fromEvent(event);
    // Ctrl must be down as well, so a code of 28 without it stays as it came.
    if (pressed.ctrl && pressed.key == controlBackslash)
        pressed.key = collapseAllKey.key;
    return pressed;
}
}

// Those of the rows' character events, and those that their char hook takes before a control could.
std::span<const wxSGSmartGrid::eGridKey> wxSGSmartGrid::rowKeys()
{
    // The array is static because the returned span only points to it. The lambdas capture
    // nothing, which lets them be stored as plain function pointers.
    static constexpr eGridKey keys[] = {
        {collapseAllKey, "Collapse all", [](wxSGSmartGrid& grid) { grid.change([&] { grid.m_model.collapseAll(); }); }},
        {{WXK_ESCAPE}, "Go to the filter", [](wxSGSmartGrid& grid) { grid.leaveRows(); }},
        {{WXK_RETURN}, "Edit the value", [](wxSGSmartGrid& grid) { grid.openEditor(0); }},
        {{WXK_SPACE}, "Edit the value", [](wxSGSmartGrid& grid) { grid.openEditor(0); }},
    };
    return keys;
}

std::span<const wxSGSmartGrid::eGridKey> wxSGSmartGrid::rowHookKeys()
{
    static constexpr eGridKey keys[] = {
        {{WXK_SPACE, true}, "Next choice", [](wxSGSmartGrid& grid) { grid.quickChange(false); }},
        {{WXK_SPACE, true, false, true}, "Previous choice", [](wxSGSmartGrid& grid) { grid.quickChange(true); }},
    };
    return keys;
}

// Those of the filter box, which takes every other key as text.
std::span<const wxSGSmartGrid::eGridKey> wxSGSmartGrid::filterKeys()
{
    // With no rows the key goes nowhere.
    constexpr auto toRows = [](wxSGSmartGrid& grid) {
        if (!grid.m_model.rows().empty())
            grid.focusRows(true);
    };
    static constexpr eGridKey keys[] = {
        {{WXK_UP}, "Go to the rows", toRows},
        {{WXK_DOWN}, "Go to the rows", toRows},
        {{WXK_RETURN}, "Go to the rows", toRows},
        {{WXK_PAGEUP}, "Go to the rows", toRows},
        {{WXK_PAGEDOWN}, "Go to the rows", toRows},
        {{WXK_ESCAPE}, "Select the filter", [](wxSGSmartGrid& grid) { grid.m_filterBox->SelectAll(); }},
        {collapseAllKey, "Collapse all", [](wxSGSmartGrid& grid) { grid.change([&] { grid.m_model.collapseAll(); }); }},
    };
    return keys;
}

// Escape cancels an open editor, or else goes to the filter with its text selected.
void wxSGSmartGrid::leaveRows()
{
    // The rows' Escape gets here only when onRowsChar has found no embedded editor, so an editor
    // met on that path is of the other kind.
    if (m_editor)
        return onEditorCancel();
    focusRows(false);
    m_filterBox->SelectAll();
}

// The handlers use both child windows, so these must exist by now. A second call would bind each
// handler twice.
void wxSGSmartGrid::bindInput()
{
    m_filterBox->Bind(wxEVT_TEXT,
                      [this](wxCommandEvent&) { change([this] { m_model.setFilter(m_filterBox->GetValue()); }); });
    // The char hook comes before the text control's own handling, which would otherwise use up
    // keys such as Up and Return.
    m_filterBox->Bind(wxEVT_CHAR_HOOK, &wxSGSmartGrid::onFilterKey, this);
    // The wheel over the filter box scrolls the rows too.
    m_filterBox->Bind(wxEVT_MOUSEWHEEL, &wxSGSmartGrid::onMouseWheel, this);

    m_container->Bind(wxEVT_CHAR, &wxSGSmartGrid::onRowsChar, this);
    m_container->Bind(wxEVT_KEY_DOWN, &wxSGSmartGrid::onRowsKeyDown, this);
    m_container->Bind(wxEVT_CHAR_HOOK, &wxSGSmartGrid::onRowsCharHook, this);
    m_container->Bind(wxEVT_MOUSEWHEEL, &wxSGSmartGrid::onMouseWheel, this);
    // A double click arrives as its own event in place of the second press, so it has to be bound
    // beside the plain one.
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_MIDDLE_DOWN})
        m_container->Bind(type, &wxSGSmartGrid::onRowsButtonDown, this);
    for (const auto& type : {wxEVT_MOTION, wxEVT_LEFT_UP, wxEVT_RIGHT_UP})
        m_container->Bind(type, &wxSGSmartGrid::onRowsMouse, this);
    for (const auto& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        m_container->Bind(type, &wxSGSmartGrid::onScrollBar, this);
}

void wxSGSmartGrid::onFilterKey(wxKeyEvent& event)
{
    if (!runFixedKey(filterKeys(), shortcutOfCharacter(event), *this))
        event.Skip();
}

// The order of the tests decides who gets a key: an embedded editor takes everything, then the
// owner gets Insert and whatever has Alt, then come the fixed keys, the characters that begin a
// number, and navigation last.
void wxSGSmartGrid::onRowsChar(wxKeyEvent& event)
{
    if (const auto editor = embeddedEditor())
        return editor->onChar(event);

    const int key = event.GetKeyCode();
    // An event that the owner does not handle is skipped and so goes on to the default handling.
    // With Alt down, neither the fixed keys nor navigation are tried.
    if (event.AltDown() || key == WXK_INSERT || key == WXK_NUMPAD_INSERT)
        event.Skip(!sendEvent(wxEVT_SG_KEY, getCurrentProperty(), shortcutOfCharacter(event)));
    else if (runFixedKey(rowKeys(), shortcutOfCharacter(event), *this))
        return;
    else if (key == '-' || (key >= '0' && key <= '9'))
        openEditor(key);
    else if (const auto navigate = findNavigation(event))
        change([&] { (m_model.*navigate)(); });
    else
        event.Skip();
}

// Without an embedded editor the event must be skipped, because wxWidgets makes the character
// event that onRowsChar waits for only from a key press left unhandled.
void wxSGSmartGrid::onRowsKeyDown(wxKeyEvent& event)
{
    if (const auto editor = embeddedEditor())
        editor->onKeyDown(event);
    else
        event.Skip();
}

void wxSGSmartGrid::onRowsCharHook(wxKeyEvent& event)
{
    if (const auto editor = embeddedEditor())
        editor->onCharHook(event);
    else if (!runFixedKey(rowHookKeys(), event, *this))
        event.Skip();
}

void wxSGSmartGrid::onRowsButtonDown(wxMouseEvent& event)
{
    // True below the row's first line. With a row height of 20 and a row top at 100, a click at
    // 119 is on the label's line and one at 120 is in the embedded view.
    const auto isInEmbeddedView = [&](std::optional<size_t> row) {
        return row && event.GetY() >= m_model.getRowTop(*row) + m_model.rowHeight();
    };
    std::optional<size_t> row = m_model.getRowAt(event.GetY());
    // Only a click inside the open embedded view leaves its editor open. A click below the last
    // row gives an empty row, which differs from the current one, so it ends the edit as well and
    // the last test never sees an empty row.
    if (!embeddedEditor() || row != m_model.currentRow() || !isInEmbeddedView(row))
        onEditorAccept();
    focusRows(true);

    // What the editor has just stored may have moved the rows.
    row = m_model.getRowAt(event.GetY());
    // A middle click, or one beside the rows, does no more than end the edit and take the focus.
    if (!row || event.MiddleDown())
        return;
    if (isInEmbeddedView(row))
    {
        // The editor opens on the current row, so the row is set first. The same click is then
        // handed to the new editor, so one press both opens the view and acts in it.
        change([&] { m_model.setCurrentRow(*row); });
        openEditor(0);
        if (const auto editor = embeddedEditor())
            editor->onMouse(event);
    }
    else if (!event.RightDown())
    {
        const wxSGRow& clicked = m_model.rows()[*row];
        // The expander fills one indent column: at depth 2 it reacts from twice indentWidth up to
        // just before three times. The reference into the rows is not used after change(), which
        // may list them anew.
        if (clicked.property->isExpandable() && event.GetX() / wxSGRowModel::indentWidth == clicked.depth)
            return change([&] { m_model.toggleExpanded(*row); });
        change([&] { m_model.setCurrentRow(*row); });
        if (event.LeftDClick())
            openEditor(0);
    }
}

void wxSGSmartGrid::onRowsMouse(wxMouseEvent& event)
{
    const auto editor = embeddedEditor();
    // Movement and the left button's release reach the editor wherever the pointer is, so a drag
    // may leave the row. The right button's release counts only over the row being edited.
    if (editor && (!event.RightUp() || m_model.getRowAt(event.GetY()) == m_model.currentRow()))
        editor->onMouse(event);
    else
        event.Skip();
}

void wxSGSmartGrid::onMouseWheel(wxMouseEvent& event)
{
    // A delta of zero would be divided by below.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() <= 0)
        return;
    // With a delta of 120, a rotation of 30 adds 90 and moves nothing; the next 30 makes 180,
    // which moves one row and keeps 60. Division truncates towards zero, so the remainder keeps
    // its sign and this works alike in both directions.
    m_wheelRotation += event.GetWheelRotation() * rowsPerWheelStep;
    const int rows = m_wheelRotation / event.GetWheelDelta();
    m_wheelRotation %= event.GetWheelDelta();
    // The subtraction is done in a signed type because scrolling up near the first row gives a
    // negative target, which would wrap round as size_t.
    if (rows != 0)
        scrollTo(static_cast<ptrdiff_t>(m_model.firstRow()) - rows);
}

void wxSGSmartGrid::onScrollBar(wxScrollWinEvent& event)
{
    // GTK has moved the thumb already, whatever the kind of scrolling.
    scrollTo(event.GetPosition());
}

void wxSGSmartGrid::scrollTo(ptrdiff_t firstRow)
{
    // Scrolling drags the current row along, and the editor must not come to lie on another setting.
    onEditorAccept();
    change([&] { m_model.scrollTo(firstRow); });
}

void addSmartGridCommands(eCommandTable& commands)
{
    // The eight keys give ten entries, as only Page Up and Page Down have a label for Ctrl. The
    // keypad's twins are not listed.
    for (const eNavigationKey& each : navigationKeys)
    {
        commands.add({.label = each.label, .fixedKey = {each.key}, .place = smartGridPlace});
        if (each.ctrlLabel)
            commands.add({.label = each.ctrlLabel, .fixedKey = {each.key, true}, .place = smartGridPlace});
    }
    addFixedKeys(commands, smartGridPlace, wxSGSmartGrid::rowKeys());
    addFixedKeys(commands, smartGridPlace, wxSGSmartGrid::rowHookKeys());
    // Collapse all is a row of the rows' keys already.
    std::vector<wxSGSmartGrid::eGridKey> filterRows;
    std::ranges::copy_if(wxSGSmartGrid::filterKeys(), std::back_inserter(filterRows),
                         [](const auto& each) { return each.key != collapseAllKey; });
    addFixedKeys(commands, smartGridPlace, filterRows);
    // These keys are a range that onRowsChar tests for itself, not a single shortcut, so they are
    // given as text and must be kept in step with that test.
    commands.add({.label = "Type a new value", .fixedKeyText = "0 to 9, -", .place = smartGridPlace});
}
