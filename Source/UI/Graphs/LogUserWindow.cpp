#include "UI/Graphs/LogUserWindow.h"

#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/Communication.h"
#include "Core/LogFiles/LogFile.h"
#include "UI/Graphs/GraphLogWindow.h"

#include <wx/menu.h>

namespace
{
constexpr int replaceCommand = 8231;
constexpr int appendCommand = 8232;

wxString logFileFilter()
{
    return wxString::Format("Data log files (*.%s)|*.%s", logFileExtension, logFileExtension);
}
}

eLogUserWindow::eLogUserWindow(wxWindow* parent) : eContainerPane{parent}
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
    const bool loaded = !theLogStore->files().empty();
    if (!loaded || wxGetKeyState(WXK_ALT))
        return openLog(loaded);

    wxMenu menu;
    menu.Append(replaceCommand, "Replace data");
    menu.Append(appendCommand, "Append data");
    const eAutoConnectPause pause;
    PopupMenu(&menu);
}

void eLogUserWindow::openLog(bool append)
{
    const std::optional<wxString> path = thePrompter->askFileToOpen({"Open data log file", logFileFilter()});
    if (!path)
        return;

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
