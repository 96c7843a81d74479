// Where the value, the unit and the caption of a tune display cell stand, and in which fonts, measured so that each
// of them stays inside the cell.
#pragma once

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxDC;
struct eTuneDisplayReading;

// The largest sizes for every cell of that size, before a text is fitted to its cell.
struct eCellFontSizes
{
    int value;
    int label;
};

eCellFontSizes computeCellFontSizes(wxDC& dc, wxSize cell);

struct eCellText
{
    wxString text;
    wxFont font;
    wxRect box; // As measured in that font.
};

struct eCellLayout
{
    eCellText value;
    eCellText unit;
    // The second line is empty when the caption takes one.
    eCellText firstLine;
    eCellText secondLine;
};

// The least width of a cell in which the caption's lines are whole in the smallest legible font, given how wide a text
// is in that font.
int leastCellWidth(const eTuneDisplayReading& reading, const std::function<int(const wxString&)>& widthOf);

// The caption's first line leaves `iconRoom` pixels free on its left. Where a low cell has no room for both, the
// caption takes a smaller font, then rises with the value shrinking above it; only when even that fails does it take
// one line, cut short with an ellipsis where it is too wide.
eCellLayout layOutCell(wxDC& dc, const wxRect& area, const eTuneDisplayReading& reading, eCellFontSizes fontSizes,
                       int iconRoom);
