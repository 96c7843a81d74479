// Texts drawn again and again keep their shaping: laying a text out into glyphs costs more than drawing them.
#pragma once

class wxDC;
class wxPoint;
class wxString;

// Draws the text in the DC's font and text colour where DrawText would put it, looking the same to the pixel, and
// without measuring it for the DC's bounding box. False where the DC or the font does not allow it: the caller draws
// it then.
bool drawShapedText(wxDC& dc, const wxString& text, const wxPoint& at);
