// A top-level window that stays usable while a modal dialog runs, such as the manual opened from that dialog's Help
// button. Like NativeLook, it needs a display.
#pragma once

class wxWindow;

// The window takes input even while a modal dialog of this process holds it for itself.
void keepUsableBesideModalDialogs(wxWindow& topLevel);
