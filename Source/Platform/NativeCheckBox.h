// The desktop's own check box as a picture, for lists that draw thousands of them: the toolkit's renderer asks the
// theme for the box again each time, and on GTK loads its icon anew for every one. Needs a display.
#pragma once

#include <wx/bitmap.h>

enum class eNativeCheck
{
    unchecked,
    checked,
    undetermined,
};

// The box as the toolkit's renderer draws it in `size` (in logical pixels, as the renderer measures a box), at the
// scale of the screen that it is shown on, transparent around it. `current` draws it as under the mouse.
wxBitmap nativeCheckBoxPicture(wxSize size, double scale, eNativeCheck state, bool current);
