/*
 * Holds the command rows in one vector, answers lookups on them and builds menu items from them.
 * An added row first has its key resolved through theKeyBindings and its id settled, and is then
 * appended, put in place of an older row or merged into one. Lookups scan from the front, so the
 * first match wins, and apart from ids() they treat developer rows as absent while developer mode
 * is off. The row pointers they return lead into the vector and hold only until the next add.
 */
#include "UI/Panes/Commands.h"

#include "Common/Product.h"
#include "UI/wx/MenuItems.h"

#include <wx/event.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <algorithm>
#include <utility>

int eCommandTable::add(eCommand row, eHandler run)
{
    if (!row.keyId.empty())
    {
        // The title of a row that brings its action is its own.
        const eKey numbered = std::exchange(row.action, eKEY_NONE);
        // A row with a number registers a new action, and one with the key id alone looks up an
        // action registered earlier, so the row that brings the action must be added first. The
        // action is cleared above because titleOf would otherwise ask the bindings for the name of
        // an action that they do not have yet.
        row.action = numbered == eKEY_NONE ? theKeyBindings->find(row.keyId.utf8_string())
                                           : theKeyBindings->addAction(numbered, row.keyId, contextOf(row.place),
                                                                       titleOf(row), row.defaultKey);
        wxASSERT_MSG(numbered != eKEY_NONE || row.action != eKEY_NONE,
                     "A command names a key action that no row has brought: " + row.keyId);
    }
    // Only a main-window row with a key id and a handler gets an id here. The first such row gets
    // 26000 and the next 26001; adding the first one's key id again finds 26000, so the new row
    // replaces the old one below instead of standing beside it.
    if (row.id == command::none && !row.keyId.empty() && run && row.place == commandPlace::menu)
    {
        const eCommand* known = findByKeyId(row.keyId);
        row.id = known ? known->id : m_nextAssignedId++;
    }
    // The replacement is appended at the end, so a replaced command also moves to the end of
    // offered().
    if (row.id != command::none)
        std::erase_if(m_entries, [&row](const eEntry& entry) { return entry.row.id == row.id; });
    else if (const auto same = std::ranges::find_if(m_entries,
                                                    [&row](const eEntry& entry) {
                                                        // Only plain display rows merge: no id, no handler
                                                        // and no changeable key on either side. An empty
                                                        // label never matches, or unrelated unlabelled rows
                                                        // of a place would run together.
                                                        return entry.row.id == command::none && !entry.run &&
                                                               entry.row.place == row.place &&
                                                               entry.row.label == row.label && !row.label.empty();
                                                    });
             same != m_entries.end() && !run && row.action == eKEY_NONE && same->row.action == eKEY_NONE)
    {
        // The text already joined is read back through shortcutTextOf, so a third key extends it:
        // "A", then "A, B", then "A, B, C". The second row itself is not stored.
        same->row.fixedKeyText = shortcutTextOf(same->row) + ", " + shortcutTextOf(row);
        return command::none;
    }
    const int commandId = row.id;
    m_entries.push_back({std::move(row), std::move(run)});
    return commandId;
}

eKeyContext eCommandTable::contextOf(const wxString& place)
{
    return keyContextOf(place);
}

eKeyContext keyContextOf(const wxString& place)
{
    // These comparisons are by text. A place not named here, the menu included, shares the global
    // context.
    if (place == commandPlace::table)
        return eKeyContext::table;
    if (place == commandPlace::graphLog)
        return eKeyContext::graphLog;
    return place == commandPlace::scope ? eKeyContext::scope : eKeyContext::global;
}

bool eCommandTable::isAvailable(const eCommand& row)
{
    return !row.developerOnly || theProductFlags->developerMode;
}

const eCommandTable::eEntry* eCommandTable::findEntry(int commandId) const
{
    // Many pane rows share the id none, so searching for it would return whichever of them was
    // added first.
    if (commandId == command::none)
        return nullptr;
    const auto found = std::ranges::find(m_entries, commandId, [](const eEntry& entry) { return entry.row.id; });
    return found == m_entries.end() || !isAvailable(found->row) ? nullptr : &*found;
}

const eCommand* eCommandTable::find(int commandId) const
{
    const eEntry* entry = findEntry(commandId);
    return entry ? &entry->row : nullptr;
}

const eCommand* eCommandTable::find(const wxString& place, const wxString& label) const
{
    // Rows with an id are left out here, so a main-window command is not found by its label even
    // when the place matches.
    const auto found = std::ranges::find_if(m_entries, [&](const eEntry& entry) {
        return entry.row.id == command::none && entry.row.place == place && entry.row.label == label &&
               isAvailable(entry.row);
    });
    return found == m_entries.end() ? nullptr : &found->row;
}

const eCommand* eCommandTable::find(const wxString& place, eKey action) const
{
    // Without the test for eKEY_NONE, a search for no action would return the first row of the
    // place that has no changeable key. addKeyRows relies on the null to decide whether a row
    // still has to be added.
    const auto found = std::ranges::find_if(m_entries, [&](const eEntry& entry) {
        return entry.row.id == command::none && entry.row.place == place && entry.row.action == action &&
               action != eKEY_NONE && isAvailable(entry.row);
    });
    return found == m_entries.end() ? nullptr : &found->row;
}

const eCommand* eCommandTable::findByKeyId(const wxString& keyId) const
{
    const auto found = std::ranges::find_if(m_entries, [&](const eEntry& entry) {
        return entry.row.id != command::none && entry.row.place == commandPlace::menu && entry.row.keyId == keyId &&
               !keyId.empty();
    });
    return found == m_entries.end() || !isAvailable(found->row) ? nullptr : &found->row;
}

bool eCommandTable::knows(int commandId) const
{
    // A row without a handler can be found and shown, but does not count as known, just as run
    // refuses it.
    const eEntry* entry = findEntry(commandId);
    return entry && entry->run;
}

bool eCommandTable::isEnabled(int commandId) const
{
    const eEntry* entry = findEntry(commandId);
    return entry && (!entry->row.isEnabled || entry->row.isEnabled());
}

std::vector<int> eCommandTable::ids() const
{
    std::vector<int> known;
    for (const eEntry& entry : m_entries)
    {
        // Availability is not asked here, so the list can hold a developer command for which
        // knows() and run() return false in this run.
        if (entry.run)
            known.push_back(entry.row.id);
    }
    return known;
}

bool eCommandTable::run(int commandId) const
{
    const eEntry* entry = findEntry(commandId);
    if (!entry || !entry->run)
        return false;
    entry->run();
    return true;
}

int eCommandTable::commandForAction(int action) const
{
    if (!theKeyBindings->isAction(action))
        return -1;
    // Rows without a label or a handler are passed over, so a key does not reach a command that
    // only the program posts, nor one that a pane handles itself.
    const auto found = std::ranges::find_if(m_entries, [action](const eEntry& entry) {
        return entry.row.action == action && entry.run && !entry.row.label.empty() && isAvailable(entry.row);
    });
    return found == m_entries.end() ? -1 : found->row.id;
}

eShortcut mainKeyOf(eShortcut pressed)
{
    // Only the key code changes and the modifiers stay: Ctrl with the keypad's Insert becomes
    // Ctrl+Insert. No replacement is itself a twin, so a key is changed at most once.
    constexpr std::pair<int, int> twins[] = {
        {WXK_WINDOWS_MENU, WXK_MENU},
        {WXK_NUMPAD_INSERT, WXK_INSERT},
        {WXK_NUMPAD_DELETE, WXK_DELETE},
    };
    for (const auto& [twin, key] : twins)
        if (pressed.key == twin)
            pressed.key = key;
    return pressed;
}

const eCommand* eCommandTable::findFixedKey(const wxString& place, const wxKeyEvent& event) const
{
    const eShortcut pressed = eShortcut::fromEvent(event);
    // Key 0 marks a row without a fixed key. Such rows are skipped, so that an event that yields
    // key 0 cannot match them.
    const auto found = std::ranges::find_if(m_entries, [&](const eEntry& entry) {
        return entry.row.place == place && entry.row.fixedKey.key != 0 && entry.row.fixedKey == pressed &&
               isAvailable(entry.row);
    });
    return found == m_entries.end() ? nullptr : &found->row;
}

std::vector<const eCommand*> eCommandTable::offered() const
{
    std::vector<const eCommand*> rows;
    for (const eEntry& entry : m_entries)
    {
        if (!entry.row.label.empty() && isAvailable(entry.row))
            rows.push_back(&entry.row);
    }
    return rows;
}

wxString eCommandTable::titleOf(const eCommand& row)
{
    // An explicit title wins over the action's name, and that over the label, which loses its
    // mnemonic and trailing dots: "Save &As..." gives "Save As".
    if (!row.title.empty())
        return row.title;
    if (row.action != eKEY_NONE)
        return theKeyBindings->binding(row.action).name;
    wxString title = wxMenuItem::GetLabelText(row.label);
    if (title.EndsWith("..."))
        title.RemoveLast(3);
    return title;
}

wxString eCommandTable::shortcutTextOf(const eCommand& row)
{
    if (row.action != eKEY_NONE)
        return theKeyBindings->shortcutText(row.action);
    // The spelled-out text goes before the single key, because add puts the joined text of several
    // keys there while fixedKey still holds the first.
    return row.fixedKeyText.empty() ? row.fixedKey.shortcutText() : row.fixedKeyText;
}

namespace
{
// An item that remembers the row that it shows.
class eCommandMenuItem : public wxMenuItem
{
public:
    eCommandMenuItem(wxMenu& menu, int itemId, const eCommand& row) : wxMenuItem{&menu, itemId, row.label}, m_row{row}
    {
    }

    const eCommand& row() const { return m_row; }

private:
    const eCommand m_row; // A copy: the table may grow while the menu bar lives.
};
}

wxMenuItem* appendCommandItem(wxMenu& menu, const eCommand& row)
{
    // Pane rows carry the id none, so their menus call the other overload with an item id of their
    // own.
    return appendCommandItem(menu, row.id, &row);
}

wxMenuItem* appendCommandItem(wxMenu& menu, int itemId, const eCommand* row, bool enabledHere)
{
    if (!row)
    {
        wxLogError("A menu entry has no command.");
        return nullptr;
    }
    auto* item = new eCommandMenuItem{menu, itemId, *row};
    appendMenuItem(menu, item, row->icon);
    setMenuShortcutText(*item, eCommandTable::shortcutTextOf(*row));
    // Both the pane and the row's own condition must agree. They are asked once, as the item is
    // built, so the item does not follow later changes by itself.
    item->Enable(enabledHere && (!row->isEnabled || row->isEnabled()));
    return item;
}

const eCommand* commandOfMenuItem(const wxMenuItem& item)
{
    // The pointer leads to the item's own copy of the row, so it lasts as long as the item,
    // whatever happens to the table.
    const auto* shown = dynamic_cast<const eCommandMenuItem*>(&item);
    return shown ? &shown->row() : nullptr;
}
