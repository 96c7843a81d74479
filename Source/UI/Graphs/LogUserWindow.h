#pragma once

#include "UI/Panes/ContainerPane.h"
#include "UI/wx/KeyBindings.h"

namespace logTool
{
constexpr int saveLog = 8229;
constexpr int openLog = 8230;
} // namespace logTool

class eCommandTable;

// The base of the panes that view the log store. It handles the tools of logTool, which a derived pane adds to its
// tool bar.
class eLogUserWindow : public eContainerPane
{
public:
    // The menu of the open tool shows the commands of that place, which addOpenCommands() has added.
    eLogUserWindow(wxWindow* parent, const wxString& place);
    static void addOpenCommands(eCommandTable& commands, const wxString& place, const char* replaceKeyId = "",
                                const char* appendKeyId = "");

    virtual void updateTitle() {}

protected:
    // With a file loaded, asks whether to replace it or to append; Alt appends at once.
    void onOpenLog();
    void openLog(bool append);
    void onSaveLog();

private:
    wxString m_place;
};
