#include "UI/Help/HelpManual.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Trace.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/wx/IconLibrary.h"

#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpdata.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlfilt.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace
{
constexpr int defaultWidth = 1000;
constexpr int defaultHeight = 720;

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

std::unique_ptr<eHelpManual>& manualSlot()
{
    static std::unique_ptr<eHelpManual> manual;
    return manual;
}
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
    // A frame of ours, sized before the viewer is built in it: GTK complains of a viewer laid out at no size. The
    // viewer has no navigation panel, whose lists upset GTK's scroll bars; every page leads to the contents, "Welcome".
    // Closing the frame only hides it, so that the controller's viewer lives until the end.
    m_frame = new wxFrame{nullptr, wxID_ANY, "VELLIX manual", wxDefaultPosition, wxSize{defaultWidth, defaultHeight}};
    m_frame->Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        if (event.CanVeto())
            m_frame->Hide();
        else
            event.Skip();
    });
    m_controller = std::make_unique<wxHtmlHelpController>(wxHF_EMBEDDED | wxHF_TOOLBAR | wxHF_FLAT_TOOLBAR);
    auto* window = new wxHtmlHelpWindow{m_frame,
                                        wxID_ANY,
                                        wxDefaultPosition,
                                        m_frame->GetClientSize(),
                                        wxTAB_TRAVERSAL | wxNO_BORDER,
                                        wxHF_TOOLBAR | wxHF_FLAT_TOOLBAR,
                                        m_controller->GetHelpData()};
    m_controller->SetHelpWindow(window);
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(window, 1, wxEXPAND);
    m_frame->SetSizer(sizer);
    m_frame->Layout();
    const wxLogNull quiet;
    if (!m_controller->AddBook(wxFileName{helpBookPath()}))
        debugTrace("WARNING: the manual %s cannot be read.\n", helpBookPath());
}

bool eHelpManual::showTopic(const wxString& topic)
{
    initialise();
    m_topic = normaliseHelpTopic(topic);
    const bool found = m_controller->Display(m_topic);
    if (!found)
    {
        debugTrace("WARNING: the manual has no topic '%s'.\n", m_topic);
        m_controller->DisplayContents();
    }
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

bool eHelpManual::displaySection(const wxString& section)
{
    initialise();
    return m_controller->DisplaySection(section);
}

bool eHelpManual::keywordSearch(const wxString& keyword)
{
    initialise();
    return m_controller->KeywordSearch(keyword, wxHELP_SEARCH_INDEX);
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

bool showHelpTopic(wxWindow* /*parent*/, const wxString& topic)
{
    return theHelpManual().showTopic(topic);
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
