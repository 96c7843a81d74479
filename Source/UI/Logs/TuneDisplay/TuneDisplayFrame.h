#pragma once

#include "UI/Logs/TuneDisplay/TuneDisplayView.h"

#include <wx/minifram.h>
#include <wx/timer.h>

#include <optional>

// The floating tune display: a tool window with a caption of its own, which is moved by dragging its body. Its
// caption says when the values are those at the graph log's cursor.
// eTuneDisplayCore opens and closes it.
class eTuneDisplayFrame : public wxMiniFrame
{
public:
    explicit eTuneDisplayFrame(wxWindow* parent);
    ~eTuneDisplayFrame() override { endDrag(); }

    // Centred when it has no position, or one that is on no screen.
    void place(std::optional<wxPoint> position, wxSize size);

    // Where it is on the screen.
    wxRect placement() const;

    // Leaves the keyboard where it is, and waits for a parent that is not shown yet.
    void showWithParent();

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnParentShown(wxShowEvent& event);
    void drawCaption(wxDC& dc, int width);
    void endDrag();
    void close();

    wxWindow* m_canvas;
    wxTimer m_refreshTimer{this};
    wxPoint m_dragOffset; // From the frame's corner to the mouse.
    wxString m_cursorNote;
    eTuneDisplayView m_view{*m_canvas};
};
