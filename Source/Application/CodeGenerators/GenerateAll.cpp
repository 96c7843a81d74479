/*
 * Runs the generators of the firmware's sources, all into one output folder. The export starts
 * from the memory map, which is handed the remaining generators as a callback.
 */
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Common/Paths.h"
#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"

#include <wx/filename.h>

wxString eProjectCodeGenerator::outputFolder()
{
    // The path is read as a folder, so its last part is not mistaken for a file name, and it keeps
    // its closing separator.
    return wxFileName::DirName(generatedSourcePath()).GetPath(wxPATH_GET_VOLUME | wxPATH_GET_SEPARATOR);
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

void exportFirmwareSources()
{
    theMemoryMap->generateUberRegionHeader([] {
        eProjectCodeGenerator().generateAll();
        theLogMap->baseMap.create_logBaseBuffer_cpp_h();
    });
}
