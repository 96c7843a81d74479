#pragma once

#include "UI/Graphs/Scope/ScopeView.h"

#include <wx/gdicmn.h>

class wxDC;

// What the user has set on the graph, beside the view.
struct eScopeMarks
{
    double cursor1 = 0; // In milliseconds.
    double cursor2 = 0;
    std::optional<int> mouseX; // While the mouse is over the graph.
    bool periodBars = false;
    bool factors = false;
};

// Below this height the rows no longer shrink, and the graph scrolls.
constexpr int leastScopeHeight = 300;

// `scrolledBy` is the number of pixel rows that are above the window.
void drawScope(wxDC& dc, wxSize clientSize, int scrolledBy, const eScopeTrace& trace, const eScopeView& view,
               const eScopeMarks& marks);
