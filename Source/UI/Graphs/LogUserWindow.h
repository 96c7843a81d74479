#pragma once

#include "UI/Panes/ContainerPane.h"

namespace logTool
{
constexpr int saveLog = 8229;
constexpr int openLog = 8230;
} // namespace logTool

// The base of the panes that view the log store. It handles the tools of logTool, which a derived pane adds to its
// tool bar.
class eLogUserWindow : public eContainerPane
{
public:
    explicit eLogUserWindow(wxWindow* parent);

    virtual void updateTitle() {}

protected:
    // With a file loaded, asks whether to replace it or to append; Alt appends at once.
    void onOpenLog();
    void openLog(bool append);
    void onSaveLog();
};
