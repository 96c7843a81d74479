// The in-memory pages and pictures of the help views. The help pane and the help editor's preview both publish the
// page that they show as "memory:about.htm", where the help images are found by their bare file names.
#pragma once

#include <wx/string.h>

inline constexpr const char* helpPageAddress = "memory:about.htm";

// Replaces the published page.
void publishHelpPage(const wxString& html);

// Every *.png directly in <contentFolder>/Images, once a run. A picture that does not decode is left out.
void registerHelpImages(const wxString& contentFolder);
