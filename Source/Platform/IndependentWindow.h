// A top-level window that stays usable while a modal dialog runs, such as the manual opened from that dialog's Help
// button. Like NativeLook, it needs a display.
#pragma once

class wxWindow;

// The window takes input, and its close box closes it, even while a modal dialog of this process holds the input for
// itself.
void keepUsableBesideModalDialogs(wxWindow& topLevel);

// The window manager keeps the window in front of `owner`, a top-level window, or of none when it is null.
void keepInFrontOf(wxWindow& topLevel, wxWindow* owner);
// The window that `topLevel` is kept in front of, or null.
wxWindow* frontOwner(const wxWindow& topLevel);
