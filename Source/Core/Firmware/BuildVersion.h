#pragma once

#include "Common/Single.h"

#include <wx/string.h>

// What kind of build this is, from "buildVersion.xml".
struct eBuildVersion
{
    enum class eKind
    {
        Experimental,
        Beta, // Release candidates too.
        Final,
    };

    // A file that cannot be read makes the build an experimental one, after a warning.
    void load();

    eKind kind = eKind::Experimental;
    wxString typeText;
    wxString versionText;
};

inline eSingle<eBuildVersion> theBuildVersion;
