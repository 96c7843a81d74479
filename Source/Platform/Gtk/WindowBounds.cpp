#include "Platform/WindowBounds.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

void limitNativeWindowSize(wxWindow& topLevel, const wxSize& largest)
{
    if (!GTK_IS_WINDOW(topLevel.GetHandle()))
        return;
    // The toolkit keeps the window's own minimum below this: a smaller bound leaves it at its minimum.
    GdkGeometry geometry{};
    geometry.max_width = std::max(largest.x, 1);
    geometry.max_height = std::max(largest.y, 1);
    gtk_window_set_geometry_hints(GTK_WINDOW(topLevel.GetHandle()), nullptr, &geometry, GDK_HINT_MAX_SIZE);
}
