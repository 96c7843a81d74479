/*
 * Links the log frequencies to rows of the command table, menu items and keys. The rows must be
 * registered first, since the menus look them up by place and label. A choice comes back as a
 * command id or a key press, and both are turned into a frequency through its code, which is 0 for
 * the fastest rate and grows as the rate falls.
 */
#include "UI/Panes/LogFrequencyMenu.h"

#include "UI/Panes/Commands.h"
#include "UI/wx/MenuItems.h"

#include <wx/menu.h>

namespace
{
constexpr int firstFrequencyCommand = 25020; // Plus the frequency's code.
constexpr int slowestCode = logFrequencyCode(eLogFrequency::hz1);

wxString fixedShortcut(eLogFrequency frequency)
{
    if (frequency == eLogFrequency::off)
        return "Delete";
    // Turns the codes round, so that the slowest code gives Alt+1 and each faster rate the next
    // digit. logFrequencyOfKey() does the inverse, so the two must stay in step.
    return wxString::Format("Alt+%d", slowestCode + 1 - logFrequencyCode(frequency));
}
}

wxString logFrequencyLabel(eLogFrequency frequency)
{
    return frequency == eLogFrequency::off ? wxString{"&Clear"} : getLogFrequencyText(frequency) + " Hz";
}

void appendLogFrequencyItems(wxMenu& menu, const wxString& place, const wxString& suffix)
{
    const auto append = [&](int commandId, eLogFrequency frequency) {
        // The label is the search key, so it must be exactly the one that
        // addLogFrequencyCommands() registered for this place.
        const eCommand* row = theCommands->find(place, logFrequencyLabel(frequency));
        // SetItemLabel() replaces the whole label, so the row's label is put in front of the
        // suffix again.
        if (wxMenuItem* item = appendCommandItem(menu, commandId, row); item && !suffix.empty())
            item->SetItemLabel(row->label + suffix);
    };
    for (int code = slowestCode; code >= 0; --code)
        append(firstFrequencyCommand + code, logFrequencyFromCode(code));
    menu.AppendSeparator();
    append(wxID_DELETE, eLogFrequency::off);
}

void appendLogFrequencyMenu(wxMenu& menu, bool enabled, const wxString& place)
{
    // The parent menu takes ownership of the submenu when it is appended.
    auto* submenu = new wxMenu;
    wxMenuItem* item = menu.AppendSubMenu(submenu, "Set log frequency");
    appendLogFrequencyItems(*submenu, place);
    item->Enable(enabled);
}

std::optional<eLogFrequency> logFrequencyOfCommand(int commandId)
{
    // This is the standard wxWidgets id, so a menu with these entries cannot use it for another
    // kind of deletion.
    if (commandId == wxID_DELETE)
        return eLogFrequency::off;
    // The ids run upwards from the fastest rate: 25020 is code 0 and 25022 is code 2.
    if (commandId >= firstFrequencyCommand && commandId <= firstFrequencyCommand + slowestCode)
        return logFrequencyFromCode(commandId - firstFrequencyCommand);
    return std::nullopt;
}

// Delete is tested before the modifiers because it counts without Alt, while everything after that
// test needs Alt alone. Alt+3 gives the code slowestCode - 2, the same rate for which
// fixedShortcut() writes "Alt+3".
std::optional<eLogFrequency> logFrequencyOfKey(eShortcut pressed, bool withDelete)
{
    pressed = mainKeyOf(pressed);
    if (withDelete && pressed == eShortcut{WXK_DELETE})
        return eLogFrequency::off;
    if (pressed.ctrl || !pressed.alt || pressed.shift)
        return std::nullopt;
    if (pressed.key == '`')
        return eLogFrequency::off;
    // Alt+1 is the slowest rate, as fixedShortcut names it.
    if (pressed.key >= '1' && pressed.key <= '1' + slowestCode)
        return logFrequencyFromCode(slowestCode + 1 - (pressed.key - '0'));
    return std::nullopt;
}

std::optional<eLogFrequency> logFrequencyOfKey(const wxKeyEvent& event, bool withDelete)
{
    return logFrequencyOfKey(eShortcut::fromEvent(event), withDelete);
}

bool isShowInGraphLogKey(eShortcut pressed)
{
    return mainKeyOf(pressed) == showInGraphLogKey;
}

bool isShowInGraphLogKey(const wxKeyEvent& event)
{
    return isShowInGraphLogKey(eShortcut::fromEvent(event));
}

// deleteStops changes only the key text that is listed. It should agree with the withDelete that
// the place passes to logFrequencyOfKey(), or the list and the keys will differ.
void addLogFrequencyCommands(eCommandTable& commands, const wxString& place, bool deleteStops)
{
    for (int code = slowestCode; code >= 0; --code)
    {
        const eLogFrequency frequency = logFrequencyFromCode(code);
        commands.add({.label = logFrequencyLabel(frequency),
                      .fixedKeyText = fixedShortcut(frequency),
                      .place = place,
                      .title = "Log at " + getLogFrequencyText(frequency) + " Hz"});
    }
    commands.add({.label = logFrequencyLabel(eLogFrequency::off),
                  .fixedKeyText = deleteStops ? fixedShortcut(eLogFrequency::off) + ", Alt+`" : wxString{"Alt+`"},
                  .place = place,
                  .title = "Stop logging"});
    // Uses the constant that isShowInGraphLogKey() compares with, so the listed key and the
    // handled key stay the same.
    commands.add({.label = "Log and show in the graph log", .fixedKey = showInGraphLogKey, .place = place});
}
