#pragma once

#include "Common/Signal.h"
#include "Core/ConnectionHost.h"
#include "UI/Panes/ContainerWindow.h"
#include "UI/Panes/PaneNavigation.h"
#include "UI/Panes/Shell.h"

#include <memory>

class eDarkModeMenuBar;
class eDeviceToolBar;
class eLogWindow;
class eMainMenus;
class eMainStatusBar;
class wxToolBar;

// The main window: menus, tool bars, desktops and status bar. It routes keys and commands, and keeps
// its bars and panes in step with the model and the link. It is built hidden, with the newest firmware
// description loaded and no desktop yet.
class QarnoFrame : public eContainerWindow, public eIShell, public eConnectionHost
{
public:
    QarnoFrame();
    ~QarnoFrame() override;

    eMainMenus& menus() const { return *m_menus; }
    eMainStatusBar& statusBar() const { return *m_statusBar; }
    eDeviceToolBar& deviceToolBar() const { return *m_deviceToolBar; }
    void toggleLog();

    // Where the project dialogs open.
    wxString projectFolder;

    wxFrame* frame() override { return this; }
    bool isDeveloperMode() const override;
    bool isClosing() const override { return m_closing; }
    eContainerPane* showPane(const wxString& type, const wxString& path = {}) override;
    void runCommand(int commandId) override;
    void loadDesktops() override;
    void saveCurrentDesktops() override;
    bool sendAllData() override;
    void updateTitle() override;
    void updateUberBufferUsage() override;
    void showManual(wxWindow* from, const wxString& topic) override;

    // Panes point into the description, so they are stored and closed before it goes, and built again after.
    bool selectFirmwareVersion(uint16_t major, uint8_t minor) override;
    bool restoreDefaultsAndSend(eDeviceCommands& commands) override;
    void offerSaveAsOnFirmwareChange() override;
    void postFirmwareUpgradeOffer() override;
    void setRefreshEnabled(bool enabled) override;
    void rebuildViews() override;
    void saveDesktopsTo(const wxString& folder) override;
    void loadDesktopsFrom(const wxString& folder) override;
    void playMakePermanentSound() override;
    bool isMainWindowActive() const override { return m_active; }

private:
    void createChildren();
    void subscribe();
    void postCommand(int commandId);
    void requestRefreshTick();
    void OnRefreshTick();
    void updateUndoRedoState();
    void updateDeviceButtons();
    void toggleMenuBarFocus();

    void OnKey(wxKeyEvent& event);
    bool runShortcut(const wxKeyEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnClose(wxCloseEvent& event);
    bool confirmExit();

    eLogWindow* m_logWindow = nullptr;
    eDarkModeMenuBar* m_menuBar = nullptr;
    eDeviceToolBar* m_deviceToolBar = nullptr;
    eMainStatusBar* m_statusBar = nullptr;
    wxToolBar* m_toolBar = nullptr;
    std::unique_ptr<eMainMenus> m_menus;
    ePaneNavigation m_navigation;
    std::vector<eSubscription> m_subscriptions;
    bool m_active = false;
    bool m_closing = false;
    bool m_refreshPending = false;
    // What the title was composed from.
    struct eTitleSource
    {
        wxString projectPath;
        bool connected = false;
        wxString device;
    };
    eTitleSource m_titleSource;
    bool m_titleComposed = false;
};

// Set for as long as the frame lives.
inline eSingle<QarnoFrame> theMainFrame;
