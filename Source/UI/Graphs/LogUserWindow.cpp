/*
 * Lets a pane open and save the data log through menu events, which the constructor binds to
 * handlers on the pane itself. onOpenLog settles whether a file replaces the log or joins it,
 * either at once or through a popup menu whose entries come back as commands of their own. Both
 * ways end in openLog, which asks for the path and loads it. The menu finds its entries by place
 * and label, so addOpenCommands has to run for the same place beforehand.
 */
#include "UI/Graphs/LogUserWindow.h"

#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/Communication.h"
#include "Core/LogFiles/LogFile.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Panes/Commands.h"

#include <wx/menu.h>

namespace
{
// All four ids are bound on one window, so these two must differ from those of logTool.
constexpr int replaceCommand = 8231;
constexpr int appendCommand = 8232;
constexpr const char* replaceLabel = "Replace data";
constexpr const char* appendLabel = "Append data";

wxString logFileFilter()
{
    return wxString::Format("Data log files (*.%s)|*.%s", logFileExtension, logFileExtension);
}
}

void eLogUserWindow::addOpenCommands(eCommandTable& commands, const wxString& place, const char* replaceKeyId,
                                     const char* appendKeyId)
{
    commands.add({.label = replaceLabel, .keyId = replaceKeyId, .place = place});
    commands.add({.label = appendLabel, .keyId = appendKeyId, .place = place});
}

eLogUserWindow::eLogUserWindow(wxWindow* parent, const wxString& place) : eContainerPane{parent}, m_place{place}
{
    const auto bindCommand = [this](int id, auto action) {
        Bind(
            wxEVT_MENU, [action](wxCommandEvent&) { action(); }, id);
    };
    bindCommand(logTool::openLog, [this] { onOpenLog(); });
    bindCommand(logTool::saveLog, [this] { onSaveLog(); });
    bindCommand(replaceCommand, [this] { openLog(false); });
    bindCommand(appendCommand, [this] { openLog(true); });
}

void eLogUserWindow::onOpenLog()
{
    // Doubles as the append flag: false with an empty store, so the file replaces; true when Alt
    // skips the menu over a loaded log.
    const bool loaded = !theLogStore->files().empty();
    if (!loaded || wxGetKeyState(WXK_ALT))
        return openLog(loaded);

    wxMenu menu;
    appendCommandItem(menu, replaceCommand, theCommands->find(m_place, replaceLabel));
    appendCommandItem(menu, appendCommand, theCommands->find(m_place, appendLabel));
    // Lives until the menu has closed, because PopupMenu returns only then.
    const eAutoConnectPause pause{theCommManager->state()};
    PopupMenu(&menu);
}

void eLogUserWindow::openLog(bool append)
{
    const std::optional<wxString> path = thePrompter->askFileToOpen({"Open data log file", logFileFilter()});
    if (!path)
        return;

    // Comes after the dialog, so that cancelling it leaves the logging as it was.
    stopGraphLogging();
    if (wxString error; !theCommManager->loadLog(*path, error, append))
        showErrorBox(error);
    updateTitle();
}

void eLogUserWindow::onSaveLog()
{
    if (theLogStore->files().size() > 1)
        showMessageBox("Not able to save multiple files.");
    else if (const auto path = thePrompter->askFileToSave({"Save data log", logFileFilter(), {}, makeTimestampName()}))
        theCommManager->saveLog(*path);
}
