#pragma once

#include "UI/Graphs/Scope/ScopePainter.h"

#include <wx/scrolwin.h>

class eCommandTable;
class eScopeWindow;

// The drawing surface of a scope pane. It sets the cursors, and passes other input on to the pane.
class eScopeGraph : public wxScrolledWindow
{
public:
    explicit eScopeGraph(eScopeWindow& pane);

    // The rows of the keys that the user may change, which the graph runs.
    static void addKeyRows(eCommandTable& commands);
    static constexpr const char* getDataKeyId = "eKEY_SCOPE_GET_DATA";

    eScopeMarks marks;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnMouseWheel(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);

    eScopeWindow& m_pane;
    bool m_selecting = false;
    int m_panX = 0;
    int m_wheelRotation = 0; // Of less than a notch.
};
