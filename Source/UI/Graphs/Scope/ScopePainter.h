#pragma once

#include "UI/Graphs/Scope/ScopeView.h"

#include <wx/gdicmn.h>

class wxDC;
class wxWindow;

// What the user has set on the graph, beside the view.
struct eScopeMarks
{
    double cursor1 = 0; // In milliseconds.
    double cursor2 = 0;
    std::optional<int> mouseX; // While the mouse is over the graph.
    bool periodBars = false;
    bool factors = false;
};

// Below this height the rows no longer shrink, and the graph scrolls. Every row keeps its title clear of its signal.
int leastScopeHeight(const wxWindow& graph);

// `scrolledBy` is the number of pixel rows that are above the window.
void drawScope(wxDC& dc, wxSize clientSize, int scrolledBy, const eScopeTrace& trace, const eScopeView& view,
               const eScopeMarks& marks);
