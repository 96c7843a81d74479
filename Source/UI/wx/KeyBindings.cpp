/*
 * Turns key events and stored settings into shortcuts and looks them up in one array of slots,
 * indexed by action number. addAction fills a slot with its default key, loadFromSettings then
 * lays the user's keys over it, and storeInSettings writes them back. Lookups compare a pressed
 * key, first brought to its unshifted form by eShortcut::fromEvent, with the slots in order of
 * number. A slot without an action holds eKEY_NONE, and key 0 stands for no shortcut, so neither
 * may match a key press.
 */
#include "UI/wx/KeyBindings.h"

#include "Common/ClientSettings.h"

namespace
{
struct eKeyName
{
    int key;
    const char* name;
};

// Searched before keyName falls back to the character itself: Tab, Return, Esc, Space and Delete
// have codes inside that range and would otherwise show as control characters or a blank.
constexpr eKeyName keyNames[] = {
    {WXK_END, "End"},
    {WXK_HOME, "Home"},
    {WXK_PAGEUP, "Page Up"},
    {WXK_PAGEDOWN, "Page Down"},
    {WXK_DELETE, "Delete"},
    {WXK_INSERT, "Insert"},
    {WXK_NUMPAD_MULTIPLY, "Mul"},
    {WXK_NUMPAD_DIVIDE, "Div"},
    {WXK_NUMPAD_ADD, "Add"},
    {WXK_NUMPAD_SUBTRACT, "Sub"},
    {WXK_NUMPAD_END, "Numpad End"},
    {WXK_NUMPAD_HOME, "Numpad Home"},
    {WXK_NUMPAD_PAGEUP, "Numpad Page Up"},
    {WXK_NUMPAD_PAGEDOWN, "Numpad Page Down"},
    {WXK_NUMPAD_DELETE, "Numpad Del"},
    {WXK_NUMPAD_INSERT, "Numpad Insert"},
    {WXK_CLEAR, "Numpad Clr"},
    {WXK_SPACE, "Space"},
    {WXK_RETURN, "Return"},
    {WXK_UP, "Up"},
    {WXK_DOWN, "Down"},
    {WXK_LEFT, "Left"},
    {WXK_RIGHT, "Right"},
    {WXK_BACK, "Backspace"},
    {WXK_ESCAPE, "Esc"},
    {WXK_TAB, "Tab"},
};

bool isFunctionKey(int key)
{
    return key >= WXK_F1 && key <= WXK_F12;
}

wxString keyName(int key)
{
    if (isFunctionKey(key))
        return wxString::Format("F%d", key - WXK_F1 + 1);
    if (key >= WXK_NUMPAD0 && key <= WXK_NUMPAD9)
        return wxString::Format("Numpad %d", key - WXK_NUMPAD0);
    if (const auto named = std::ranges::find(keyNames, key, &eKeyName::key); named != std::end(keyNames))
        return named->name;
    // Letters, digits and punctuation are their own names, so 'S' gives "S". Other codes, 0 among
    // them, give an empty text.
    return key >= WXK_BACK && key < 255 ? wxString{static_cast<wchar_t>(key)} : wxString{};
}

// The rows of the table of key actions that a context's actions have.
bool isInRowsOf(eKeyContext context, int action)
{
    struct eRows
    {
        eKeyContext context;
        int first;
        int last;
    };
    // The ranges adjoin and together cover 0 to 145, every index of the bindings' array. Each
    // context needs a row here, as the search's result is used without a test for the end.
    constexpr eRows rows[] = {
        {eKeyContext::table, 0, 27},
        {eKeyContext::graphLog, 28, 71},
        {eKeyContext::global, 72, 134},
        {eKeyContext::scope, 135, 145},
    };
    const auto found = std::ranges::find(rows, context, &eRows::context);
    return action >= found->first && action <= found->last;
}

// Some window systems report the character that Shift makes, and not the key.
int unshifted(int key)
{
    // The two strings pair up by position: '!' is at 1 in the first, and '1' at 1 in the second.
    // Codes from 0x80 up are not looked up, as the cast to char would change them.
    constexpr std::string_view shifted = "~!@#$%^&*()_+{}";
    constexpr std::string_view keys = "`1234567890-=[]";
    const size_t at = key < 0x80 ? shifted.find(static_cast<char>(key)) : shifted.npos;
    return at == shifted.npos ? key : keys[at];
}
}

eShortcut eShortcut::fromEvent(const wxKeyEvent& event)
{
    // Both Enter keys count as Return, so one binding serves them. With Shift held, '!' becomes
    // '1' with shift set, which equals a binding of Shift+1; without Shift the character stays as
    // it came.
    const int key = event.GetKeyCode() == WXK_NUMPAD_ENTER ? WXK_RETURN : event.GetKeyCode();
    return {event.ShiftDown() ? unshifted(key) : key, event.ControlDown(), event.AltDown(), event.ShiftDown()};
}

wxString eShortcut::shortcutText() const
{
    return wxString{ctrl ? "Ctrl+" : ""} + (alt ? "Alt+" : "") + (shift ? "Shift+" : "") + keyName(key);
}

void eKeyBindings::loadDefaults()
{
    for (eKeyBinding& each : m_bindings)
        each.assign(each.defaultKey);
}

eKey eKeyBindings::addAction(eKey action, const wxString& idText, eKeyContext context, const wxString& name,
                             const eShortcut& defaultKey)
{
    const std::string id = idText.utf8_string();
    // This must come before the array is indexed: a number that passes is from 0 to 145.
    wxCHECK_MSG(!id.empty() && isInRowsOf(context, action), eKEY_NONE,
                wxString::Format("The key action %s has a number, %d, outside its context's rows.", idText, action));
    if (const eKey known = find(id); known != eKEY_NONE)
    {
        wxCHECK_MSG(known == action, eKEY_NONE,
                    wxString::Format("The key action %s has the numbers %d and %d.", idText, known, action));
        // The slot is left as it is, so adding an action again does not put the default back over
        // the user's key.
        return known;
    }
    eKeyBinding& slot = m_bindings[action];
    wxCHECK_MSG(slot.action == eKEY_NONE, eKEY_NONE,
                wxString::Format("The key actions %s and %s have the number %d.", slot.id, idText, action));
    // The first defaultKey is the shortcut in force, the base part of the binding; the last is the
    // copy that loadDefaults returns to.
    slot = {defaultKey, action, context, name, id, defaultKey};
    return action;
}

bool eKeyBindings::isAction(int action) const
{
    // The range is tested first, so noAction and eKEY_NONE may be passed. A slot in range counts
    // only once addAction has filled it.
    return action >= 0 && action < eKEY_NONE && m_bindings[action].action == action;
}

eKeyBinding& eKeyBindings::binding(eKey action)
{
    // Throws std::out_of_range for eKEY_NONE; callers that may hold it ask isAction first.
    return m_bindings.at(action);
}

const eKeyBinding& eKeyBindings::binding(eKey action) const
{
    return m_bindings.at(action);
}

std::vector<eKey> eKeyBindings::actions() const
{
    std::vector<eKey> all;
    for (const eKeyBinding& each : m_bindings)
    {
        if (each.action != eKEY_NONE)
            all.push_back(each.action);
    }
    return all;
}

void eKeyBindings::loadFromSettings()
{
    // Where an id is stored twice, the later entry wins.
    for (const eStoredBinding& stored : theSettings->storedBindings)
        applyStoredBinding(stored.action, {stored.key, stored.ctrl, stored.alt, stored.shift});
}

void eKeyBindings::storeInSettings() const
{
    // The keys of actions that this run does not know, of a feature that this build or mode leaves out, stay stored.
    std::erase_if(theSettings->storedBindings,
                  [this](const eStoredBinding& stored) { return find(stored.action.utf8_string()) != eKEY_NONE; });
    // Known actions were erased above, so storing again makes no duplicates. A cleared shortcut is
    // stored too, with key 0, and so stays cleared after loading instead of returning to its
    // default.
    for (const eKey action : actions())
    {
        const eKeyBinding& each = binding(action);
        theSettings->storedBindings.push_back({actionName(action), each.key, each.ctrl, each.alt, each.shift});
    }
}

void eKeyBindings::applyStoredBinding(const wxString& idText, const eShortcut& shortcut)
{
    if (const eKey action = find(idText.utf8_string()); action != eKEY_NONE)
        binding(action).assign(shortcut);
}

eKey eKeyBindings::find(std::string_view idText) const
{
    const auto found = std::ranges::find(m_bindings, idText, &eKeyBinding::id);
    return found == m_bindings.end() || idText.empty() ? eKEY_NONE : found->action;
}

eKey eKeyBindings::actionOf(const eShortcut& pressed, eKeyContext context) const
{
    const auto found = std::ranges::find_if(m_bindings, [&](const eKeyBinding& each) {
        // Only the shortcut part of the binding is compared. Without the test for key 0, an event
        // without a key code would match an action that has no shortcut.
        return each.action != eKEY_NONE && each.context == context && each.key != 0 && pressed == each;
    });
    return found == m_bindings.end() ? eKEY_NONE : found->action;
}

wxString eKeyBindings::actionName(eKey action) const
{
    return isAction(action) ? wxString::FromUTF8(binding(action).id) : wxString{};
}

wxString eKeyBindings::shortcutText(eKey action) const
{
    return isAction(action) ? binding(action).shortcutText() : wxString{};
}

int eKeyBindings::findAction(const wxKeyEvent& event, bool globalOnly) const
{
    // In order of number, so where two actions share a shortcut the lower number wins.
    for (const eKey action : actions())
    {
        if ((!globalOnly || binding(action).context == eKeyContext::global) && matches(action, event))
            return action;
    }
    return noAction;
}

bool eKeyBindings::matches(eKey action, const wxKeyEvent& event, bool ignoreCtrl, bool ignoreAlt,
                           bool ignoreShift) const
{
    if (!isAction(action))
        return false;
    const eShortcut& bound = binding(action);
    const eShortcut pressed = eShortcut::fromEvent(event);
    // An ignored modifier may be up or down: with ignoreShift, a binding of Ctrl+S also accepts
    // Ctrl+Shift+S.
    return bound.key != 0 && bound.key == pressed.key && (ignoreCtrl || bound.ctrl == pressed.ctrl) &&
           (ignoreAlt || bound.alt == pressed.alt) && (ignoreShift || bound.shift == pressed.shift);
}

int eKeyBindings::findConflict(const eShortcut& shortcut, eKeyContext context) const
{
    // Plain digits start typing a value.
    if (shortcut.key >= '0' && shortcut.key <= '9' && shortcut == eShortcut{shortcut.key})
        return reservedKey;
    // The action being changed is not left out: asked about its present shortcut, this can return
    // its own number, which the caller has to tell from a conflict.
    for (const eKey action : actions())
    {
        const eKeyBinding& each = binding(action);
        if ((each.context == context || each.context == eKeyContext::global) && shortcut.key != 0 && shortcut == each)
            return each.action;
    }
    return noAction;
}

bool eKeyBindings::isAllowedShortcut(bool isMenu, const eShortcut& shortcut)
{
    // Shift alone is enough: for a menu, Shift+A and F5 pass and plain A does not.
    return !isMenu || shortcut.ctrl || shortcut.alt || shortcut.shift || isFunctionKey(shortcut.key);
}
