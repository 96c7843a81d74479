// Shortening names that must still be told apart. Rows such as "Misfire detection Cylinder 1" to "... Cylinder 12",
// cut at their end, would all read "Misfire dete..."; here a name keeps its beginning as far as the room allows and,
// after an ellipsis, its end from the word where it differs from the most alike of its neighbours.
#pragma once

#include <wx/string.h>

#include <functional>
#include <span>

class wxDC;

// The name as it is where it fits in `width`, measured by `widthOf`; otherwise its beginning, "…", and the part from
// where it parts from the others. A name that shares no beginning with them is cut at its end. Where that part does not
// fit after a letter of the beginning, it stands alone, cut at its own end; where not even its first word fits, its
// last characters are kept.
wxString shortenDistinctly(const wxString& name, std::span<const wxString> others, int width,
                           const std::function<int(const wxString&)>& widthOf);

// Measured in the DC's font.
wxString shortenDistinctly(const wxString& name, std::span<const wxString> others, int width, const wxDC& dc);
