#pragma once

#include "Common/Single.h"

#include <wx/string.h>

class eContainerPane;
class wxFrame;
class wxWindow;

// What panes, dialogs and commands may ask of the main frame.
class eIShell
{
public:
    // The parent for dialogs and floating windows.
    virtual wxFrame* frame() = 0;
    virtual bool isDeveloperMode() const = 0;
    // The user has confirmed the exit.
    virtual bool isClosing() const = 0;

    // Activates the pane on the current desktop, adding it at the end first when it is not there.
    // Null when no such pane can be built.
    virtual eContainerPane* showPane(const wxString& type, const wxString& path = {}) = 0;
    // Runs a command at once, as if it had been chosen from the menu.
    virtual void runCommand(int commandId) = 0;

    // The working layout, which all devices share.
    virtual void loadDesktops() = 0;
    virtual void saveCurrentDesktops() = 0;

    // Uploads the whole configuration image. False when that fails or no device is connected.
    virtual bool sendAllData() = 0;
    virtual void updateTitle() = 0;
    virtual void updateUberBufferUsage() = 0;
    // The manual at the topic, opened from the window, for the windows of the layers below the manual's.
    virtual void showManual(wxWindow* from, const wxString& topic) = 0;

protected:
    ~eIShell() = default;
};

// Set for as long as the main frame lives.
inline eSingle<eIShell> theShell;
