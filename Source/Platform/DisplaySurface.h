#pragma once

class wxDC;

// Whether the DC draws into a picture held by the display server, as a window's paint DC does on X11. There a
// rectangle's outline stroked on whole pixels comes out as whole pixels, corners and all; drawn in memory, its
// corners are rounded.
bool drawsOnDisplayServer(wxDC& dc);
