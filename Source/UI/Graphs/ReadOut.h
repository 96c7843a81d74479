// A read-out of the graph log's tool bar, whose text changes at each refresh while the log runs.
#pragma once

#include "Platform/NativePixels.h"

#include <wx/generic/stattextg.h>

// Looks as the toolkit's generic static text does, to the pixel, but draws the number of its text from the pictures of
// its characters and keeps the shaping of the rest: the static text lays each new text out twice for a paint.
class eReadOut : public wxGenericStaticText
{
public:
    eReadOut(wxWindow* parent, const wxSize& size);

private:
    void onPaint(wxPaintEvent& event);

    bool m_onItsOwn = false; // Asked for once it paints, when it is shown.
    eThemeBackground m_background;
};
