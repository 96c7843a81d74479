/*
 * Reads each inherited attribute and sets it back as one that children don't inherit.
 */
#include "UI/wx/OwnAttributes.h"

#include <wx/window.h>

void ownInheritedFont(wxWindow& window)
{
    window.SetOwnFont(window.GetFont());
}

void ownInheritedFontAndColour(wxWindow& window)
{
    ownInheritedFont(window);
    window.SetOwnForegroundColour(window.GetForegroundColour());
}
