// A read-out of the graph log's tool bar, whose text changes at each refresh while the log runs.
#pragma once

#include <wx/generic/stattextg.h>

// Looks as the toolkit's generic static text does, to the pixel, but keeps the shaping of each text it draws and does
// not measure a text before drawing it: the static text lays each new text out twice for a paint.
class eReadOut : public wxGenericStaticText
{
public:
    eReadOut(wxWindow* parent, const wxSize& size);

private:
    void onPaint(wxPaintEvent& event);
};
