// For a window that repaints several times a second.
#pragma once

class wxWindow;

// Gives the window the font, and the text colour, that it inherits as its own. Without them the toolkit asks its style
// for them each time a DC is made for the window, which costs about as much as drawing a few texts.
void ownInheritedFont(wxWindow& window);
void ownInheritedFontAndColour(wxWindow& window);
