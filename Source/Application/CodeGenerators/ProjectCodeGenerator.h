// Writes firmware headers and sources from the loaded description, so that the firmware's variable structures, log
// structures and table identifiers match the client's view of them byte for byte. One object serves one run; it
// only reads the memory map and the log map.
#pragma once

#include "Application/CodeGenerators/GeneratedText.h"

#include <wx/string.h>

#include <cstdint>
#include <vector>

class eMapItem;
struct eChannelDef;

class eProjectCodeGenerator
{
public:
    // The five files, in this order, into the folder of generatedSourcePath(): "variablesStructs.h",
    // "tablesAccessors.h", "Log.h", "logStructure.cpp", "logStructure.h". A file that cannot be written is reported
    // and the others are still written.
    void generateAll() const;
    // The folder that generateAll() writes into, ending in a separator; it is not created.
    static wxString outputFolder();

    // "variablesStructs.h": the variable area, the exported enumerations and structures, the table identifiers.
    void create_variablesStructs_h(const wxString& folder) const;
    // "tablesAccessors.h": one inline sampling function per calibration table, scaled to physical units.
    void create_tablesAccessors_h(const wxString& folder) const;
    // "Log.h": the firmware's log cells overlaid with named members, numbered as the client numbers the channels.
    void create_Log_h(const wxString& folder) const;
    // "logStructure.cpp": the scaling and unit row of every log channel id.
    void create_logStructure_cpp(const wxString& folder) const;
    // "logStructure.h": the channel counts, the cell index of every channel, the class boundaries, the enumerations.
    void create_logStructure_h(const wxString& folder) const;

    // The commented-out version and checksum lines that record which description the headers came from.
    void writeExportedDefines(eGeneratedFile& file) const;
    // One structure per struct and channel class that has channels of that class.
    void writeLogStructs(eGeneratedFile& file) const;
    // The member line(s) of one log channel; its accessors go to `lines`.
    void writeLogField(eGeneratedFile& file, eAccessorLines& lines, const eChannelDef& channel, int spaceClass,
                       const wxString& indent) const;

    // Every struct with storage, its members at the client's offsets.
    void writeStructs(eGeneratedFile& file) const;
    // The members of list[first, end), then `fillerBytes` one-byte fillers, then the getters.
    void writeStructFields(eGeneratedFile& file, const std::vector<const eMapItem*>& list, size_t first, size_t end,
                           int fillerBytes, const wxString& indent) const;
};

// Everything that the firmware build takes from the description: the five files above, the log base buffer and
// "UberRegion.h", into one folder.
void exportFirmwareSources();
