// Writes firmware headers and sources from the loaded description, so that the firmware's variable structures, log
// structures and table identifiers match the client's view of them byte for byte. One object serves one run; it
// only reads the memory map and the log map.
#pragma once

#include <wx/string.h>

class eProjectCodeGenerator
{
public:
    // "tablesAccessors.h": one inline sampling function per calibration table, scaled to physical units.
    void create_tablesAccessors_h(const wxString& folder) const;
    // "logStructure.cpp": the scaling and unit row of every log channel id.
    void create_logStructure_cpp(const wxString& folder) const;
};
