// Readings that change several times a second are drawn from pictures of their characters, made once for each font,
// instead of being laid out anew for each new value: laying a text out costs far more than drawing it.
#pragma once

#include <wx/gdicmn.h>

#include <optional>

class wxDC;
class wxString;

// Draws the text in the DC's font and text colour where DrawText would put it, the same to the pixel, from the kept
// pictures of its characters. False where that cannot be vouched for (a character that is not part of a number, a font
// whose characters are kerned or fall back to another font, a DC that is turned or scaled): the caller draws it then.
bool drawGlyphText(wxDC& dc, const wxString& text, const wxPoint& at);
// The same, drawing nothing outside `clip`, as the DC clipped to it would.
bool drawGlyphText(wxDC& dc, const wxString& text, const wxPoint& at, const wxRect& clip);

// The size of the text as the DC would measure it, from the same pictures: a reading is measured before it is drawn.
// Nothing where drawGlyphText() would not draw it for a reason other than the DC's background.
std::optional<wxSize> glyphTextSize(wxDC& dc, const wxString& text);

// Whether the text is made only of the characters that drawGlyphText() draws from pictures.
bool isGlyphText(const wxString& text);

// How many texts drawGlyphText() has put together from their characters' pictures. A text drawn again in the same
// font is drawn from the mask kept of it, a few hundred texts a font.
unsigned glyphTextsPutTogether();
