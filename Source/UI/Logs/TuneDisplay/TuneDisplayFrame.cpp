/*
 * Shows the tune display in a floating tool window, painted on one child canvas that also takes
 * the mouse and the keyboard. A timer ticks the view and watches the cursor note, while painting
 * lets the view draw first and then adds the border and the caption. A left press captures the
 * mouse, motion moves the frame while the capture lasts, and endDrag gives it back. Closing goes
 * through theTuneDisplay, which keeps track of the current frame.
 */
#include "UI/Logs/TuneDisplay/TuneDisplayFrame.h"

#include "UI/Logs/TuneDisplay/TuneDisplayCore.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/CursorNote.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/KeyBindings.h"
#include "UI/wx/OwnAttributes.h"
#include "UI/wx/Theme.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>

namespace
{
constexpr int refreshIntervalMs = 170;
constexpr int minimumWidth = 330;
constexpr int minimumHeight = 215;
constexpr int captionMargin = 4;
}

// The view's initializer in the header dereferences m_canvas, so the canvas must stay declared
// before the view. The style has no system caption; drawCaption supplies one.
eTuneDisplayFrame::eTuneDisplayFrame(wxWindow* parent)
    : wxMiniFrame{parent,
                  wxID_ANY,
                  eTuneDisplayCore::title,
                  wxDefaultPosition,
                  wxDefaultSize,
                  wxRESIZE_BORDER | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT},
      // A frame takes no keys by itself.
      m_canvas{new wxWindow{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE}}
{
    SetIcon(theIconLibrary->getIcon(eTuneDisplayCore::iconName));
    SetMinSize({dpiScaleX(minimumWidth), dpiScaleX(minimumHeight)});
    // wxAutoBufferedPaintDC requires this style, which also keeps the background from being erased
    // before each paint.
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    ownInheritedFontAndColour(*m_canvas);

    theTuneDisplay->bindMouse(*m_canvas, false);
    m_canvas->Bind(wxEVT_PAINT, &eTuneDisplayFrame::OnPaint, this);
    m_canvas->Bind(wxEVT_LEFT_DOWN, &eTuneDisplayFrame::OnLeftDown, this);
    m_canvas->Bind(wxEVT_MOTION, &eTuneDisplayFrame::OnMotion, this);
    // wxWidgets demands a handler for this from a window that captures the mouse. It has nothing
    // to do, as OnMotion asks for the capture itself and so stops moving the frame.
    m_canvas->Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
    // Handlers bound later run first, so the drag ends before those of bindMouse see the event,
    // and Skip then passes it on to them.
    for (const auto& type : {wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN})
    {
        m_canvas->Bind(type, [this](wxMouseEvent& event) {
            endDrag();
            event.Skip();
        });
    }

    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { close(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The floating window is no child of the main frame, which would toggle it with the same key.
        if (theKeyBindings->matches(theKeyBindings->find(eTuneDisplayCore::keyId), event))
            close();
    });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // While refreshing is off, the values, the blinking and the note all stand still.
        if (!theChildrenManager->isRefreshEnabled())
            return;
        m_view.tick();
        if (wxString note = cursorNoteText(); note != m_cursorNote)
        {
            m_cursorNote = std::move(note);
            m_canvas->RefreshRect({0, 0, m_canvas->GetClientSize().x, eContainerPane::captionHeight()});
        }
    });
    // The caption shows whether the frame is active.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        m_canvas->Refresh();
        event.Skip();
    });
    m_refreshTimer.Start(refreshIntervalMs);
}

void eTuneDisplayFrame::place(std::optional<wxPoint> position, wxSize size)
{
    // The minimum is applied last and so wins where the work area is smaller.
    size.DecTo(getWorkAreaLimit());
    size.IncTo(GetMinSize());
    SetSize(size);

    // Either the corner or the middle has to be on a display. A frame of 450 by 400 at -100, 50 on
    // a single screen keeps its place, since its middle at 125, 250 is visible.
    const auto isOnScreen = [&](wxPoint corner) {
        return wxDisplay::GetFromPoint(corner) != wxNOT_FOUND ||
               wxDisplay::GetFromPoint(corner + size / 2) != wxNOT_FOUND;
    };
    if (position && isOnScreen(*position))
        Move(*position);
    else
        CentreOnParent();
}

// Asks the window system: the toolkit's own record can be left at the corner where the frame was born.
wxRect eTuneDisplayFrame::placement() const
{
    if (!IsShownOnScreen())
        return GetRect();
    // Takes the border as equally wide on both sides: an outer width of 466 around a client width
    // of 450 gives 8, which leads from the canvas's corner back to the frame's.
    const wxSize border = (GetSize() - GetClientSize()) / 2;
    return {m_canvas->ClientToScreen(wxPoint{}) - border, GetSize()};
}

void eTuneDisplayFrame::showWithParent()
{
    if (GetParent()->IsShown())
        ShowWithoutActivating();
    else
        GetParent()->Bind(wxEVT_SHOW, &eTuneDisplayFrame::OnParentShown, this);
}

void eTuneDisplayFrame::OnParentShown(wxShowEvent& event)
{
    event.Skip();
    // The event also comes when the parent is hidden, and by the time it is shown the display may
    // have let go of this frame.
    if (event.IsShown() && theTuneDisplay->floatingFrame() == this)
        ShowWithoutActivating();
}

void eTuneDisplayFrame::close()
{
    endDrag();
    // Does nothing once the display no longer holds this frame, so a late call cannot close
    // another one.
    if (theTuneDisplay->floatingFrame() == this)
        theTuneDisplay->closeFloatingFrame();
}

void eTuneDisplayFrame::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{m_canvas};
    const wxSize size = m_canvas->GetClientSize();
    m_view.paint(dc);

    dc.SetPen(wxColour{drawnColour(eDrawnColour::tuneLine)});
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle({}, size);
    drawCaption(dc, size.x);
}

void eTuneDisplayFrame::drawCaption(wxDC& dc, int width)
{
    const wxRect strip{0, 0, width, eContainerPane::captionHeight()};
    const eCaptionColours colours = captionColours(IsActive());
    dc.SetPen(colours.background);
    dc.SetBrush(colours.background);
    dc.DrawRectangle(strip);

    dc.SetFont(GetFont());
    wxRect room = strip.Deflate(captionMargin, 0);
    // The note is drawn first, and the title gets the width it leaves.
    room.width -= drawCursorNote(dc, m_cursorNote, room);
    dc.SetTextForeground(colours.text);
    dc.DrawLabel(GetTitle(), theIconLibrary->getBitmap(eTuneDisplayCore::iconName), room,
                 wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
}

void eTuneDisplayFrame::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    // Pressed at 520, 310 on a frame at 500, 300, the offset is 20, 10; with the mouse at 620, 360
    // OnMotion moves the frame to 600, 350.
    m_dragOffset = m_canvas->ClientToScreen(event.GetPosition()) - placement().GetPosition();
    if (!m_canvas->HasCapture())
        m_canvas->CaptureMouse();
}

// By the mouse's place on the screen: the event's is relative to a frame that is moving.
void eTuneDisplayFrame::OnMotion(wxMouseEvent& event)
{
    if (m_canvas->HasCapture() && event.LeftIsDown())
        Move(wxGetMousePosition() - m_dragOffset);
}

void eTuneDisplayFrame::endDrag()
{
    // Several paths lead here, the destructor among them, and releasing a mouse that is not
    // captured is an error in wxWidgets.
    if (m_canvas->HasCapture())
        m_canvas->ReleaseMouse();
}
