#include "UI/Tables/TableTab.h"

#include "Common/Numbers.h"
#include "Platform/Clock.h"
#include "UI/Tables/SurfaceView.h"
#include "UI/Tables/TableGraph2D.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/Theme.h"

#include <wx/dcclient.h>
#include <wx/stattext.h>

namespace
{
constexpr int oneRowGridHeight = 50;
constexpr int minViewSize = 20;
constexpr int frameMilliseconds = 16;    // Of a screen that shows 60 pictures a second.
constexpr double longestGraphWait = 0.1; // In seconds: while the keys go on faster than the screen's frames.

wxWindow* createNoOpenGLNotice(wxWindow* parent)
{
    auto* notice = new wxWindow{parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS};
    new wxStaticText{
        notice, wxID_ANY, "The 3D graph needs OpenGL,\nwhich this display lacks.", {minViewSize, minViewSize}};
    return notice;
}
} // namespace

eTableTab::eTableTab(wxWindow* parent, std::unique_ptr<eTableConfig> config)
    : wxSplitterWindow{parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE},
      m_config{std::move(config)}, m_grid{new eTableGridCtrl{this, m_config.get()}},
      m_graph2D{new eTableGraph2D{this, *m_grid}}, m_hasYAxis{m_config->hasYAxis()}
{
    applyThemeColours(this, eThemeColour::panel);
    SetMinimumPaneSize(minViewSize);
    m_contentChanged = m_grid->contentChanged.subscribe([this] { redrawGraphSoon(); });
    Bind(
        wxEVT_TIMER,
        [this](wxTimerEvent&) {
            m_graphStale = false;
            if (wxWindow* graph = m_hasYAxis ? m_surfaceView : m_graph2D)
                graph->Refresh(false);
        },
        m_graphRedraw.GetId());

    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        placeSash();
        UpdateSize();
    });
    // The toolkit's theme draws the sash at a cost greater than a key press's repaint of the grid, and each repaint
    // of the grid paints the window around it: the sash is drawn where it is to be repainted.
    Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
        if (GetUpdateRegion().Contains(sashArea()) != wxOutRegion)
            return event.Skip();
        const wxPaintDC dc{this};
    });
    Bind(wxEVT_SPLITTER_SASH_POS_CHANGING, [this](wxSplitterEvent& event) {
        if (m_hasYAxis && wxGetMouseState().LeftIsDown())
            m_sashFraction = static_cast<double>(event.GetSashPosition()) / paneLength();
    });
    layoutViews();
}

eTableTab::~eTableTab()
{
    m_graphRedraw.Stop();
    // The views read the configuration, which is gone by the time the base class would destroy them.
    m_contentChanged.reset();
    DestroyChildren();
}

// A surface drawn in software takes longer than a key's change of the grid: the graph is drawn once the changes
// pause for a screen frame, so that keys in quick succession do not wait for it, and at the latest a few frames after
// the first change that it does not show yet.
void eTableTab::redrawGraphSoon()
{
    if (!std::exchange(m_graphStale, true))
        m_graphStaleSince = getPerfCounter();
    const double waited = getElapsedSeconds(m_graphStaleSince);
    const int milliseconds = std::clamp(roundTo((longestGraphWait - waited) * 1000), 1, frameMilliseconds);
    m_graphRedraw.StartOnce(milliseconds);
}

eISurfaceView* eTableTab::graph3D() const
{
    return dynamic_cast<eISurfaceView*>(m_surfaceView);
}

wxWindow* eTableTab::keyboardWindow()
{
    return m_grid->IsShown() ? m_grid : m_surfaceView;
}

// Starting OpenGL takes a moment, which only those who look at the surface should have to wait.
wxWindow* eTableTab::surfaceView()
{
    if (m_surfaceView)
        return m_surfaceView;
    wxWindow* view = surfaceViewMaker() ? surfaceViewMaker()(this, *m_grid) : nullptr;
    m_surfaceView = view ? view : createNoOpenGLNotice(this);
    // With the grid hidden its keys still work, so that the cursor can be moved over the surface.
    m_surfaceView->Bind(wxEVT_KEY_DOWN, &eTableGridCtrl::onKeyDown, m_grid);
    return m_surfaceView;
}

void eTableTab::setSplit(eSplitType type, double sashFraction)
{
    m_splitType = type;
    m_sashFraction = std::clamp(sashFraction, 0.0, 1.0);
    layoutViews();
}

bool eTableTab::followTableShape()
{
    if (std::exchange(m_hasYAxis, m_config->hasYAxis()) == m_config->hasYAxis())
        return false;
    layoutViews();
    return true;
}

void eTableTab::layoutViews()
{
    const eLayoutRequest usual;
    m_grid->setLayoutSlack(m_hasYAxis ? usual.columnSlack : 0, m_hasYAxis ? usual.rowSlack : 0);
    if (!m_hasYAxis)
        show(m_graph2D, m_grid);
    else if (m_splitType == eSplitType::gridOnly)
        show(m_grid);
    else if (m_splitType == eSplitType::graphOnly)
        show(surfaceView());
    else
        show(m_grid, surfaceView(), m_splitType == eSplitType::vertical ? wxSPLIT_VERTICAL : wxSPLIT_HORIZONTAL);
    m_grid->refreshGrid();
}

void eTableTab::show(wxWindow* first, wxWindow* second, wxSplitMode mode)
{
    for (wxWindow* view : GetChildren())
        view->Show(view == first || view == second);
    Initialize(first);
    if (second && mode == wxSPLIT_VERTICAL)
        SplitVertically(first, second);
    else if (second)
        SplitHorizontally(first, second);
    placeSash();
    UpdateSize();
}

wxRect eTableTab::sashArea() const
{
    if (!IsSplit())
        return {};
    const wxSize size = GetClientSize();
    const wxRect sash = GetSplitMode() == wxSPLIT_VERTICAL ? wxRect{GetSashPosition(), 0, GetSashSize(), size.y}
                                                           : wxRect{0, GetSashPosition(), size.x, GetSashSize()};
    return wxRect{sash}.Inflate(GetBorderSize() + 1);
}

int eTableTab::paneLength() const
{
    const wxSize pane = GetParent()->GetClientSize();
    return std::max(m_splitType == eSplitType::vertical ? pane.x : pane.y, 1);
}

int eTableTab::sashPosition() const
{
    return roundTo(m_sashFraction * paneLength());
}

void eTableTab::placeSash()
{
    if (IsSplit())
        SetSashPosition(
            std::max(m_hasYAxis ? sashPosition() : GetClientSize().y - dpiScaleX(oneRowGridHeight) - GetSashSize(), 1));
}
