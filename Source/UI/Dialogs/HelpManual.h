// The manual: an HTML help book beside the program, opened at a topic by F1 and the Help buttons. Its viewer is
// created on the first request and released when the program ends.
#pragma once

#include <functional>
#include <memory>
#include <wx/frame.h>
#include <wx/string.h>
#include <wx/weakref.h>

class wxHtmlHelpController;
class wxWindow;

// The topics that the Help tools and F1 of the dialogs and panes open, each a place in the manual's index. A window
// names its topic here, so that the manual's test finds every one of them in the book.
enum class eHelpTopic
{
    welcome,
    graphLog,
    scope,
    dbwTuner,
    apsTuner,
    vvtTuner,
    temperatureWizard,
    pressureWizard,
    outputTester,
    assignedOutputs,
    assignedInputs,
    obd2Errors,
    canxImport,
    dbcImport,
    unitRule,
    unitMap,
    password,
    conversionReport,
    deviceSelector,
    smallDevices,
    smallDeviceUpgrade,
    fileServer,
    receiveFrame,
    smallDeviceBitRate,
    smallDeviceTraces,
    customizeKeys,
    options,
    memoryReport,
    selectPanel,
    scatterPlot,
    channelReport,
    gauge,
    textLog,
    loggedChannels,
    tuneDisplay,
    undoList,
    variablesInspector,
    count
};

// The topic's name in the book's index.
wxString helpTopicName(eHelpTopic topic);

// The topic as the book names it: "Help" is "Welcome", and "Edit ", "New ", "Other - " and "Emulator - " go, wherever
// they stand.
wxString normaliseHelpTopic(const wxString& topic);

// Resources/Manual/manual.hhp
wxString helpBookPath();

class eHelpManual
{
public:
    eHelpManual();
    ~eHelpManual();

    // Opens the book once a run, and shows the topic; the contents when the book has no such topic.
    // Opened from a modal dialog without a parent, the manual stays in front of it, where the window manager would put
    // the dialog first.
    bool showTopic(const wxString& topic, wxWindow* from = nullptr);
    // Nothing before the first showTopic.
    bool showContextId(const wxString& section);

    const wxString& getTopic() const { return m_topic; }
    int initialisations() const { return m_initialisations; }
    wxHtmlHelpController* controller() const { return m_controller.get(); }
    wxFrame* frame() const { return m_frame.get(); }

private:
    void initialise();

    wxWeakRef<wxFrame> m_frame; // Top-level: destroyed with this object, unless all windows went before.
    std::unique_ptr<wxHtmlHelpController> m_controller;
    wxString m_topic;
    bool m_initialised = false;
    int m_initialisations = 0;
};

// Built on first use: it owns windows, which exist only between the toolkit's start and its end.
eHelpManual& theHelpManual();
// At the program's end, while the toolkit still runs.
void releaseHelpManual();

bool showHelpTopic(wxWindow* parent, const wxString& topic);
bool showHelpById(const wxString& section);

class wxToolBar;

// A separator and the "Help" tool, whose id is wxID_HELP. Realise the bar afterwards.
void appendHelpTool(wxToolBar* toolBar);
// F1 anywhere in the dialog, and its Help tool, open the topic; other keys pass on.
void bindDialogHelp(wxWindow* dialog, std::function<wxString()> topic);
void bindDialogHelp(wxWindow* dialog, eHelpTopic topic);
// F1 in the main window: the manual at the topic of the pane that has the keyboard. False when that pane has none.
bool showHelpOfFocusedPane();
