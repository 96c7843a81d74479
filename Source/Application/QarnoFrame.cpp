#include "Application/QarnoFrame.h"

#include "Application/AlarmBar.h"
#include "Application/LogWindow.h"
#include "Application/MainMenus.h"
#include "Application/MainStatusBar.h"
#include "Common/ClientSettings.h"
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Core/ClosingEdits.h"
#include "Core/Communication.h"
#include "Core/DeviceManager.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/NativeLook.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Help/HelpCommands.h"
#include "UI/Help/HelpPages.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/DeviceToolBar.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/TabWindow.h"
#include "UI/wx/DarkModeMenuBar.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"

#include <wx/display.h>
#include <wx/filename.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>

namespace
{
constexpr int minimumWidth = 800;
constexpr int minimumHeight = 480;

// These can destroy every pane, the one that the key was pressed in too.
constexpr int commandsThatReloadPanes[] = {
    command::openProject,    command::upgradeFirmware,      command::deviceSelector,
    command::setDevice1,     command::setDevice1 + 1,       command::rebootDevice,
    command::revertDesktops, command::openDesktopsTemplate, command::restoreDesktopsToDefault,
    command::reconnect,
};
}

QarnoFrame::QarnoFrame()
    : eContainerWindow{theAppTitle, {minimumWidth, minimumHeight}}, projectFolder{userPath()},
      m_navigation{*this, [this] { toggleMenuBarFocus(); }}
{
    theMainFrame.exchange(this);
    theShell.exchange(this);
    setWindowIcon(this);
    if (theProductFlags->helpAuthoring)
        addHelpAuthoringCommands(*theCommands);
    createChildren();

    Bind(wxEVT_MENU, [](wxCommandEvent& event) { event.Skip(!theCommands->run(event.GetId())); });
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { OnRefreshTick(); }, command::refreshTick);
    Bind(wxEVT_CHAR_HOOK, &QarnoFrame::OnKey, this);
    Bind(wxEVT_ACTIVATE, &QarnoFrame::OnActivate, this);
    Bind(wxEVT_CLOSE_WINDOW, &QarnoFrame::OnClose, this);

    subscribe();
    theCommManager->setup(*this);
    theChildrenManager->init(*this, [this] { requestRefreshTick(); });
    theCommManager->updateEngineStatusFields();
    registerHelpImages(theHelpDatabase->contentFolder());
    selectFirmwareVersion(newestFirmwareConfiguration, anyMinorVersion);

    // The window manager maximises only a shown window, and the panes should be built for about that size.
    SetClientSize(WindowToClientSize(wxDisplay{}.GetClientArea().GetSize()));
    SetMinSize({minimumWidth, minimumHeight});
    Maximize();
    Layout();
    updateUndoRedoState();
    updateDeviceButtons();
    updateTitle();
}

QarnoFrame::~QarnoFrame()
{
    m_closing = true;
    m_subscriptions.clear();
    theCommManager->shutdown();
    theChildrenManager->shutdown();
    // Now, while this is still a whole main frame: floating windows may ask things of it to their end.
    SetMenuBar(nullptr);
    delete m_menuBar;
    DestroyChildren();
    theShell.exchange(nullptr);
    theMainFrame.exchange(nullptr);
}

void QarnoFrame::createChildren()
{
    m_logWindow = new eLogWindow{this};
    createGridSplitter();
    m_menuBar = new eDarkModeMenuBar;
    m_menus = std::make_unique<eMainMenus>(*m_menuBar);
    SetMenuBar(m_menuBar);
    m_deviceToolBar = new eDeviceToolBar{this};
    m_statusBar = new eMainStatusBar{this};

    auto* toolBar = m_toolBar =
        new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER};
    buildToolBar(*toolBar);
    auto* alarmBar = new eAlarmBar{this};
    for (wxWindow* bar : std::initializer_list<wxWindow*>{this, toolBar, alarmBar})
        bar->SetOwnBackgroundColour(themeColour(eThemeColour::panel));

    const wxSizerFlags fitted = wxSizerFlags{}.Expand();
    const wxSizerFlags stretched = wxSizerFlags{1}.Expand();
    auto* toolRow = new wxBoxSizer{wxHORIZONTAL};
    toolRow->Add(toolBar, fitted);
    toolRow->Add(alarmBar, stretched);
    toolRow->Add(m_deviceToolBar, fitted);

    auto* column = new wxBoxSizer{wxVERTICAL};
    column->Add(toolRow, fitted);
    column->Add(&desktopTabs(), fitted);
    column->Add(&grid(), stretched);
    column->Add(m_logWindow, fitted);
    column->Add(m_statusBar, fitted);
    SetSizer(column);
}

void QarnoFrame::subscribe()
{
    m_subscriptions = {
        theModelEvents->projectPathChanged.subscribe([this] { updateTitle(); }),
        theModelEvents->dataChanged.subscribe([] { theChildrenManager->markDataChanged(); }),
        theModelEvents->imageReplaced.subscribe([this] { rebuildViews(); }),
        theModelEvents->logFrequenciesChanged.subscribe(
            [] { theChildrenManager->rebuildPanesOfType(WT_LOGGED_CHANNELS); }),
        theUndoHistory->changed.subscribe([this] { updateUndoRedoState(); }),
        theUndoHistory->restored.subscribe([this] { rebuildViews(); }),
        theCommManager->connectionChanged.subscribe([this] { updateTitle(); }),
        theCommManager->devicesChanged.subscribe([this] { updateDeviceButtons(); }),
    };
}

bool QarnoFrame::isDeveloperMode() const
{
    return theProductFlags->developerMode;
}

eContainerPane* QarnoFrame::showPane(const wxString& type, const wxString& path)
{
    return addNewPaneAtEnd({type, path});
}

void QarnoFrame::runCommand(int commandId)
{
    theCommands->run(commandId);
}

void QarnoFrame::postCommand(int commandId)
{
    GetEventHandler()->QueueEvent(new wxCommandEvent{wxEVT_MENU, commandId});
}

// At most one tick is queued, so ticks never pile up behind a busy event loop.
void QarnoFrame::requestRefreshTick()
{
    if (m_closing || std::exchange(m_refreshPending, true))
        return;
    updateTitle();
    postCommand(command::refreshTick);
}

void QarnoFrame::OnRefreshTick()
{
    if (m_closing)
        return;
    // Keys reach the frame only through a focused child. There is none after that child was hidden or destroyed, or
    // after panes were built while a progress dialog had the frame disabled.
    if (m_active && IsEnabled() && !hasNativeFocusChild(*this))
        grid().restoreFocus();
    theChildrenManager->onRefreshTick();
    m_refreshPending = false;
}

// Runs at every refresh request: the title is composed again only when what it says has changed, and what it says is
// compared where it is kept, without copies.
void QarnoFrame::updateTitle()
{
    const wxString& projectPath = theMemoryMap->getProjectPath();
    const bool connected = theCommManager->isConnected();
    static const wxString noDevice, unknownDevice{"(...)"};
    const wxString& device = !connected                             ? noDevice
                             : theDeviceManager->hasCurrentDevice() ? theDeviceManager->getCurrentDeviceName()
                                                                    : unknownDevice;
    if (m_titleComposed && projectPath == m_titleSource.projectPath && connected == m_titleSource.connected &&
        device == m_titleSource.device)
        return;

    wxString title = wxString{theAppTitle} + ".";
    if (!projectPath.empty())
        title.Prepend(wxFileName{projectPath}.GetFullName() + " - ");
    title += connected ? " Device name: " + device : wxString{" Disconnected"};

    m_titleSource = {projectPath, connected, device};
    m_titleComposed = true;
    if (title != GetTitle())
        SetTitle(title);
}

void QarnoFrame::updateUberBufferUsage()
{
    m_statusBar->showUsedResources(theUberBuffer->formatUsage());
}

void QarnoFrame::showManual(wxWindow* from, const wxString& topic)
{
    showHelpTopic(from, topic);
}

void QarnoFrame::updateUndoRedoState()
{
    m_menus->updateEnabled();
    updateToolBar(*m_toolBar);
}

void QarnoFrame::updateDeviceButtons()
{
    for (int slot = 0; slot < eDeviceToolBar::slotCount; ++slot)
        m_deviceToolBar->setDeviceButton(slot, theCommManager->getDeviceButtonLabel(slot),
                                         slot < std::ssize(theCommManager->getDevices()));
    m_deviceToolBar->selectDevice(static_cast<int>(theCommManager->getCurrentDeviceIndex()));
}

void QarnoFrame::toggleLog()
{
    m_logWindow->Show(!m_logWindow->IsShown());
    Layout();
}

void QarnoFrame::toggleMenuBarFocus()
{
    m_menuBar->toggleFocus();
}

// Every shortcut is dispatched here. The menus only show the keys.
void QarnoFrame::OnKey(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ALT || m_menuBar->hasFocus())
    {
        event.Skip();
        return;
    }
    const bool isHelpKey = event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers();
    const bool handled =
        m_navigation.onPaneKeyDown(event) || (isHelpKey && showHelpOfFocusedPane()) || runShortcut(event);
    event.Skip(!handled && event.GetKeyCode() != WXK_F1);
}

bool QarnoFrame::runShortcut(const wxKeyEvent& event)
{
    int commandId = theCommands->commandForAction(theKeyBindings->findAction(event, true));
    if (const eCommand* fixed = commandId < 0 ? theCommands->findFixedKey(commandPlace::menu, event) : nullptr)
        commandId = fixed->id;
    if (!theCommands->knows(commandId))
        return false;
    if (!theCommands->isEnabled(commandId))
        return true;

    if (std::ranges::count(commandsThatReloadPanes, commandId) > 0)
        postCommand(commandId);
    else
        runCommand(commandId);
    return true;
}

void QarnoFrame::OnActivate(wxActivateEvent& event)
{
    m_active = event.GetActive();
    m_navigation.forgetHeldKeys();
    event.Skip();
}

// The unit loses with its power what was not made permanent: the question offers to make it permanent first.
bool QarnoFrame::confirmExit()
{
    constexpr const char* question = "Are you sure to exit the application?";
    // What the unit has acknowledged: an edit still on its way, as to a unit fallen silent, is told of at the close.
    const int changes = theCommManager->isConnected() ? theCommManager->commands().changesNotPermanent() : 0;
    if (changes == 0)
        return showMessageBox(question, wxYES_NO | wxICON_QUESTION) == wxYES;

    const wxString text =
        wxString::Format("%s\n\nThe unit holds %s that %s not made permanent: %s when its power is switched off.",
                         question, changes == 1 ? wxString{"1 change"} : wxString::Format("%i changes", changes),
                         changes == 1 ? "was" : "were", changes == 1 ? "it ends" : "they end");
    // Yes exits, as it always has; the button that keeps the changes is the default.
    const int answer = thePrompter->showMessage({.text = text,
                                                 .style = wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_WARNING,
                                                 .labels = {"Exit", "Make permanent and exit", "Cancel"}});
    if (answer != wxNO)
        return answer == wxYES;
    // As F2 does, with its quick save; it says itself what went wrong.
    runCommand(command::makePermanent);
    return theCommManager->commands().changesNotPermanent() == 0 ||
           showMessageBox(question, wxYES_NO | wxICON_QUESTION) == wxYES;
}

void QarnoFrame::OnClose(wxCloseEvent& event)
{
    const bool asked = event.CanVeto() && !m_closing;
    if (asked)
    {
        if (!confirmExit())
        {
            event.Veto();
            return;
        }
        saveCurrentDesktops();
        theKeyBindings->storeInSettings();
        theSettings->save();
    }
    // However the close came, the edits made just before reach the unit before it lets go of it, while the window
    // still answers.
    sendQueuedEditsBeforeClosing();
    if (asked)
        theCommManager->sendUnfinalize();
    m_closing = true;
    // Else its timer would select the unit again before the frame is gone.
    theCommManager->shutdown();
    event.Skip();
}
