/*
 * Writes Log.h, the header that lays names over the firmware's arrays of log values. The struct
 * eLog holds two unions, one for the 8-bit cells and one shared by the wider classes, each
 * overlaying raw arrays with a struct of named members. There is one pass per width class, and in
 * it a nested struct for each scope whose log group has channels of that class. Members must
 * follow the channel ids without gaps, since a member's place in the struct is what ties it to its
 * cell.
 */
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"

namespace
{

// The pieces are written as they stand, so each brings its own line end.
void writeLines(eGeneratedFile& file, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        file.write(line);
}

// Between the 8-bit union and the one of the wider classes.
void writeUnionChange(eGeneratedFile& file)
{
    // Closes the struct and union that create_Log_h opened and opens another pair, which the last
    // lines of create_Log_h close. The braces in these three places must be changed together. The
    // arrays of the new union cover the same 2048 bytes: 1024 cells of 16 bits or 512 of 32.
    writeLines(file, {"\t\t}; // struct\n", "\t}; // union\n", "\t\n", "\t\n", "\t\n"});
    file.write("\t//" + wxString('=', 100) + "\n");
    writeLines(file, {"\t\n", "\t\n", "\t\n", "\t// x128, x32, x16\n", "\tunion\n", "\t{\n",
                      "\t\tint16_t  _localVariablesS16[1024U];\n", "\t\tuint16_t _localVariablesU16[1024U];\n",
                      "\t\tint32_t  _localVariablesS32[512U];\n", "\t\tuint32_t _localVariablesU32[512U];\n", "\t\n",
                      "\t\tstruct\n", "\t\t{\n", "\n"});
}

} // namespace

void eProjectCodeGenerator::create_Log_h(const wxString& folder) const
{
    // If it cannot be opened, the constructor has already warned, so there is nothing more to
    // report.
    eGeneratedFile file(folder, "Log.h");
    if (!file.isOpen())
        return;
    writeLines(file, {"#ifndef __Log_h__\n", "#define __Log_h__\n", "#pragma once\n", "\n"});
    writeExportedDefines(file);
    writeLines(file, {"\n", "#include \"QARNO/Generated/logStructure.h\"\n", "\n"});
    // Must come before eLog, whose members are declared with these types.
    writeLogStructs(file);
    // Leaves the union and its struct open for the 8-bit pass. The four named bytes take cells 0
    // to 3, ahead of the members of the scopes.
    writeLines(file, {"struct eLog\n",
                      "{\n",
                      "\n",
                      "\t// x8\n",
                      "\tunion\n",
                      "\t{\n",
                      "\t\tint8_t   _localVariablesS8 [1024];\n",
                      "\t\tuint8_t  _localVariablesU8 [1024];\n",
                      "\n",
                      "\t\tstruct\n",
                      "\t\t{\n",
                      "\n",
                      "\n",
                      "\t\t\t//\n",
                      "\t\t\t// standard\n",
                      "\t\t\t//\n",
                      "\n",
                      "\n",
                      "\t\t\tuint8_t zero;\n",
                      "\t\t\tuint8_t one;\n",
                      "\t\t\tuint8_t undefined;\n",
                      "\t\t\tuint8_t deleted;\n"});

    const eLogMap& log = *theLogMap;
    for (int spaceClass = 0; spaceClass < int(channelClass::count); ++spaceClass)
    {
        const int width = spaceClassFlag(uint8_t(spaceClass));
        // Ids count 16-bit cells in the wider classes: widths 8 and 16 give 1, 32 gives 2 and 128
        // gives 8.
        const int idsPerValue = (width + 15) / 16;
        writeLines(file, {"\n", "\n", "\n", "\t\t\t//\n"});
        file.write(wxString::Format("\t\t\t// x%i pass\n", width));
        writeLines(file, {"\t\t\t//\n", "\n", "\n"});

        for (const eMapScope& scope : theMemoryMap->scopes)
        {
            // A scope with no log group has a negative index and is passed over.
            if (scope.logGroup < 0 || size_t(scope.logGroup) >= log.logGroups.size())
                continue;
            const eLogGroupDef& group = log.logGroups[size_t(scope.logGroup)];
            const uint16_t first = log.toChannelIds(group.start)[spaceClass];
            const uint16_t count = group.totals[spaceClass];
            // An empty struct would still take up a byte in C++ and shift the members behind it.
            if (count == 0)
                continue;
            // One past the last id: first 100 and count 20 end at 120.
            const uint16_t end = uint16_t(first + count);
            writeLines(file, {"\n", "\t\t\tstruct\n", "\t\t\t{\n"});
            eAccessorLines lines;
            for (uint16_t id = first; id < end;)
            {
                const eChannelDef& channel = log.getChannelDef(id);
                // The ids to move on by: a 32-bit array of 4 elements takes 8. The branches for
                // embedded structs replace this value.
                uint16_t step = uint16_t(idsPerValue * std::max(channel.count, 1));
                if (channel.depth == 0)
                    writeLogField(file, lines, channel, spaceClass, "\t\t\t\t");
                else if (const eMapVariable* variable = theMemoryMap->findStructVariableForSlot(scope, spaceClass, id))
                {
                    const eStructDef& structure = *variable->getStruct();
                    // Must give the same name as logStructName in the file that declares these
                    // types, or the header will not compile.
                    const wxString type = wxString::Format("%sLog%i", structure.id, width);
                    const int size = structure.channelTotals[spaceClass];
                    if (variable->count != 0)
                        file.write(wxString::Format("\t\t\t\t%s %s[%i];\n", type, variable->getCMemberName(),
                                                    variable->count));
                    else
                        file.write(wxString::Format("\t\t\t\t%s %s;\n", type, variable->getCMemberName()));
                    // One member stands for all channels of the variable, so the walk jumps over
                    // them: 6 ids in an array of 3 make 18. The total already counts ids and is
                    // not multiplied by idsPerValue.
                    step = uint16_t(size * std::max(variable->count, 1));
                }
                else
                {
                    // With no variable at this id, an unnamed bit-field holds the place of one
                    // value and the walk goes on behind it. The remark in the output shows which
                    // channel was not matched.
                    file.write(wxString::Format("\t\t\t\tuint%i_t : %i; // NOT-FOUND: depth:%i, id:'%s'\n", width,
                                                width, int(channel.depth), channel.id));
                    step = uint16_t(idsPerValue);
                }
                // A description never comes near an empty step; it would not end the walk.
                id = uint16_t(id + std::max<uint16_t>(step, 1));
            }
            lines.flush(file);
            // The width in the member name keeps a scope's structs apart: a scope named engine
            // gives engine8, engine16 and so on.
            file.write(wxString::Format("\t\t\t} %s%i;\n", scope.name, width));
        }
        // The 8-bit pass has to be the first, because everything written after this change lands
        // in the second union.
        if (spaceClass == channelClass::bits8)
            writeUnionChange(file);
    }
    writeLines(file, {"\t\t}; // struct\n", "\t}; // union\n", "\n", "};\n", "\n", "\n", "#endif\n"});
    // Puts the finished header in place; a failure is reported by close() itself.
    file.close();
}
