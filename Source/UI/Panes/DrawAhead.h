// What a hidden window's first paint needs, made before it comes up: the text libraries make each font, and each
// text's layout, the first time it is drawn, which costs the first paint of a desktop tens of milliseconds.
#pragma once

#include <vector>

class eContainerPane;
class wxWindow;

// Measures and draws a few characters in the font of each window of `hidden`, and in its bold, and has each shown pane
// among `panes` draw itself, all into pictures of the kind that `shown`, a window on the screen, paints into.
void drawAhead(wxWindow& hidden, wxWindow& shown, const std::vector<eContainerPane*>& panes);
