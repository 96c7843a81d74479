// The program's folders. No path ends in a separator, and none of these functions creates anything.
#pragma once

#include <wx/string.h>

// <documents>/VELLIX, or the named file or folder in it.
wxString userPath(const wxString& name = {});

// The named file among the firmware's generated sources. Their folder is the setting "generatedFolder", or else
// <documents>/VELLIX/Generated.
wxString generatedSourcePath(const wxString& name = {});

// <installation>/Xml/VELLIX, or the named file or folder in it.
wxString xmlDataPath(const wxString& name = {});

// <installation>/Resources, or the named file or folder in it.
wxString resourcePath(const wxString& name = {});
