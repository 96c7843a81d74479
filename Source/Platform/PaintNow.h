// Drawing a window's invalidated parts at once, where the toolkit would wait for the next frame of the screen.
#pragma once

class wxWindow;

// Paints what is invalidated in the window now and sends it to the display server, without first waiting for the
// server to have carried out all that was sent before, as the toolkit's Update() does: the drawing is queued behind
// it in any case.
void paintNow(wxWindow& window);
