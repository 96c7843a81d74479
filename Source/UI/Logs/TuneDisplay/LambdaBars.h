#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <optional>
#include <vector>

class wxDC;
class wxRegion;

// What one bar shows: equal bars draw the same pixels, whatever the value behind them.
struct eLambdaBar
{
    double value = 0;
    wxString text;
    std::optional<int> markerX; // The middle of the marker; none for a sensor that gives no reading.

    bool operator==(const eLambdaBar& other) const { return text == other.text && markerX == other.markerX; }
};

// The measured lambda, its target and, on request, the second lambda, as the bars in that area would show them now.
// A value that stands where it stood in `previous` keeps its text, which is not formatted again.
std::vector<eLambdaBar> readLambdaBars(const wxRect& area, bool twoLambdaChannels,
                                       const std::vector<eLambdaBar>& previous = {});

// A text of the bars, where it stands and in the font it is drawn in.
struct eLambdaBarText
{
    wxString text;
    wxRect box;
    wxFont font;
};

// The labels, the values and the scale's numbers of those bars in that area. No two touch: the font shrinks to a
// readable least size, and where the scale's numbers would still touch, only every second, or the ends and the middle,
// or the ends are shown.
std::vector<eLambdaBarText> layOutLambdaBarTexts(wxDC& dc, const wxRect& area, const std::vector<eLambdaBar>& bars);

// Draws those bars as markers on coloured scales, with a grey band from each measured value to the target: what lies in
// the update region, or all of it.
void drawLambdaBars(wxDC& dc, const wxRect& area, const std::vector<eLambdaBar>& bars,
                    const wxRegion* update = nullptr);

// Where the pixels of the bars in that area differ between the two; the labels and the scale's numbers never do.
std::vector<wxRect> changedLambdaBarAreas(const wxRect& area, const std::vector<eLambdaBar>& before,
                                          const std::vector<eLambdaBar>& after);
