/*
 * Keeps a decoded trace and a view in step with the capture held by theCommManager, and lets the
 * user load, save, zoom, scroll and analyse that capture. A download or an opened file replaces
 * the capture in the store; fitToCapture then has it decoded, fits the view to it and ends in
 * applyView, which sets the scroll bar and redraws the graph. Handlers of the tool bar may leave
 * that last step to the bar's runner, which calls applyView after each of them. Handlers run by a
 * key get no such call and have to bring the picture up to date themselves.
 */
#include "UI/Graphs/Scope/ScopeWindow.h"

#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/Commands.h"

#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/Communication.h"
#include "Core/SerialNumber.h"
#include "UI/Graphs/Scope/ScopeGraph.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Shell.h"
#include "UI/wx/ErrorWindow.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/MenuItems.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace
{
// One text both registers the command in addCommands and finds it again in OnMoreCommands, so the
// two must go on sharing this constant.
constexpr const char* configureVvtAngles = "Configure VVT angles";
constexpr size_t mostShownProblems = 11;
wxString fileWildcard()
{
    // The file dialog lists the part before the bar and filters by the pattern after it.
    return wxString{"Scope data files (*"} + scopeFileExtension + ")|*" + scopeFileExtension;
}

wxString describeFile(const eScopeData& scope)
{
    const eScopeHeader& header = scope.header();
    // Both versions are stored in tenths: 123 is shown as 12.3.
    const int firmware = loadU16(&header[scopeHeader::firmwareVersion]);
    const int client = loadU16(&header[scopeHeader::clientVersion]);
    wxString text = wxString::Format("%s: FW:%i.%i, CL:%i.%i", wxFileName{scope.path()}.GetFullName(), firmware / 10,
                                     firmware % 10, client / 10, client % 10);
    // A revision of 0 is left out: 12.3 stays as it is, while revision 4 makes it 12.3.4.
    if (const int revision = header[scopeHeader::clientRevision])
        text += wxString::Format(".%i", revision);
    const auto identity = std::span{header}.subspan<scopeHeader::identity, sizeof(eIdentityStamp)>();
    return text + ", " + formatSerialAndRevision(identity);
}
}

wxString eScopeWindow::helpTopic() const
{
    return helpTopicName(eHelpTopic::scope);
}

eScopeWindow::eScopeWindow(wxWindow* parent) : eContainerPane{parent}, m_folder{userPath()}
{
    setIcon("scope");
    wxToolBar* toolBar = makeToolBar();
    // Made before the graph, because applyView tests only m_graph: once that is set, the bar has
    // to exist too.
    m_scrollBar = new wxScrollBar{this, wxID_ANY};
    m_graph = new eScopeGraph{*this};
    setFocusWindow(m_graph);

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(toolBar, wxSizerFlags{}.Expand());
    sizer->Add(m_graph, wxSizerFlags{1}.Expand());
    // The bar keeps its space while hidden, so the graph does not change its height when applyView
    // hides or shows it.
    sizer->Add(m_scrollBar, wxSizerFlags{}.Expand().ReserveSpaceEvenIfHidden());
    addCaptionBar(sizer);
    SetSizer(sizer);

    // Tracking makes the graph follow the thumb during a drag; the other event reports where the
    // bar has come to rest, also after a click on an arrow or the trough.
    for (const auto& type : {wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_CHANGED})
        m_scrollBar->Bind(type, &eScopeWindow::OnScroll, this);
    Bind(wxEVT_CHAR_HOOK, &eScopeWindow::OnCharHook, this);
    // Comes last, as it ends in applyView, which needs both controls. m_decodedGeneration is still
    // empty, so this first call decodes whatever the store holds.
    refreshLiveValues();
}

wxToolBar* eScopeWindow::makeToolBar()
{
    struct eTool
    {
        const char* label = nullptr; // None: a separator.
        const char* iconName = nullptr;
        void (eScopeWindow::*run)() = nullptr;
        wxItemKind kind = wxITEM_NORMAL;
    };
    // Static, because the handlers bound below keep references to these entries long after the
    // method has returned.
    static constexpr eTool tools[] = {
        {"Open scope", "open", &eScopeWindow::OnOpenScope},
        {"Save scope", "save", &eScopeWindow::OnSaveScope},
        {"More commands...", "dots", &eScopeWindow::OnMoreCommands},
        {},
        {"Zoom in", "zoomIn", &eScopeWindow::OnZoomIn},
        {"Zoom out", "zoomOut", &eScopeWindow::OnZoomOut},
        {"Zoom extents", "zoomExtent", &eScopeWindow::OnZoomExtents},
        {"Get scope data", "blueArrowDown", &eScopeWindow::OnGetScopeData},
        {},
        {"Toggle vertical lines", "tableView", &eScopeWindow::OnToggleVerticalLines, wxITEM_CHECK},
        {"Toggle factors", "strell_fn", &eScopeWindow::OnToggleFactors, wxITEM_CHECK},
        {"Toggle lock cycle", "lock", &eScopeWindow::OnToggleLockCycle, wxITEM_CHECK},
    };

    auto* toolBar =
        new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER};
    for (const eTool& tool : tools)
    {
        if (!tool.label)
        {
            toolBar->AddSeparator();
            continue;
        }
        const auto* added =
            toolBar->AddTool(wxID_ANY, tool.label, theIconLibrary->getBundle(tool.iconName), tool.label, tool.kind);
        // Every tool ends in applyView, which is why the zoom and toggle handlers change only
        // their state and redraw nothing.
        const auto run = [this, &tool](wxCommandEvent&) {
            takeFocus();
            (this->*tool.run)();
            applyView();
        };
        toolBar->Bind(wxEVT_TOOL, run, added->GetId());
    }
    appendHelpTool(toolBar);
    toolBar->Realize();
    return toolBar;
}

void eScopeWindow::refreshLiveValues()
{
    // Done before the check below, so the caption follows the path even when the samples are the
    // same.
    updateTitle();
    const eScopeData& scope = theCommManager->scopeData();
    // Decodes once per capture: the exchange stores the new generation and yields the old one, and
    // equal numbers mean that m_trace is still current. This keeps the frequent refreshes cheap.
    if (std::exchange(m_decodedGeneration, scope.generation()) == scope.generation())
        return;
    m_trace = eScopeTrace{scope};
    // A capture without samples empties the trace, but the view keeps its earlier range and cycle.
    if (!scope.samples().empty())
        m_view.setCapture(m_trace);
    applyView();
}

void eScopeWindow::applyColours()
{
    eContainerPane::applyColours();
    // With colours of its own, the bar's thumb would look like its trough.
    m_scrollBar->SetBackgroundColour(wxNullColour);
    m_scrollBar->SetForegroundColour(wxNullColour);
}

void eScopeWindow::updateTitle()
{
    const eScopeData& scope = theCommManager->scopeData();
    setCaption(scope.path().empty() ? wxString{"Scope"} : L"Scope  —  " + describeFile(scope));
}

void eScopeWindow::applyView()
{
    // The graph is sized while it is being made.
    if (!m_graph)
        return;
    // The last position is the highest that the thumb may reach, so the rest of the range is the
    // thumb's length. With a range of 100 and a last position of 60 the thumb is 40 long and the
    // bar runs from 0 to 60.
    const int last = m_view.lastPosition();
    const int thumb = m_view.range() - last;
    m_scrollBar->SetScrollbar(m_view.position(), thumb, m_view.range(), thumb);
    m_scrollBar->Show(last > 0);
    m_graph->Refresh();
}

void eScopeWindow::fitToCapture()
{
    refreshLiveValues();
    // refreshLiveValues returns early when this generation is decoded already, and passes over a
    // capture without samples. Setting the capture here covers both cases, so the fit never works
    // with an outdated range.
    m_view.setCapture(m_trace);
    m_view.fitToCapture();
    applyView();
}

void eScopeWindow::OnGetScopeData()
{
    theChildrenManager->activatePane(this);
    // After a failed download the view stays as the user left it.
    if (eScopeAnalysis::downloadScope(eScopeMode::Single))
        fitToCapture();
    takeFocus();
}

void eScopeWindow::OnZoomExtents()
{
    m_view.zoomExtents(m_graph->marks.cursor1, m_graph->marks.cursor2);
}

void eScopeWindow::OnOpenScope()
{
    const auto path = thePrompter->askFileToOpen({"Open scope data", fileWildcard(), m_folder, {}});
    if (!path)
        return;
    // Remembered before loading, so the next dialog starts in this folder even if the file cannot
    // be read.
    m_folder = wxFileName{*path}.GetPath();
    if (!theCommManager->loadScope(*path))
        return;
    fitToCapture();
    eScopeAnalysis::traceSignalTimes(eScopeSignal::SecondaryTrigger);
}

void eScopeWindow::OnSaveScope()
{
    const wxString name = "scope_" + makeTimestampName() + scopeFileExtension;
    const auto path = thePrompter->askFileToSave({"Save scope data", fileWildcard(), m_folder, name});
    if (!path)
        return;
    m_folder = wxFileName{*path}.GetPath();
    theCommManager->saveScope(*path);
    updateTitle();
}

void eScopeWindow::OnMoreCommands()
{
    wxMenu menu;
    const wxMenuItem* item =
        appendCommandItem(menu, wxID_ANY, theCommands->find(commandPlace::scope, configureVvtAngles));
    // Without an item there is no menu to show. wxWidgets chose the item's id, and a dismissed
    // menu returns an id that matches no item.
    if (item && GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxGetMousePosition())) == item->GetId())
        OnConfigureVvtAngles();
}

// Configures every camshaft from the capture, and shows the outcome.
void eScopeWindow::OnConfigureVvtAngles()
{
    std::vector<wxString> problems;
    wxString summary;
    // Fills both results; the summary is shown only if there are no problems.
    m_analysis.analyseCamshafts(problems, summary, eScopeAnalysis::allCamshafts);
    if (problems.empty())
    {
        if (summary.empty())
            summary = "Provided scope data does not contain any camshaft signals.";
        showMessageBox("Configure VVT angles finished:\n\n" + summary);
        return;
    }

    // Up to 11 problems are shown in full. Of 15, the first 11 remain and "<more>" follows as a
    // twelfth entry.
    if (problems.size() > mostShownProblems)
    {
        problems.resize(mostShownProblems);
        problems.push_back("<more>");
    }
    constexpr const char* lineEnd = "\n\r";
    eErrorWindow window{this, "Configure VVT angles", {540, 380}};
    window.setText(joinStrings(problems, lineEnd) + lineEnd);
    showModalPaused(window);
}

void eScopeWindow::OnToggleVerticalLines()
{
    m_graph->marks.periodBars = !m_graph->marks.periodBars;
}

void eScopeWindow::OnToggleFactors()
{
    m_graph->marks.factors = !m_graph->marks.factors;
}

void eScopeWindow::OnToggleLockCycle()
{
    // Switched before the fit, because the view looks at this flag to decide whether to go to the
    // cycle. Unlocking needs no fit: the view starts at its scroll position again.
    m_view.cycleLock = !m_view.cycleLock;
    if (m_view.cycleLock)
        fitToCapture();
}

void eScopeWindow::OnScroll(wxScrollEvent& event)
{
    // The bar already stands at this position, so only the graph is redrawn and applyView is not
    // needed.
    m_view.scrollTo(event.GetPosition());
    m_graph->Refresh();
}

// Serves both the command list in addCommands and the dispatch in OnCharHook, so a key added here
// is listed and handled alike.
std::span<const eScopeWindow::eScopeKey> eScopeWindow::fixedKeys()
{
    static constexpr eScopeKey keys[] = {
        {{'O'}, "Open capture", &eScopeWindow::OnOpenScope},
        {{'S'}, "Save capture", &eScopeWindow::OnSaveScope},
    };
    return keys;
}

void eScopeWindow::addCommands(eCommandTable& commands)
{
    eScopeGraph::addKeyRows(commands);
    addFixedKeys(commands, commandPlace::scope, fixedKeys());
    commands.add({.label = configureVvtAngles, .place = commandPlace::scope});
}

// The key of getting data, as the user has bound it, is taken wherever the focus is, and not by the graph alone.
void eScopeWindow::OnCharHook(wxKeyEvent& event)
{
    // The hook sees a key before the focused control does. Skipping passes on whatever is not
    // handled here; without it no other key would reach the graph.
    if (theKeyBindings->matches(theKeyBindings->find(eScopeGraph::getDataKeyId), event))
        OnGetScopeData();
    else if (!runFixedKey(fixedKeys(), event, *this))
        event.Skip();
}

void openScopeFile(const wxString& path)
{
    // Loads first, so a file that fails opens no pane. The pane may have decoded the capture while
    // being shown, but only fitToCapture fits the view to it.
    if (!theCommManager->loadScope(path))
        return;
    if (auto* pane = dynamic_cast<eScopeWindow*>(theShell->showPane(paneType::scope)))
        pane->fitToCapture();
}
