#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Common/SettingsStore.h"
#include "Platform/Folders.h"

#include <wx/filename.h>

namespace
{
constexpr const char* folderSetting = "codeGeneratorFolder";
}

wxString eProjectCodeGenerator::outputFolder()
{
    // Where the firmware's source tree keeps its generated files, unless the setting names another folder.
    wxFileName standard = wxFileName::DirName(getDocumentsFolder());
    for (const char* part : {"VELLIX", "firmware", "QARNO", "Generated"})
        standard.AppendDir(part);
    const wxString folder = theSettingsStore ? theSettingsStore->read(folderSetting) : wxString{};
    return folder.empty() ? standard.GetPath(wxPATH_GET_SEPARATOR)
                          : wxFileName::DirName(folder).GetPath(wxPATH_GET_SEPARATOR);
}

void eProjectCodeGenerator::generateAll() const
{
    const wxString folder = outputFolder();
    create_variablesStructs_h(folder);
    create_tablesAccessors_h(folder);
    create_Log_h(folder);
    create_logStructure_cpp(folder);
    create_logStructure_h(folder);
}
