// What the bars and the cells of the tune display share in drawing text.
#pragma once

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

class wxDC;

constexpr int smallestLegibleFontSize = 6;

wxColour tuneDisplayTextColour();
wxFont tuneDisplayFont(int pointSize, bool bold);

// The point size at which a letter fills that room, but no less than `smallest`.
int fontSizeFor(wxDC& dc, wxSize letterRoom, int smallest);

// The extent of the text in the font selected. The display repaints its readings several times a second in the same few
// fonts, and measuring them anew each time would take most of its paint: a reading is measured from the pictures of
// its characters, other extents are remembered.
wxSize measureText(wxDC& dc, const wxString& text);

// Draws the text in the font and colour selected. The display draws only on a transparent background, and straight on
// the graphics context where the DC has one: the DC would measure the text once more, only to grow the box of what it
// drew, which nothing here reads. Readings, which change, are drawn from kept pictures of their characters, and the
// other texts from their kept layouts.
void drawTextAt(wxDC& dc, const wxString& text, wxPoint position);

// Selects the font, made smaller where the text would otherwise be wider than `width`, and measures the text.
wxSize selectFontToFit(wxDC& dc, const wxString& text, int width, int pointSize, bool bold);
