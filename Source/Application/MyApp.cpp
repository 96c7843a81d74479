#include "Application/MyApp.h"
#include "Platform/Desktop.h"

#include "Application/Application.h"
#include "Application/QarnoFrame.h"
#include "Application/SmallDeviceStart.h"
#include "Application/Splash.h"
#include "Application/Tests/TestRunner.h"
#include "Common/CommonObjects.h"
#include "Common/Lz.h"
#include "Common/Paths.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Common/XmlReadAhead.h"
#include "Core/Communication.h"
#include "Core/CoreObjects.h"
#include "Core/Firmware/FirmwareUpgraderBase.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/ModelObjects.h"
#include "Platform/Clock.h"
#include "Platform/Folders.h"
#include "Platform/LibraryThreads.h"
#include "Platform/NativeLook.h"
#include "Platform/Process.h"
#include "SmallDevice/Windows/TDPreviewDialog.h"
#include "SmallDevice/Windows/TarselWindow.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Graphs/GraphCanvas.h"
#include "UI/Keypads/KeyPalette.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/DrawAhead.h"
#include "UI/wx/IdleHandling.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/uilocale.h>

#include <new>
#include <utility>

namespace
{
constexpr int splashMs = 1000;

// Nothing that allocates can be trusted any more; the crash reporter records where it happened.
void onOutOfMemory()
{
    std::fputs("Out of memory.\n", stderr);
    std::abort();
}

// Every thread of ours has ended by now, after what it used and before the toolkit closes, so that none ends while a
// leak checker stops them all at the exit.
void reportThreadsStillRunning()
{
    const std::vector<wxString> names = getOtherOwnThreadsOnce(
        [](const std::vector<wxString>& running) { return running.empty(); }, std::chrono::milliseconds{200});
    if (names.empty())
        return;
    wxString text = "Threads still running at the exit:";
    for (const wxString& name : names)
        text << " \"" << name << "\"";
    text << "\n";
    debugTrace(text);
    std::fputs(text.utf8_str(), stderr);
}
}

struct MyApp::eObjects
{
    eCommonObjects common;
    eWindowPrompter prompter;
    eModelObjects model;
    eCoreObjects core;
    eApplication application;
};

// The dialogs in a loop of their own, the newest last: the toolkit's file chooser is not among its windows.
class MyApp::eModalDialogs : public wxModalDialogHook
{
public:
    eModalDialogs() { Register(); }
    ~eModalDialogs() override { Unregister(); }

    void endNewest() const
    {
        if (!m_dialogs.empty())
            m_dialogs.back()->EndModal(wxID_CANCEL);
    }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_dialogs.push_back(dialog);
        return wxID_NONE;
    }

    void Exit(wxDialog* dialog) override { std::erase(m_dialogs, dialog); }

private:
    std::vector<wxDialog*> m_dialogs;
};

MyApp::MyApp(bool smallDevices) : m_smallDevices{smallDevices}, m_startTime{getPerfCounter()}
{
    if (!smallDevices)
        reserveHeapInLargePages(64 << 20);
    useUtf8Everywhere();
    // The toolkit starts after this, and loads its theme dark at once.
    addNativeDefaultsFolder(resourcePath("Gtk"));
    keepDesktopSettingsWithoutSessionBus();
}

MyApp::~MyApp() = default;

bool MyApp::OnInit()
{
    // The frame loads the newest description; its files are parsed meanwhile.
    if (!m_smallDevices)
        m_readAhead = std::make_unique<eXmlReadAhead>(
            std::vector{logDescriptionPath(getDataFolder(), newestFirmwareConfiguration),
                        projectDescriptionPath(getDataFolder(), newestFirmwareConfiguration)});
    SetAppDisplayName(theAppTitle);
    installCrashReporter(userPath("crash.txt"),
                         wxString::Format("%s %d.%d", theAppTitle, clientVersionMajor, clientVersionMinor));
    traceToolkitAssertions();
    debugTrace("program: %s\ndata: %s\nuser: %s\n", getProgramFolder(), getDataFolder(), userPath());
    wxInitAllImageHandlers();
    std::set_new_handler(onOutOfMemory);
    wxUILocale::UseDefault();
    initTheme(true);
    limitIdleHandling();

    m_objects = std::make_unique<eObjects>();
    m_modalDialogs = std::make_unique<eModalDialogs>();
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { closeFromOutside(); }, m_endTimer.GetId());
    if (!closeOnEndRequests([] { static_cast<MyApp*>(wxTheApp)->closeFromOutside(); }))
        debugWarning("A request to end the program ends it without closing its windows.");
    const wxArrayString& words = argv.GetArguments();
    theProductFlags->smallDeviceMode = m_smallDevices;
    if (theProductFlags->smallDeviceMode)
    {
        // The mode runs in OnRun, so that its end is the program's exit code.
        m_modeWords.assign(words.begin() + 1, words.end());
        addUnusableNames(m_commandLine, getStartWords());
        return true;
    }
    m_commandLine = parseCommandLine({words.begin() + 1, words.end()}, *theProductFlags);
    theHelpDatabase->authoringMode = theProductFlags->helpAuthoring;
    addUnusableNames(m_commandLine, getStartWords());
    return true;
}

int MyApp::OnRun()
{
    if (m_smallDevices)
        return startSmallDeviceMode(m_modeWords, m_commandLine.unusableNames, runTarselWindow, previewChangelogFile);
    if (m_commandLine.codecSelfTest)
        return runLzSelfTest(userPath("Test"));
    startSplash();
    return MainLoop();
}

int MyApp::OnExit()
{
    m_readAhead.reset();
    releaseHelpManual();
    releaseTestRunner();
    m_objects.reset();
    releaseKeyboardPalettes();
    // The windows that drew graphs have gone.
    eGraphCanvas::stopHelpers();
    endIdleLibraryThreads();
    reportThreadsStillRunning();
    return 0;
}

// A close from outside cannot be refused, and keeps what any close of the window keeps: the edits on their way to the
// unit are sent first, and a copy of the project keeps those that did not arrive.
//
// A dialog in a loop of its own (a question, a chooser) would come back to a main window that is gone: it ends first,
// as its Cancel does, and the main window closes once the program's own loop runs alone. A progress ends when its
// exchange does.
void MyApp::closeFromOutside()
{
    if (theMainFrame)
    {
        const wxEventLoopBase* active = wxEventLoopBase::GetActive();
        if (active && (active != GetMainLoop() || active->IsYielding()))
        {
            m_modalDialogs->endNewest();
            m_endTimer.StartOnce(20);
            return;
        }
        // Before the first connection came back, the splash is still there, and would keep the program running.
        closeSplash();
        theMainFrame->Close(true);
        return;
    }
    if (!m_smallDevices)
    {
        ExitMainLoop();
        return;
    }
    // The small devices' windows are modal, one on the other, and each ends its own loop: the newest goes as with
    // Cancel, which leaves the device as the window's own close does.
    for (auto window = wxTopLevelWindows.rbegin(); window != wxTopLevelWindows.rend(); ++window)
        if ((*window)->IsShown() && !(*window)->IsBeingDeleted())
        {
            (*window)->Close(true);
            return;
        }
}

void MyApp::startSplash()
{
    // Until there is a main frame, the splash closing must not end the program.
    SetExitOnFrameDelete(false);
    m_splash = showSplash(0, nullptr);
    m_splash->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        event.Skip();
        CallAfter(&MyApp::load);
    });

    // It stays on top, and would hide a question.
    m_prompting = thePrompter->prompting.subscribe([this](bool) { closeSplash(); });

    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            m_splashOver = true;
            m_loadStarted ? showFrameWhenReady() : load();
        },
        m_splashTimer.GetId());
    m_splashTimer.StartOnce(splashMs);
    m_splashEndTime = getPerfCounter() + uint64_t{splashMs} * 1'000'000;
}

void MyApp::closeSplash()
{
    if (m_splash)
        m_splash->Destroy();
    m_splash = nullptr;
}

void MyApp::load()
{
    if (std::exchange(m_loadStarted, true))
        return;
    checkFirmwareFilesPresent();
    m_objects->application.load([this] {
        debugTrace("initialization took %.3f s\n", getElapsedSeconds(m_startTime));
        m_loaded = true;
        // The splash's second is not over: what the window's first paint needs is made while it shows.
        if (!m_splashOver && m_splash)
            drawAhead(*theMainFrame, *m_splash, theChildrenManager->collectAllPanes());
        m_readyTime = getPerfCounter();
        showFrameWhenReady();
    });
    // A later load of the same files reads them as they are then.
    m_readAhead.reset();
    // There is a main frame, though the first connection may still be on its way.
    SetExitOnFrameDelete(true);
}

void MyApp::showFrameWhenReady()
{
    if (!m_loaded || !m_splashOver)
        return;
    // The splash's second runs from before the load, so this is what the load and the drawing ahead left of it: the
    // drawing is work of the start like the load, and no part of the wait.
    const uint64_t waited = m_splashEndTime > m_readyTime ? m_splashEndTime - m_readyTime : 0;
    debugTrace("waited for the splash %.3f s\n", std::min(waited * 1e-9, getElapsedSeconds(m_readyTime)));
    closeSplash();
    m_prompting.reset();
    m_objects->application.show(m_commandLine);
}
