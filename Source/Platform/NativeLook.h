// What the desktop's own widgets need to match our theme. Unlike the rest of this folder, it needs a display.
#pragma once

class wxColour;
class wxString;
class wxWindow;

// Has the toolkit read "gtk-3.0/settings.ini" in that folder as a default of the desktop's, below the user's own
// settings, so that it loads its theme in the variant named there at once. Due before the toolkit starts; the
// environment of the programs that we start is put back by useDarkNativeTheme.
void addNativeDefaultsFolder(const wxString& folder);

// Asks for the dark variant of the desktop's theme, for every window of the process.
void useDarkNativeTheme(bool dark);

// Gives every scrolled window of the process scroll bars that take room beside what they scroll and show whenever
// there is more to see, rather than ones that lie over it and show only while the mouse moves.
void useLastingScrollBars();

// Gives the menu bar and every tool bar that background, and makes the tool bars as slim as a dense window needs.
void styleNativeBars(const wxColour& background);

// Returns when the window system has taken all requests so far and its events are in our queue.
void syncWithWindowSystem();

bool nativeMenuBarHasKeyboard(const wxWindow& menuBar);
void setNativeMenuBarKeyboard(wxWindow& menuBar, bool take);

// Whether any child of the top-level window would get the keys. The toolkit's own answer can be a wish: it names a
// window that was told to take the focus and could not.
bool hasNativeFocusChild(const wxWindow& topLevel);
