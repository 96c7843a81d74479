/*
 * Ties each log frequency to a menu command, a key and a line in the list of commands. All of them
 * rest on the frequency's code, which is 0 for the fastest rate and rises to slowestCode at 1 Hz;
 * "off" is handled apart. A menu built here sends command numbers that logFrequencyOfCommand()
 * turns back into frequencies, and logFrequencyOfKey() does the same for key presses.
 */
#include "UI/Logs/LogFrequencyMenu.h"

#include "UI/Panes/Commands.h"
#include "UI/wx/MenuItems.h"

#include <wx/menu.h>

namespace
{
// The numbers from here to slowestCode further on must stay free of other commands, since
// logFrequencyOfCommand() claims them all.
constexpr int firstFrequencyCommand = 25020; // Plus the frequency's code.
constexpr int slowestCode = logFrequencyCode(eLogFrequency::hz1);

wxString fixedShortcut(eLogFrequency frequency)
{
    if (frequency == eLogFrequency::off)
        return "Delete";
    // The slowest rate gets Alt+1 and code 0 the highest digit. This agrees with
    // logFrequencyOfAltKey() as long as slowestCode is 7.
    return wxString::Format("Alt+%d", slowestCode + 1 - logFrequencyCode(frequency));
}
}

void appendLogFrequencyItems(wxMenu& menu, const wxString& suffix, const eFrequencyShortcuts& shortcuts)
{
    // Shortcuts given by the caller replace the fixed ones for all entries, "Clear" included.
    const auto append = [&](int commandId, const wxString& label, eLogFrequency frequency) {
        setMenuShortcutText(*appendMenuItem(menu, commandId, label + suffix),
                            shortcuts ? shortcuts(frequency) : fixedShortcut(frequency));
    };
    for (int code = slowestCode; code >= 0; --code)
    {
        const eLogFrequency frequency = logFrequencyFromCode(code);
        append(firstFrequencyCommand + code, getLogFrequencyText(frequency) + " Hz", frequency);
    }
    menu.AppendSeparator();
    append(wxID_DELETE, "&Clear", eLogFrequency::off);
}

void appendLogFrequencyMenu(wxMenu& menu, bool enabled, const eFrequencyShortcuts& shortcuts)
{
    auto* submenu = new wxMenu;
    // The parent menu owns the submenu from here on, so it is not deleted here.
    wxMenuItem* item = menu.AppendSubMenu(submenu, "Set log frequency");
    appendLogFrequencyItems(*submenu, {}, shortcuts);
    item->Enable(enabled);
}

std::optional<eLogFrequency> logFrequencyOfCommand(int commandId)
{
    if (commandId == wxID_DELETE)
        return eLogFrequency::off;
    if (commandId >= firstFrequencyCommand && commandId <= firstFrequencyCommand + slowestCode)
        return logFrequencyFromCode(commandId - firstFrequencyCommand);
    return std::nullopt;
}

std::optional<eLogFrequency> logFrequencyOfAltKey(int keyCode)
{
    if (keyCode == '`')
        return eLogFrequency::off;
    // Key 8 gives code 0, the fastest rate, and key 1 gives code 7.
    if (keyCode >= '1' && keyCode <= '8')
        return logFrequencyFromCode('8' - keyCode);
    return std::nullopt;
}

std::optional<eLogFrequency> logFrequencyOfKey(const wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_DELETE)
        return eLogFrequency::off;
    // Alt has to be the only modifier, so Ctrl+Alt+3 chooses nothing. Delete was accepted above
    // whatever modifiers are held.
    return event.GetModifiers() == wxMOD_ALT ? logFrequencyOfAltKey(event.GetKeyCode()) : std::nullopt;
}

void addLogFrequencyCommands(eCommandTable& commands, const wxString& place, bool deleteStops)
{
    for (int code = slowestCode; code >= 0; --code)
    {
        const eLogFrequency frequency = logFrequencyFromCode(code);
        commands.add({.label = "Log at " + getLogFrequencyText(frequency) + " Hz",
                      .fixedKeyText = fixedShortcut(frequency),
                      .place = place});
    }
    // Alt+` is listed in either case, and Delete only where the place acts on it.
    commands.add({.label = "Stop logging",
                  .fixedKeyText = deleteStops ? fixedShortcut(eLogFrequency::off) + ", Alt+`" : wxString{"Alt+`"},
                  .place = place});
    commands.add({.label = "Log and show in the graph log", .fixedKey = {WXK_INSERT}, .place = place});
}
