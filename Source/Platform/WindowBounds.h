// A bound for a top-level window that the desktop's toolkit sizes by itself, such as its file chooser, which opens at
// the size it last had or at one made for its font. Like NativeLook, it needs a display.
#pragma once

class wxSize;
class wxWindow;

// The window asks for no more than that size, without its frame, whatever size it would take by itself, so that no
// window manager can let it run off the screen. It may still be smaller.
void limitNativeWindowSize(wxWindow& topLevel, const wxSize& largest);
