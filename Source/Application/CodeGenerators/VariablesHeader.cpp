/*
 * Writes variablesStructs.h: the version and checksum lines, the enumerations and structures, then
 * eVariables with one nested struct per scope, and last the table ids. Enumerations and structures
 * come before eVariables because its members may use them as types. A running offset follows the
 * client's layout, so that padding is written exactly where that layout leaves a gap.
 */
#include "Application/CodeGenerators/EnumerationEmitters.h"
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Common/Bytes.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/VariableLayout.h"

namespace
{

constexpr int exportedFileVersion = 903;
constexpr int headerBytes = 4; // projectVersion and combinedCRC16

void writeTableIds(eGeneratedFile& file)
{
    file.write("class eTableID\n{\n\npublic:\n\n   enum\n   {\n");
    const std::deque<eMapTable>& tables = theMemoryMap->tables;
    // A table's id is its position in the map, so reordering the tables renumbers them. Three
    // tables get 0, 1 and 2, and META_COUNT is 3.
    for (size_t i = 0; i < tables.size(); ++i)
    {
        const eMapTable& table = tables[i];
        // Padding before the replacement is harmless to the columns, as one character replaces
        // one.
        wxString name = padRight(table.id, 20);
        name.Replace("/", "_");
        file.write(wxString::Format("        %s=%3i,\t\t\t\t\t    // default:%6d,  min:%6d,  max:%6d,  divider:%s\n",
                                    name, int(i), int(table.defaultRaw), int(table.min), int(table.max),
                                    fixedPointText(float(table.getDivider()))));
    }
    file.write(wxString::Format("        %s=%3i\n", padRight("META_COUNT", 20), int(tables.size())));
    file.write("    };\n};\n\n");
}

} // namespace

void eProjectCodeGenerator::create_variablesStructs_h(const wxString& folder) const
{
    eGeneratedFile file(folder, "variablesStructs.h");
    if (!file.isOpen())
        return;
    const eMemoryMap& map = *theMemoryMap;
    file.write("#ifndef __variablesStructs_h__\n#define __variablesStructs_h__\n#pragma once\n\n");
    file.write(wxString::Format("#define EXPORTED_FILE_VERSION  %d\n", exportedFileVersion));
    file.write(wxString::Format("#define EXPORTED_PROJECT_CRC16 0x%04X\n", unsigned(map.layoutSignature)));
    file.write(wxString::Format("//#define EXPORTED_LOG_CRC16 0x%04X\n", unsigned(theLogMap->baseMap.namesCrc)));
    file.write(
        wxString::Format("//#define EXPORTED_PROJECT_XOR_LOG_CRC16 0x%04X\n", unsigned(map.getProjectXorLogCrc())));
    file.write("\n");

    writeExportedParamListEnums(file);
    writeStructs(file);

    file.write("struct eVariables\n{\n    uint16_t projectVersion;\n    uint16_t combinedCRC16;\n\n");
    const std::vector<const eMapItem*> variables(map.imageOrder.begin(), map.imageOrder.end());
    size_t offset = headerBytes;
    for (const eMapScope& scope : map.scopes)
    {
        // The range excludes endVariable. An empty scope, or one that reaches past the list, gets
        // no struct and leaves the offset alone.
        if (scope.endVariable <= scope.firstVariable || size_t(scope.endVariable) > variables.size())
            continue;
        const size_t alignment = scopeNeedsWordAlignment(map, scope) ? 4 : 2;
        // Offsets here stay even, so 2 is the only remainder to mend: after a scope that ends at
        // 10, the padding takes bytes 10 and 11 and the struct starts at 12.
        if (alignment == 4 && offset % 4 == 2)
            file.write("    uint16_t : 16;\n\n");
        file.write("    struct\n    {\n");
        const eMapItem& last = *variables[size_t(scope.endVariable - 1)];
        // The last entry may be an array's final element, so its own size is enough to find the
        // end. An end of 21 with alignment 4 gives 24 and three fillers.
        const size_t end = size_t(last.offset + last.getStorageSize());
        const size_t alignedEnd = roundUp(end, alignment);
        writeStructFields(file, variables, size_t(scope.firstVariable), size_t(scope.endVariable),
                          int(alignedEnd - end), "        ");
        file.write(wxString::Format("    } %s;\n\n", scope.name));
        offset = alignedEnd;
    }

    const int remaining = map.variableQuota - map.variableEnd;
    if (remaining < 0)
        showMessageBox(wxString::Format("Variable Buffer overflow: %i", -remaining), wxOK, "Message");
    // With nothing left the line is dropped, since standard C++ has no arrays of length zero.
    if (remaining != 0)
        file.write(wxString::Format("    uint8_t    reserved[%d];\n", remaining));
    file.write("};\n\n\n");
    // Checked when the firmware is compiled, against the size its own compiler arrives at.
    file.write("static_assert(sizeof(eVariables) % 256 == 0, \"WRONG\");\n\n\n\n\n\n");

    writeTableIds(file);
    file.write(wxString::Format("#define eINITIAL_TABLES_SIZE %5i\n", map.initialTablesSize));
    file.write("\n#endif\n");
    file.close();
}
