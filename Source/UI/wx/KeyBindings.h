// Every keyboard shortcut that the user may change. The rows of the commands give the actions, each with its number
// and the id under which "config.xml" stores its key; no handler names a key: it asks which of its actions an event is.
#pragma once

#include "Common/Single.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>
#include <wx/string.h>

class wxKeyEvent;

// An action: its row of the table of key actions, 0 to 145, which the command row that brings it gives together with
// its id. The rows of one context are contiguous: 0 to 27 table, 28 to 71 graph log, 72 to 134 global, 135 to 145
// scope. The wizard lists them in that order.
enum eKey : int
{
    eKEY_NONE = 146 // No action, and the count of actions.
};

// Where an action's key is handled.
enum class eKeyContext
{
    global,
    table,
    graphLog,
    scope
};

struct eShortcut
{
    int key = 0; // The toolkit's code of the unshifted key; 0 for no shortcut.
    bool ctrl = false;
    bool alt = false;
    bool shift = false;

    // From a key-down or char-hook event.
    static eShortcut fromEvent(const wxKeyEvent& event);

    bool operator==(const eShortcut&) const = default;

    // "Ctrl+Shift+S"
    wxString shortcutText() const;
};

struct eKeyBinding : eShortcut
{
    eKey action = eKEY_NONE;
    eKeyContext context = eKeyContext::global;
    wxString name;
    std::string id;
    eShortcut defaultKey;

    void assign(const eShortcut& shortcut) { static_cast<eShortcut&>(*this) = shortcut; }
    void clear() { assign({}); }
};

class eKeyBindings
{
public:
    static constexpr int noAction = -1;
    static constexpr int reservedKey = 0xFFFF;

    void loadDefaults();

    // From and to theSettings, which loads and saves the file.
    void loadFromSettings();
    void storeInSettings() const;

    // The action of a command's row, with its number. Its id is what "config.xml" stores; an id that is known already
    // at that number gives its action. A number out of its context's rows, or another action's number or id, is a fault
    // of the rows: that gives eKEY_NONE. Before loadFromSettings, or the user's key is not applied.
    eKey addAction(eKey action, const wxString& idText, eKeyContext context, const wxString& name,
                   const eShortcut& defaultKey);

    // An unknown id changes nothing.
    void applyStoredBinding(const wxString& idText, const eShortcut& shortcut);

    // The action that "config.xml" stores under that id, or eKEY_NONE.
    eKey find(std::string_view idText) const;
    // The action of that context, not a global one, whose key is the one pressed with exactly its modifiers; or
    // eKEY_NONE.
    eKey actionOf(const eShortcut& pressed, eKeyContext context) const;

    // Empty for eKEY_NONE and for no action.
    wxString actionName(eKey action) const;
    bool isAction(int action) const;
    eKeyBinding& binding(eKey action);
    const eKeyBinding& binding(eKey action) const;
    // Those that rows have brought, by number.
    std::vector<eKey> actions() const;

    // Empty for eKEY_NONE.
    wxString shortcutText(eKey action) const;

    // The first action with that shortcut, or noAction.
    int findAction(const wxKeyEvent& event, bool globalOnly) const;

    bool matches(eKey action, const wxKeyEvent& event, bool ignoreCtrl = false, bool ignoreAlt = false,
                 bool ignoreShift = false) const;

    // The action of that context, or the global one, that has the shortcut; noAction; or reservedKey.
    int findConflict(const eShortcut& shortcut, eKeyContext context) const;

    // A menu command needs a modifier or a function key.
    static bool isAllowedShortcut(bool isMenu, const eShortcut& shortcut);

private:
    std::array<eKeyBinding, eKEY_NONE> m_bindings; // Indexed by action; one that no row brought has eKEY_NONE.
};

inline eSingle<eKeyBindings> theKeyBindings;
