/*
 * Writes tablesAccessors.h, with one inline float function for each table of the memory map. The
 * functions name members of eTableID, which writeTableIds puts into variablesStructs.h, so both
 * places must turn a table's id into the same identifier.
 */
#include "Application/CodeGenerators/GeneratedText.h"
#include "Application/CodeGenerators/ProjectCodeGenerator.h"
#include "Model/Image/MemoryMap.h"

void eProjectCodeGenerator::create_tablesAccessors_h(const wxString& folder) const
{
    eGeneratedFile file(folder, "tablesAccessors.h");
    if (!file.isOpen())
        return;
    file.write("#ifndef __tablesAccessors_h__\n#define __tablesAccessors_h__\n#pragma once\n\n");
    file.write("#include \"QARNO/Tables.h\"\n\n");
    for (const eMapTable& table : theMemoryMap->tables)
    {
        wxString tableName = table.id;
        wxString functionName;
        // A slash cannot stand in an identifier: "fuel/main" becomes sampleTableF_fuel_main() with
        // the id fuel_main, while "spark" becomes sampleTableSparkF() and keeps its id.
        if (tableName.Contains("/"))
        {
            tableName.Replace("/", "_");
            functionName = "sampleTableF_" + tableName + "()";
        }
        else
            functionName = "sampleTable" + capitalizeFirst(tableName) + "F()";
        if (table.getDivider() != 1.0)
            file.write(wxString::Format(
                "inline float  %-36s  { return theTables.getValue(eTableID::%s) * (float)(1.0F / %s); }\n",
                functionName, tableName, floatLiteral(table.getDivider())));
        else
            file.write(wxString::Format("inline float  %-36s  { return theTables.getValue(eTableID::%s); }\n",
                                        functionName, tableName));
    }
    file.write("\n#endif\n");
    file.close();
}
