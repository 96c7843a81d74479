// While the graph log is paused, or shows a log file, the panes that show the values at its cursor say so in their
// captions, with the cursor's time: a tuner must not take the past for the engine's present.
#pragma once

#include <wx/string.h>

class wxDC;
class wxRect;

// "At cursor 0:34.312", or empty while the panes show the newest values.
wxString cursorNoteText();

// Draws the note as a badge at the right of `room`; returns the width that it took, 0 for an empty note.
int drawCursorNote(wxDC& dc, const wxString& note, const wxRect& room);
