/*
 * Builds the program's paths from the platform's base folders, the product name and one setting.
 * The setting is read anew at each call, so a change takes effect at once, and the settings store
 * must exist by then.
 */
#include "Common/Paths.h"

#include "Common/Files.h"
#include "Common/Product.h"
#include "Common/SettingsStore.h"
#include "Platform/Folders.h"

namespace
{
wxString inFolder(const wxString& folder, const wxString& name)
{
    // Joining an empty name could leave a separator at the end.
    return name.empty() ? folder : joinPath(folder, name);
}
}

wxString userPath(const wxString& name)
{
    return inFolder(joinPath(getDocumentsFolder(), theProductName), name);
}

wxString generatedSourcePath(const wxString& name)
{
    return inFolder(theSettingsStore->read("generatedFolder", userPath("Generated")), name);
}

wxString xmlDataPath(const wxString& name)
{
    return inFolder(joinPath(getDataFolder(), "Xml", theProductName), name);
}

wxString resourcePath(const wxString& name)
{
    return inFolder(joinPath(getDataFolder(), "Resources"), name);
}
