/*
 * Shows a capture in a window that scrolls vertically, and turns the mouse, the wheel and the keys
 * into changes of the pane's view. The trace and the view come from the pane; the window itself
 * keeps the two cursors, the pointer's position and the state of a drag. The input and size
 * handlers change these first and then call the pane's applyView, while painting only reads them.
 * One key table serves the command list, the key actions and the dispatch of key presses.
 */
#include "UI/Graphs/Scope/ScopeGraph.h"

#include "Common/ClientSettings.h"
#include "UI/Graphs/Scope/ScopeWindow.h"
#include "UI/Panes/Commands.h"
#include "UI/wx/KeyBindings.h"

#include <wx/dcbuffer.h>

namespace
{
constexpr int scrollStepPixels = 10;
constexpr int largeStepMs = 10;

using eScopeKey = eKeyRow<void (*)(eScopeWindow& pane)>;

// The actions capture nothing, which lets them be plain function pointers in a constant table.
// Those that work on the view directly leave applying it to OnKeyDown.
constexpr eScopeKey scopeKeys[] = {
    {135, eScopeGraph::getDataKeyId, "Get data", {.key = WXK_SPACE}, [](eScopeWindow& pane) { pane.OnGetScopeData(); }},
    {136, "eKEY_SCOPE_ZOOM_IN", "Zoom in", {.key = WXK_UP}, [](eScopeWindow& pane) { pane.OnZoomIn(); }},
    {137, "eKEY_SCOPE_ZOOM_OUT", "Zoom out", {.key = WXK_DOWN}, [](eScopeWindow& pane) { pane.OnZoomOut(); }},
    {138, "eKEY_SCOPE_ZOOM_EXTENTS", "Zoom extents", {.key = 'Z'}, [](eScopeWindow& pane) { pane.OnZoomExtents(); }},
    {139, "eKEY_SCOPE_FIT_ALL", "Fit all", {.key = 'X'}, [](eScopeWindow& pane) { pane.view().fitAll(); }},
    {140, "eKEY_SCOPE_MOVE_RIGHT", "Move right", {.key = WXK_RIGHT}, [](eScopeWindow& pane) { pane.view().moveBy(1); }},
    {141, "eKEY_SCOPE_MOVE_LEFT", "Move left", {.key = WXK_LEFT}, [](eScopeWindow& pane) { pane.view().moveBy(-1); }},
    {142,
     "eKEY_SCOPE_MOVE_RIGHT_BIG",
     "Move right large step",
     {.key = WXK_RIGHT, .ctrl = true},
     [](eScopeWindow& pane) { pane.view().moveBy(largeStepMs); }},
    {143,
     "eKEY_SCOPE_MOVE_LEFT_BIG",
     "Move left large step",
     {.key = WXK_LEFT, .ctrl = true},
     [](eScopeWindow& pane) { pane.view().moveBy(-largeStepMs); }},
    {144,
     "eKEY_SCOPE_SET_AT_START",
     "Set cursor at start",
     {.key = WXK_HOME},
     [](eScopeWindow& pane) { pane.view().scrollTo(0); }},
    {145,
     "eKEY_SCOPE_SET_AT_END",
     "Set cursor at end",
     {.key = WXK_END},
     [](eScopeWindow& pane) { pane.view().scrollTo(pane.view().range()); }},
};
}

// The leading :: reaches the free function; without it the name would find this member, which
// takes no rows.
void eScopeGraph::addKeyRows(eCommandTable& commands)
{
    ::addKeyRows(commands, commandPlace::scope, scopeKeys);
}

eScopeGraph::eScopeGraph(eScopeWindow& pane) : m_pane{pane}
{
    // The program gave the keys their actions at its start, before it read the user's; a pane of a test has them with
    // their defaults.
    addKeyActions(commandPlace::scope, scopeKeys);
    // wxAutoBufferedPaintDC requires this style, under which the system does not erase the
    // background before a paint.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // wxWANTS_CHARS keeps the arrow keys from being taken for moving between controls.
    Create(&pane, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxWANTS_CHARS | wxBORDER_NONE);
    // A width of 1 leaves nothing to scroll sideways; time is moved through the view instead.
    SetVirtualSize(1, leastScopeHeight(*this));
    SetScrollRate(0, scrollStepPixels);
    // The read-outs stay in place while the rows scroll.
    EnableScrolling(false, false);
    // The toolkit would scroll on the arrow keys, Home and End, which have other actions in the
    // table.
    DisableKeyboardScrolling();

    Bind(wxEVT_PAINT, &eScopeGraph::OnPaint, this);
    Bind(wxEVT_SIZE, &eScopeGraph::OnSize, this);
    Bind(wxEVT_KEY_DOWN, &eScopeGraph::OnKeyDown, this);
    Bind(wxEVT_MOUSEWHEEL, &eScopeGraph::OnMouseWheel, this);
    for (const auto& type : {wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK,
                             wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN})
        Bind(type, &eScopeGraph::OnMouse, this);
}

void eScopeGraph::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    dc.SetFont(GetFont());
    // The window's contents are not shifted by the toolkit, so the drawing gets the scrolled
    // distance in pixels: 30 after three steps of 10.
    drawScope(dc, GetClientSize(), CalcUnscrolledPosition({0, 0}).y, m_pane.trace(), m_pane.view(), marks);
}

void eScopeGraph::OnSize(wxSizeEvent& event)
{
    // Set first, so that applyView works with the new width.
    m_pane.view().setWidth(GetClientSize().x);
    m_pane.applyView();
    event.Skip();
}

void eScopeGraph::OnMouse(wxMouseEvent& event)
{
    eScopeView& view = m_pane.view();
    const int x = event.GetX();
    const bool pressed = event.ButtonDown() || event.ButtonDClick();
    // Without a position once the pointer has left the window.
    marks.mouseX = event.Leaving() ? std::nullopt : std::optional{x};
    if (pressed)
        SetFocus();

    // The second press of a double click arrives as LeftDClick instead of LeftDown, so both start
    // a selection. The press also sets cursor2 below, which puts both cursors at the same time
    // until the pointer moves.
    if (event.LeftDown() || event.LeftDClick())
    {
        marks.cursor1 = view.timeAt(x);
        m_selecting = true;
    }
    // The release counts too: the last motions of a quick drag are not always reported.
    if (m_selecting && (event.LeftIsDown() || event.LeftUp()))
        marks.cursor2 = view.timeAt(x);
    // Cleared only after cursor2 has taken the release. It also ends a drag whose release went
    // unreported, at the next event without the button.
    m_selecting &= event.LeftIsDown();

    if (event.MiddleDClick())
        m_pane.OnZoomExtents();
    // m_panX advances by what pan returns, not by the whole distance: if the pointer is 12 away
    // and pan returns 10, the other 2 count at the next motion.
    if (pressed)
        m_panX = x;
    else if (event.Dragging() && event.MiddleIsDown())
        m_panX += view.pan(x - m_panX);

    m_pane.applyView();
    event.Skip();
}

void eScopeGraph::OnMouseWheel(wxMouseEvent& event)
{
    // No way out of this handler skips the event, so the wheel does not scroll the rows either.
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL ||
        !theSettings->getSettingValue(eSetting::graphLogAllowMouseWheel))
        return;
    // Fine wheels report parts of a notch, which add up: with a delta of 120, two turns of 80 give
    // one notch and leave 40. The rest keeps its sign, so turning back works the same way.
    const auto [notches, rest] = std::div(m_wheelRotation + event.GetWheelRotation(), event.GetWheelDelta());
    m_wheelRotation = rest;
    if (notches == 0)
        return;
    m_pane.view().zoomBy(notches);
    m_pane.applyView();
}

void eScopeGraph::OnKeyDown(wxKeyEvent& event)
{
    // A key that no row takes is passed on; one that ran an action ends here.
    if (!runKeyRow(scopeKeys, eKeyContext::scope, event, m_pane))
        return event.Skip();
    m_pane.applyView();
}
