#pragma once

#include "Common/SharedLibrary.h"

// An adapter's driver library, loaded from the installation. One that is missing is no error to tell the user of.
class eDriverLibrary : public eSharedLibrary
{
public:
    explicit eDriverLibrary(const wxString& name);
};
