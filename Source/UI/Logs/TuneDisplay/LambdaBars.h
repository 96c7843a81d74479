#pragma once

#include <wx/gdicmn.h>

class wxDC;

// Draws the measured lambda, its target and, on request, the second lambda as markers on coloured scales, with a grey
// band from each measured value to the target.
void drawLambdaBars(wxDC& dc, const wxRect& area, bool twoLambdaChannels);
