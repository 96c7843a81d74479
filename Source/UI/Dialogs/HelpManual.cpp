#include "UI/Dialogs/HelpManual.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Trace.h"
#include "Platform/IndependentWindow.h"
#include "UI/Dialogs/HelpPictures.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <functional>
#include <optional>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/event.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

namespace
{
// Wide enough that a page shows a dialog of 720 pixels at its own size beside the contents.
constexpr int defaultWidth = 1100;
constexpr int defaultHeight = 720;
// Below this the contents tree and the index have no room for their scroll bars.
constexpr int minimumWidth = 480;
constexpr int minimumHeight = 360;
constexpr int contentsWidth = 320;

// The manual is read beside the program and ends with it: when the main frame has gone, the manual, open or hidden,
// does not keep the program running.
class eManualFrame : public wxFrame
{
public:
    using wxFrame::wxFrame;
    bool ShouldPreventAppExit() const override { return false; }
};

// The system's types may name .htm files "application/xhtml+xml", which the HTML views would show as source. The
// manual's pages are UTF-8.
class eHtmlPageFilter : public wxHtmlFilter
{
public:
    bool CanRead(const wxFSFile& file) const override
    {
        const wxString location = file.GetLocation().BeforeFirst('#');
        return location.EndsWith(".htm") || location.EndsWith(".html");
    }

    wxString ReadFile(const wxFSFile& file) const override
    {
        wxInputStream* in = file.GetStream();
        std::string bytes;
        char buffer[4096];
        while (in && in->Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.append(buffer, in->LastRead());
        const wxString text = wxString::FromUTF8(bytes);
        return text.empty() && !bytes.empty() ? wxString{bytes.data(), wxConvISO8859_1, bytes.size()} : text;
    }
};

// The contents tree and the index beside the page; no search, bookmarks or printing.
constexpr int viewerStyle = wxHF_TOOLBAR | wxHF_FLAT_TOOLBAR | wxHF_CONTENTS | wxHF_INDEX;

// GTK sizes a notebook's pages only when it first lays the window out, and until then they keep the toolkit's 20 x 20
// pixels: the contents tree and the index list, filled at that size, show scroll bars that GTK cannot fit and complains
// of. The pages are given the notebook's room beforehand.
void sizeNotebookPages(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren())
        sizeNotebookPages(child);
    auto* book = dynamic_cast<wxBookCtrlBase*>(window);
    if (!book)
        return;
    wxSize room = book->GetClientSize() - book->CalcSizeFromPage(wxSize{0, 0});
    room.IncTo(wxSize{1, 1});
    for (size_t page = 0; page < book->GetPageCount(); ++page)
    {
        book->GetPage(page)->SetSize(room);
        book->GetPage(page)->Layout();
    }
}

// The contents tree shows where the page lies. The viewer does this itself only for pages without an anchor: it looks
// the anchor up twice. The tree holds the contents' items in their order, under a hidden root. A place that the
// contents do not name, a part of a page, selects the page's own item; one of no page of the contents selects nothing,
// so that the tree never points at another chapter than the one shown. Where a chapter opens with the page of its first
// part, both items name the place: the one of the topic asked for is chosen, else the deeper.
void showInContents(wxHtmlHelpWindow& window, const wxHtmlHelpData& book, const wxString& topic)
{
    wxTreeCtrl* tree = window.GetTreeCtrl();
    if (!tree || !tree->GetRootItem().IsOk())
        return;
    std::vector<wxTreeItemId> items;
    const std::function<void(wxTreeItemId)> collect = [&](wxTreeItemId parent) {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(parent, cookie); child.IsOk();
             child = tree->GetNextChild(parent, cookie))
        {
            items.push_back(child);
            collect(child);
        }
    };
    collect(tree->GetRootItem());
    const wxHtmlHelpDataItems& contents = book.GetContentsArray();
    if (items.size() != contents.size())
        return;
    const wxString opened = wxFileName{window.GetHtmlWindow()->GetOpenedPage()}.GetFullName();
    const wxString openedPage = opened.BeforeFirst('#');
    std::optional<size_t> exact, ofThePage;
    for (size_t at = 0; at < contents.size(); ++at)
    {
        const wxString place = wxFileName{contents[at].GetFullPath()}.GetFullName();
        if (place == opened)
        {
            const bool named = contents[at].name == topic;
            if (!exact || named || (contents[*exact].name != topic && contents[at].level > contents[*exact].level))
                exact = at;
            if (named)
                break;
        }
        // The page's deepest item without an anchor: a chapter's own item rather than the part that it opens.
        else if (place == openedPage && (!ofThePage || contents[at].level > contents[*ofThePage].level))
            ofThePage = at;
    }
    // Selecting an item opens its page, which is already open.
    const wxEventBlocker quiet{tree, wxEVT_TREE_SEL_CHANGED};
    if (const std::optional<size_t> at = exact ? exact : ofThePage)
    {
        tree->SelectItem(items[*at]);
        tree->EnsureVisible(items[*at]);
    }
    else
        tree->UnselectAll();
}

struct eHelpTopicRow
{
    eHelpTopic topic;
    const char* name;
};

constexpr eHelpTopicRow helpTopicRows[] = {
    {eHelpTopic::welcome, "Welcome"},
    {eHelpTopic::graphLog, "graphLog"},
    {eHelpTopic::scope, "Scope"},
    {eHelpTopic::dbwTuner, "DBW tuner"},
    {eHelpTopic::apsTuner, "APS tuner"},
    {eHelpTopic::vvtTuner, "VVT tuner"},
    {eHelpTopic::temperatureWizard, "Temperature sensor wizard"},
    {eHelpTopic::pressureWizard, "Pressure sensor wizard"},
    {eHelpTopic::outputTester, "Test outputs"},
    {eHelpTopic::assignedOutputs, "Assigned outputs"},
    {eHelpTopic::assignedInputs, "Assigned inputs"},
    {eHelpTopic::obd2Errors, "OBD2 Error List"},
    {eHelpTopic::canxImport, "Import CANX file"},
    {eHelpTopic::dbcImport, "Import DBC file"},
    {eHelpTopic::unitRule, "Unit mapping rule"},
    {eHelpTopic::unitMap, "Unit mapping file"},
    {eHelpTopic::password, "Password"},
    {eHelpTopic::conversionReport, "Conversion report"},
    {eHelpTopic::deviceSelector, "Device selector"},
    {eHelpTopic::smallDevices, "Small devices"},
    {eHelpTopic::smallDeviceUpgrade, "Small device upgrade"},
    {eHelpTopic::fileServer, "Device file server"},
    {eHelpTopic::receiveFrame, "CANbus Receive Frame (rx)"},
    {eHelpTopic::smallDeviceBitRate, "Small device bit rate"},
    {eHelpTopic::smallDeviceTraces, "Small device traces"},
    {eHelpTopic::customizeKeys, "Customize keys"},
    {eHelpTopic::options, "Options"},
    {eHelpTopic::memoryReport, "Memory report"},
    {eHelpTopic::selectPanel, "Select panel"},
    {eHelpTopic::scatterPlot, "Scatter Plot"},
    {eHelpTopic::channelReport, "Channel report"},
    {eHelpTopic::gauge, "Gauge"},
    {eHelpTopic::textLog, "Text log"},
    {eHelpTopic::loggedChannels, "Logged Channels"},
    {eHelpTopic::tuneDisplay, "Tune display"},
    {eHelpTopic::undoList, "Undo List"},
    {eHelpTopic::variablesInspector, "Variables Inspector"},
};
static_assert(std::size(helpTopicRows) == static_cast<size_t>(eHelpTopic::count));

constexpr bool rowsInOrder()
{
    for (size_t at = 0; at < std::size(helpTopicRows); ++at)
    {
        if (static_cast<size_t>(helpTopicRows[at].topic) != at)
            return false;
    }
    return true;
}
static_assert(rowsInOrder());

std::unique_ptr<eHelpManual>& manualSlot()
{
    static std::unique_ptr<eHelpManual> manual;
    return manual;
}
}

wxString helpTopicName(eHelpTopic topic)
{
    return helpTopicRows[static_cast<size_t>(topic)].name;
}

wxString normaliseHelpTopic(const wxString& topic)
{
    wxString normal = topic;
    normal.Replace("Help", "Welcome");
    for (const char* dropped : {"Edit ", "New ", "Other - ", "Emulator - "})
        normal.Replace(dropped, "");
    return normal;
}

wxString helpBookPath()
{
    return joinPath(resourcePath("Manual"), "manual.hhp");
}

eHelpManual::eHelpManual() = default;

eHelpManual::~eHelpManual()
{
    if (m_frame)
        m_frame->Destroy();
}

void eHelpManual::initialise()
{
    // Its frame may have gone with all other windows; the viewer is then built again.
    if (m_initialised && !m_frame)
    {
        m_controller.reset();
        m_initialised = false;
    }
    if (std::exchange(m_initialised, true))
        return;
    ++m_initialisations;
    static bool filterAdded = false;
    if (!std::exchange(filterAdded, true))
        wxHtmlWindow::AddFilter(new eHtmlPageFilter);
    // A frame of ours, sized before the viewer is built in it, within the screen. Closing the frame only hides it,
    // so that the controller's viewer lives until the end.
    wxSize size{defaultWidth, defaultHeight};
    const wxRect screen = wxDisplay{}.GetClientArea();
    size.DecTo(wxSize{screen.width * 9 / 10, screen.height * 9 / 10});
    m_frame = new eManualFrame{nullptr, wxID_ANY, "VELLIX manual", wxDefaultPosition, size};
    m_frame->SetMinClientSize(wxSize{minimumWidth, minimumHeight});
    setWindowIcon(m_frame);
    // F1 in a modal dialog opens the manual beside it, to be read while the dialog stays open.
    keepUsableBesideModalDialogs(*m_frame);
    m_frame->CentreOnScreen();
    // Escape puts the manual away as its close box does.
    m_frame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
            m_frame->Close();
        else
            event.Skip();
    });
    m_frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            m_frame->Hide();
        else
            event.Skip();
    });
    m_controller = std::make_unique<wxHtmlHelpController>(wxHF_EMBEDDED | viewerStyle);
    auto* window = new wxHtmlHelpWindow{m_frame,
                                        wxID_ANY,
                                        wxDefaultPosition,
                                        m_frame->GetClientSize(),
                                        wxTAB_TRAVERSAL | wxNO_BORDER,
                                        viewerStyle,
                                        m_controller->GetHelpData()};
    m_controller->SetHelpWindow(window);
    fitPicturesToPage(*window->GetHtmlWindow());
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(window, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->Layout();
    // Room for the names of the tables in the contents, but most of it for the page.
    if (wxSplitterWindow* splitter = window->GetSplitterWindow(); splitter && splitter->IsSplit())
        splitter->SetSashPosition(std::min(window->FromDIP(contentsWidth), window->GetClientSize().x * 2 / 5));
    sizeNotebookPages(window);
    const wxLogNull quiet;
    if (!m_controller->AddBook(wxFileName{helpBookPath()}))
        debugTrace("WARNING: the manual %s cannot be read.\n", helpBookPath());
}

bool eHelpManual::showTopic(const wxString& topic, wxWindow* from)
{
    initialise();
    m_topic = normaliseHelpTopic(topic);
    const bool found = m_controller->Display(m_topic);
    if (!found)
    {
        debugTrace("WARNING: the manual has no topic '%s'.\n", m_topic);
        m_controller->DisplayContents();
    }
    if (wxHtmlHelpWindow* window = m_controller->GetHelpWindow())
        showInContents(*window, *m_controller->GetHelpData(), m_topic);
    // A modal dialog without a parent, as the small-device program's window is, is kept in front of the program's
    // other windows: the manual opened from it is kept in front of it. One with a parent leaves the manual free.
    auto* dialog = from ? dynamic_cast<wxDialog*>(wxGetTopLevelParent(from)) : nullptr;
    wxWindow* owner = dialog && dialog->IsModal() && !dialog->GetParent() ? dialog : nullptr;
    if (owner != frontOwner(*m_frame))
        keepInFrontOf(*m_frame, owner);
    m_frame->Show();
    m_frame->Raise();
    return found;
}

bool eHelpManual::showContextId(const wxString& section)
{
    if (!m_initialised || !m_frame)
        return false;
    const bool shown = m_controller->DisplaySection(section);
    m_frame->Hide();
    return shown;
}

eHelpManual& theHelpManual()
{
    std::unique_ptr<eHelpManual>& manual = manualSlot();
    if (!manual)
        manual = std::make_unique<eHelpManual>();
    return *manual;
}

void releaseHelpManual()
{
    manualSlot().reset();
}

bool showHelpTopic(wxWindow* parent, const wxString& topic)
{
    return theHelpManual().showTopic(topic, parent);
}

bool showHelpById(const wxString& section)
{
    return theHelpManual().showContextId(section);
}

void appendHelpTool(wxToolBar* toolBar)
{
    toolBar->AddSeparator();
    toolBar->AddTool(wxID_HELP, "Help", theIconLibrary->getBundle("help"), "Help");
}

void bindDialogHelp(wxWindow* dialog, std::function<wxString()> topic)
{
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog, topic](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers())
            showHelpTopic(dialog, topic());
        else
            event.Skip();
    });
    dialog->Bind(
        wxEVT_TOOL, [dialog, topic](wxCommandEvent&) { showHelpTopic(dialog, topic()); }, wxID_HELP);
}

void bindDialogHelp(wxWindow* dialog, eHelpTopic topic)
{
    bindDialogHelp(dialog, [topic] { return helpTopicName(topic); });
}

bool showHelpOfFocusedPane()
{
    for (wxWindow* window = wxWindow::FindFocus(); window; window = window->GetParent())
    {
        if (const auto* pane = dynamic_cast<const eContainerPane*>(window))
        {
            const wxString topic = pane->helpTopic();
            if (topic.empty())
                return false;
            showHelpTopic(window, topic);
            return true;
        }
    }
    return false;
}
