#include "CAN/DriverLibrary.h"

#include "Common/Files.h"
#include "Platform/Folders.h"

eDriverLibrary::eDriverLibrary(const wxString& name)
    : eSharedLibrary{joinPath(getLibraryFolder(), wxDynamicLibrary::CanonicalizeName(name)),
                     wxDL_NOW | wxDL_VERBATIM | wxDL_QUIET}
{
}
