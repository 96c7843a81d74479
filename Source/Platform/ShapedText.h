// Texts drawn again and again keep their shaping: laying a text out into glyphs costs more than drawing them.
#pragma once

#include <wx/gdicmn.h>

#include <optional>

class wxDC;
class wxString;

// Draws the text in the DC's font and text colour where DrawText would put it, looking the same to the pixel, and
// without measuring it for the DC's bounding box. False where the DC or the font does not allow it: the caller draws
// it then.
bool drawShapedText(wxDC& dc, const wxString& text, const wxPoint& at);

// The size of the text as drawShapedText() lays it out, from the same kept layout: measuring a text before drawing it
// shapes it once. Nothing where drawShapedText() would return false.
std::optional<wxSize> shapedTextSize(wxDC& dc, const wxString& text);
