/*
 * Builds and drives a pane that plots logged data, with tools, tabs, read-outs and a scroll bar
 * around one viewport. Tools, wheel and scroll bar change that viewport, or the live flag and the
 * log that the pane shares with the rest of the program through theCommManager and theLogStore.
 * updateView then carries the viewport's state to the read-outs, the bar and the plot. Signals
 * arrive through the subscriptions, and refreshLiveValues catches other changes by comparing
 * stamps of the picture. Free functions at the end find the pane for other code.
 */
#include "UI/Graphs/GraphLogWindow.h"

#include "Common/ClientSettings.h"
#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Core/LogFiles/LogFile.h"
#include "Core/SerialNumber.h"
#include "Model/ModelEvents.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Graphs/Analysis/GraphLogExporter.h"
#include "UI/Graphs/GraphContainer.h"
#include "UI/Graphs/GraphLogDrawer.h"
#include "UI/Graphs/ReadOut.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/LogObjects.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/Panes/TabWindow.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/OwnAttributes.h"
#include "UI/wx/Theme.h"

#include <wx/filename.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace
{
// addTool uses each id twice, for the tool on the bar and to filter its event binding, so no two
// may be equal. Those without a number count on from the one before: pauseResumeTool is 8214.
enum eTool
{
    zoomInTool = 8210,
    zoomOutTool,
    zoomExtentsTool,
    clearLogTool,
    pauseResumeTool,
    exportCsvTool = 8275,
};

constexpr int scrollThumb = 100;
constexpr int scrollPage = 50;
constexpr int scrollStep = 10; // Pixels a line, of the strips.
// loadSettings ignores a stored zoom outside these two limits; the limits themselves are taken.
constexpr double leastStoredZoom = 0.001;
constexpr double greatestStoredZoom = 1000;
// Enough to keep the leading digits of a zoom near the lower limit: 0.0012345678 is stored as
// 0.001235.
constexpr int zoomDecimals = 6;

// "run.vellixlog: FW:90.0, CL:90.3, S/N:..., Rev.A"
wxString describeLogFile(const eLogFileInfo& file)
{
    // The header holds ten times the version: 903 gives 903 / 10 = 90 and 903 % 10 = 3, shown as
    // 90.3.
    const int firmware = loadU16(&file.header[logHeader::firmwareVersion]);
    const int client = loadU16(&file.header[logHeader::clientVersion]);
    wxString text = wxString::Format("%s: FW:%i.%i, CL:%i.%i", wxFileName{file.fileName}.GetFullName(), firmware / 10,
                                     firmware % 10, client / 10, client % 10);
    // A build of 0 is left out; a build of 12 turns CL:90.3 into CL:90.3.12.
    if (const int build = file.header[logHeader::clientBuild]; build > 0)
        text += wxString::Format(".%i", build);
    return text + ", " + formatSerialAndRevision(std::span{file.header}.subspan<logHeader::identityStamp, 8>());
}

// updateView calls this at each refresh, mostly with the text that is already shown; comparing
// first spares the label a needless change.
void showText(wxControl* label, const wxString& text)
{
    if (label->GetLabel() != text)
        label->SetLabel(text);
}
}

namespace
{
constexpr const char* tabTitle = "Tab";
}

void eGraphLogWindow::addCommands(eCommandTable& commands)
{
    addKeyActions();
    eGraphLogDrawer::addMenuCommands(commands);
    eTabWindow::addCommands(commands, commandPlace::graphLog, tabTitle);
    addOpenCommands(commands, commandPlace::graphLog, "eKEY_GRAPH_LOG_OPEN_LOG_REPLACE",
                    "eKEY_GRAPH_LOG_OPEN_LOG_APPEND");
    addKeyRows(commands);
}

wxString eGraphLogWindow::helpTopic() const
{
    return helpTopicName(eHelpTopic::graphLog);
}

// The children come first, then the sizers that place them, then the handlers and updateView,
// which use the pointers set before. A size event, for one, needs both bars and m_bars.
eGraphLogWindow::eGraphLogWindow(wxWindow* parent) : eLogUserWindow{parent, commandPlace::graphLog}
{
    // The program gave the keys their actions at its start, before it read the user's; a pane of a test has them with
    // their defaults.
    addKeyActions();
    setIcon("graph");
    // Its children cover it, and the frame's background lies beneath them: erasing it at each change of a read-out
    // would cost a device context and draw nothing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    createToolBar();
    // The strips scroll up and down where the pane is too low for them, as at twice the scale.
    m_strips = new wxScrolledWindow{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL};
    m_strips->SetScrollRate(0, scrollStep);
    m_container = new eGraphContainer{m_strips, *this};
    auto* strips = new wxBoxSizer{wxVERTICAL};
    strips->Add(m_container, 1, wxEXPAND);
    m_strips->SetSizer(strips);
    m_tabWindow = new eTabWindow{this, *m_container, tabTitle, commandPlace::graphLog};
    // The tab window takes the container in its constructor, so the container can learn of the tab
    // window only afterwards.
    m_container->setTabWindow(m_tabWindow);
    m_scrollBar = new wxScrollBar{this, wxID_ANY};
    // A scroll bar's thumb stops at the range less the thumb's own size. The range is therefore
    // one thumb longer than scrollEnd, so that the last position is scrollEnd itself.
    m_scrollBar->SetScrollbar(eGraphViewport::scrollEnd, scrollThumb, eGraphViewport::scrollEnd + scrollThumb,
                              scrollPage);
    // A click on the bar must not take the focus from the plot, where the key handler is bound.
    m_scrollBar->SetCanFocus(false);

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    // The read-outs go below the tools where the pane is narrower than both, as at 1366 x 768 or at twice the scale.
    m_bars = new wxBoxSizer{wxHORIZONTAL};
    m_bars->Add(m_toolBar, 0, wxEXPAND);
    m_bars->Add(m_readOutBar, 1, wxEXPAND);
    sizer->Add(m_bars, 0, wxEXPAND);
    sizer->Add(m_tabWindow, 0, wxEXPAND);
    sizer->Add(m_strips, 1, wxEXPAND);
    sizer->Add(m_scrollBar, 0, wxEXPAND);
    SetSizer(sizer);
    setFocusWindow(m_container);

    // The orientation of the bars is chosen before the event is skipped, so the layout that
    // follows already uses it.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        placeReadOuts(event.GetSize());
        event.Skip();
    });
    m_container->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { event.Skip(!onKey(event)); });
    m_container->Bind(wxEVT_MOUSEWHEEL, &eGraphLogWindow::onMouseWheel, this);
    m_scrollBar->Bind(wxEVT_MOUSEWHEEL, &eGraphLogWindow::onMouseWheel, this);
    // The first event comes while the thumb is dragged, the second once any move has ended, also
    // one by the bar's arrows or a click beside the thumb.
    for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED})
        m_scrollBar->Bind(type, &eGraphLogWindow::onScroll, this);
    subscribe();
    // Named with its class because a virtual call from a constructor does not reach an override in
    // a derived class.
    eGraphLogWindow::updateTitle();
    updateView();
}

eGraphLogWindow::~eGraphLogWindow() = default;

// Without an action, as for open and save, the event is skipped and goes on to another handler.
// The focus is taken and the view updated in both cases, but then before that other handler runs.
void eGraphLogWindow::addTool(int id, const wxString& label, const wxString& iconName, std::function<void()> action)
{
    m_toolBar->AddTool(id, label, theIconLibrary->getBundle(iconName), label);
    m_toolBar->Bind(
        wxEVT_TOOL,
        [this, action](wxCommandEvent& event) {
            takeFocus();
            event.Skip(!action);
            if (action)
                action();
            updateView();
        },
        id);
}

// The native label has the whole frame laid out again whenever its text changes.
wxControl* eGraphLogWindow::addReadOut(const wxString& widestText)
{
    // The size comes from the widest text expected, not the current one, so the bar keeps its
    // width while the values change and placeReadOuts can count on it.
    constexpr int padding = 8;
    auto* label = new eReadOut{m_readOutBar, GetTextExtent(widestText) + wxSize{padding, 0}};
    ownInheritedFont(*label);
    m_readOutBar->AddControl(label);
    return label;
}

void eGraphLogWindow::createToolBar()
{
    m_toolBar =
        new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER};
    addTool(logTool::openLog, "Open log", "open");
    addTool(logTool::saveLog, "Save log", "save");
    addTool(exportCsvTool, "Export to CSV", "exportCSV", [this] { onExportCSV(); });
    m_toolBar->AddSeparator();
    addTool(zoomInTool, "Zoom In", "zoomIn", [this] { onZoomIn(); });
    addTool(zoomOutTool, "Zoom Out", "zoomOut", [this] { onZoomOut(); });
    addTool(zoomExtentsTool, "Zoom extents", "zoomExtent", [this] { zoomExtents(); });
    addTool(clearLogTool, "Clear log", "clearLog", [this] { onClearLog(); });
    addTool(pauseResumeTool, "Pause/Resume log", "stopLog", [this] { toggleLogging(); });
    m_toolBar->AddSeparator();
    m_toolBar->Realize();

    // A bar of its own, so that the read-outs keep the tool bar's background wherever they go.
    m_readOutBar =
        new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER};
    // This text and the cursors' below serve only to measure; updateView writes the real ones at
    // the end of the constructor.
    m_zoomLabel = addReadOut("zoom: 1600%");
    m_readOutBar->AddSeparator();
    for (wxControl*& label : m_cursorLabels)
        label = addReadOut("C: 0:00:00.000s");
    m_readOutBar->Realize();
}

// With tools 400 wide and read-outs 300 wide and 30 high, a pane of 700 or more has one row. At
// 699 the read-outs go below if the pane is at least 6 * 30 = 180 high; at 179 they stay beside
// the tools.
void eGraphLogWindow::placeReadOuts(wxSize paneSize)
{
    // A pane too short for a second row keeps one: its plot and scroll bar need the height more than the read-outs.
    const int oneRow = m_toolBar->GetBestSize().x + m_readOutBar->GetBestSize().x;
    const int rowHeight = m_readOutBar->GetBestSize().y;
    const bool roomBelow = paneSize.y >= 6 * rowHeight;
    const int orientation = paneSize.x >= oneRow || !roomBelow ? wxHORIZONTAL : wxVERTICAL;
    if (m_bars->GetOrientation() != orientation)
        m_bars->SetOrientation(orientation);
}

void eGraphLogWindow::subscribe()
{
    // Shared by loading and clearing: a selection made in the former log means nothing in the new
    // one, and the title lists the files.
    const auto showNewLog = [this] {
        m_viewport.clearSelection();
        m_container->resetCursorOnNextPaint();
        updateTitle();
        m_container->Refresh();
    };
    m_subscriptions = {
        theCommManager->logLoaded.subscribe(showNewLog),
        theCommManager->logCleared.subscribe(showNewLog),
        theCommManager->recordingRestarted.subscribe([this] {
            m_viewport.setCursorAtEnd();
            m_container->Refresh();
        }),
        theGraphLogRequests->showChannelInGraphLog.subscribe([this](uint32_t reference) {
            m_container->currentDrawer()->addChannelIfAbsent(reference);
            m_container->Refresh();
        }),
        // The legend gives each channel's frequency.
        theModelEvents->logFrequenciesChanged.subscribe([this] { m_container->Refresh(); }),
    };
}

// Compares counts and a generation instead of contents, so that it can run at each refresh. A
// field added to the struct must be filled here too, or it keeps its default and never shows a
// change.
eGraphLogWindow::ePictureStamp eGraphLogWindow::pictureStamp() const
{
    return {.live = theCommManager->liveLog().liveLogging,
            .active = isActive(),
            .visibleEndTick = theLogStore->visibleEndTick(),
            .trimmedTicks = theLogStore->trimmedTicks(),
            .generation = theLogStore->generation(),
            .files = theLogStore->files().size(),
            .bookmarks = theLogStore->bookmarks().size(),
            .lapCompare = theLogStore->lapCompareActive()};
}

void eGraphLogWindow::refreshLiveValues()
{
    // The diagnostics give the time of each paint.
    if (pictureStamp() != m_shownStamp || theSettings->getSettingValue(eSetting::logShowDiagnosticInformation))
        updateView();
}

void eGraphLogWindow::updateView()
{
    // Taken before anything is drawn, so that a later change makes the stamps differ and the next
    // refresh draws it.
    m_shownStamp = pictureStamp();
    const bool live = theCommManager->liveLog().liveLogging;
    // Comes before the read-outs and the scroll position are fetched, so that they show the
    // viewport after this move.
    if (live)
        m_viewport.placeCursor(true);
    // The bitmap is set only when the state has changed. m_toolShowsLive starts as true to match
    // the stopLog icon that createToolBar gives the tool.
    if (std::exchange(m_toolShowsLive, live) != live)
        m_toolBar->SetToolNormalBitmap(pauseResumeTool, theIconLibrary->getBundle(live ? "stopLog" : "startLog"));

    showText(m_zoomLabel, m_viewport.zoomText());
    // There are two labels, so cursorTexts must not give more than two texts.
    for (size_t i = 0; const wxString& text : m_viewport.cursorTexts())
        showText(m_cursorLabels[i++], text);
    if (const int position = saturate<int>(m_viewport.scrollPosition()); position != m_scrollBar->GetThumbPosition())
        m_scrollBar->SetThumbPosition(position);
    m_container->Refresh();
}

// While a clear is pending, the store may still list files that are about to go; the title then
// leaves them out.
void eGraphLogWindow::updateTitle()
{
    wxString title = "Graph Log";
    if (!theCommManager->isLogClearPending())
    {
        for (const eLogFileInfo& file : theLogStore->files())
            title += L"  —  " + describeLogFile(file);
    }
    setCaption(title);
}

void eGraphLogWindow::applyColours()
{
    eLogUserWindow::applyColours();
    m_container->Refresh();
    // A read-out added to the bar must be added to this list as well, or it keeps its former
    // colours when the theme changes.
    for (wxControl* label : {m_zoomLabel, m_cursorLabels[0], m_cursorLabels[1]})
        applyThemeColours(label, eThemeColour::panel);
}

// The tab is stored by its name, which is how loadSettings finds it again.
void eGraphLogWindow::saveSettings(ePaneSettings& settings)
{
    settings.setDouble("zoom", m_viewport.pxPerTick(), zoomDecimals);
    settings.setString("activeTab", m_container->currentDrawer()->tab().name);
}

void eGraphLogWindow::loadSettings(ePaneSettings& settings)
{
    // A missing zoom counts as 1. One outside the limits, such as 0.0005 or 2000, leaves the
    // viewport's zoom as it is.
    if (const double zoom = settings.getDouble("zoom", 1); zoom >= leastStoredZoom && zoom <= greatestStoredZoom)
        m_viewport.setZoom(zoom);
    // A desktop switch loads the settings again: the cursor stays where the user put it.
    m_container->keepCursorOnNextPaint();
    m_container->selectTabByName(settings.getString("activeTab", {}));
    updateView();
}

void eGraphLogWindow::toggleLogging()
{
    // Holds only when resuming with files loaded. The files and a lap comparison must be gone
    // before the flag turns live.
    if (!theCommManager->liveLog().liveLogging && !theLogStore->files().empty())
    {
        // Clears without the question that onClearLog asks.
        clearLog();
        theLogStore->endLapCompare();
    }
    theCommManager->liveLog().liveLogging = !theCommManager->liveLog().liveLogging;
    if (theCommManager->liveLog().liveLogging)
    {
        // The visible end is brought up to date before the cursor is sent to the end.
        theLogStore->updateVisibleEnd();
        m_viewport.clearSelection();
        m_viewport.setCursorAtEnd();
    }
    else
    {
        // Pausing leaves the cursor at the end that was visible last.
        m_viewport.setCursor(theLogStore->visibleEndTick());
    }
    updateView();
}

// Changes the viewport alone, like onZoomOut and zoomExtents: the tool's handler and onMouseWheel
// call updateView afterwards, and a new caller has to do the same.
void eGraphLogWindow::onZoomIn()
{
    if (m_viewport.pxPerTick() < eGraphViewport::maxZoom)
        m_viewport.zoom(2);
}

void eGraphLogWindow::onZoomOut()
{
    if (m_viewport.pxPerTick() > eGraphViewport::minZoom)
        m_viewport.zoom(0.5);
}

void eGraphLogWindow::zoomExtents()
{
    m_viewport.zoomToRange();
}

// Turns of less than a notch add up: with a delta of 120, three turns of 40 make one zoom step,
// while 80 and then -80 cancel out. The event is not skipped, even when nothing is done, so it
// goes no further.
void eGraphLogWindow::onMouseWheel(wxMouseEvent& event)
{
    if (!theSettings->getSettingValue(eSetting::graphLogAllowMouseWheel) ||
        event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return;
    m_wheelRotation += event.GetWheelRotation();
    if (std::abs(m_wheelRotation) < event.GetWheelDelta())
        return;
    // The sum starts again at 0, so a single turn of 300 is still one step and the rest is
    // dropped.
    if (std::exchange(m_wheelRotation, 0) > 0)
        onZoomIn();
    else
        onZoomOut();
    updateView();
}

// The position comes from the bar itself, so the plot is repainted without updateView, which may
// set the thumb again.
void eGraphLogWindow::onScroll(wxScrollEvent& event)
{
    m_viewport.setScrollPosition(event.GetPosition());
    m_container->Refresh();
}

void eGraphLogWindow::onClearLog()
{
    if (showMessageBox("Do you want to clear the Log?", wxYES_NO | wxICON_QUESTION) == wxYES)
        clearLog();
}

void eGraphLogWindow::clearLog()
{
    // The clear is requested before the title is written, so that updateTitle can see it pending
    // and drop the file names at once.
    theCommManager->clearRealtimeLog();
    updateTitle();
}

void eGraphLogWindow::onExportCSV()
{
    exportWith(eExportCSV{}, "Export raw data to CSV", "CSV files *.csv|*.csv");
}

void eGraphLogWindow::exportWith(const eGraphLogExporter& exporter, const wxString& title, const wxString& filter)
{
    // Empty when the user cancels; nothing is written then.
    const std::optional<wxString> path = thePrompter->askFileToSave({title, filter, {}, exporter.defaultFileName()});
    if (!path)
        return;

    // Lasts until the function returns, and is set only after the file dialog has closed.
    const wxBusyCursor busy;
    // Without a range in the viewport the whole log is exported, from tick 0 to its end; the
    // channels are those of the current tab only.
    const eTickRange range = m_viewport.range().value_or(eTickRange{0, static_cast<double>(theLogStore->endTick())});
    if (!exporter.exportToFile(*path, m_container->currentDrawer()->tab().items(), saturate<int>(range.first),
                               saturate<int>(range.last)))
        showErrorBox(wxString::Format("Failed to write to file '%s'.", *path));
}

eGraphLogWindow* findGraphLog()
{
    if (!theChildrenManager)
        return nullptr;
    eContainerPane* pane = theChildrenManager->findPaneByType(paneType::graphLog);
    // Casting null gives null, so a failed search needs no check of its own here, but callers must
    // check the result.
    return dynamic_cast<eGraphLogWindow*>(pane ? pane : theChildrenManager->findAnyPaneByType(paneType::graphLog));
}

// Points into the pane, so it must not be kept beyond the pane's life.
const eGraphViewport* activeGraphLogViewport()
{
    auto* graphLog =
        theChildrenManager ? dynamic_cast<eGraphLogWindow*>(theChildrenManager->findActivePane()) : nullptr;
    return graphLog ? &graphLog->viewport() : nullptr;
}

void stopGraphLogging()
{
    // The live flag is checked because toggling a paused log would resume it and discard loaded
    // files.
    if (eGraphLogWindow* graphLog = findGraphLog(); graphLog && theCommManager->liveLog().liveLogging)
        graphLog->toggleLogging();
}

void zoomGraphLogToLaps(int lapA, int lapB)
{
    // The longer lap decides, so that both fit: 5100 and 5250 give 5250. With three laps the
    // greatest number taken below is 2, and a span of 0 changes nothing.
    const int span = std::max(theLogStore->getLapDistance(lapA), theLogStore->getLapDistance(lapB));
    eGraphLogWindow* graphLog = findGraphLog();
    if (graphLog && std::max(lapA, lapB) < std::ssize(theLogStore->laps()) && span > 0)
        graphLog->container().zoomToSpanOnNextPaint(span);
}
