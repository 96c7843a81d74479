#pragma once

#include <wx/region.h>

class wxDC;

// What a paint handler must draw: the parts of its window that were invalidated, as the window system clips the
// paint to them. The toolkit's own update region is only their bounding box, which two small changes far apart make
// as large as the window. `box` is that region, and is what this gives where the parts cannot be read.
wxRegion paintedRegion(wxDC& dc, const wxRegion& box);
