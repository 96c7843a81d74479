#include "Common/Paths.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Platform/Folders.h"

namespace
{
wxString inFolder(const wxString& folder, const wxString& name)
{
    return name.empty() ? folder : joinPath(folder, name);
}
}

wxString userPath(const wxString& name)
{
    return inFolder(joinPath(getDocumentsFolder(), theProductName), name);
}

wxString xmlDataPath(const wxString& name)
{
    return inFolder(joinPath(getDataFolder(), "Xml", theProductName), name);
}

wxString resourcePath(const wxString& name)
{
    return inFolder(joinPath(getDataFolder(), "Resources"), name);
}
