// The generated firmware sources, compiled by the system's C++ compiler against a small stand-in for the firmware's
// own headers: they must build without warnings, and a program built from them must see every variable, structure,
// log cell and table where the client puts it.
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Common/SettingsStore.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Support/ChildProcess.h"
#include "Support/ModelTest.h"

#include <map>
#include <sstream>

using testing::IsEmpty;

namespace
{

// What the firmware declares for the generated headers to build on.
const char* const firmwareTypes = R"(#pragma once
#include <stddef.h>
#include <stdint.h>
struct uint32a2_t { uint16_t half[2]; };
struct int32a2_t { uint16_t half[2]; };
typedef uint32_t color_t;
struct unknown { uint8_t bytes[16]; };
)";

// The variable is inline because the header may be included by both the probe and
// logStructure.cpp, which are linked into one program.
const char* const tablesHeader = R"(#pragma once
#include "QARNO/Generated/variablesStructs.h"
struct eTables { float getValue(int) const { return 0; } };
inline eTables theTables;
)";

// The class tags and the unsigned bit occupy separate bits from 0x2000 upwards, so adding them to
// a cell number below 0x2000 leaves the number readable.
const char* const logDataHeader = R"(#pragma once
const static uint16_t eCHANNEL_X8_TAG = 0x0000;
const static uint16_t eCHANNEL_X16_TAG = 0x4000;
const static uint16_t eCHANNEL_X32_TAG = 0x8000;
const static uint16_t eCHANNEL_UNSIGNED_BIT = 0x2000;
)";

// Written as stdafx.h. The types come first because the log structure header includes
// variablesStructs.h, whose declarations build on them.
const char* const precompiledHeader = R"(#pragma once
#include "firmwareTypes.h"
#include "QARNO/Generated/logStructure.h"
)";

// The client's channel table runs 1024 ids past the start of the 32-bit class.
const char* const localVariablesHeader = R"(#pragma once
const static uint16_t eMAX_LOCAL_VARIABLES16 = 1024 + LV_END_X128 - eCHANNEL_FIRST_16BIT;
struct eChannelDesc { float factor; uint16_t multiplier; uint16_t divider; int8_t offset; uint8_t quantity; uint8_t unit; };
)";

// The lines "name value" that the program prints, with the value that the client's layout gives.
class eLayoutProbe
{
public:
    // Adds one printf to the program and the value it should print. The name must not contain a
    // space, because the output is read back word by word, and the expression has to compile
    // inside main().
    void expect(const std::string& name, const std::string& expression, long value)
    {
        m_code << "    std::printf(\"%s %ld\\n\", \"" << name << "\", (long)(" << expression << "));\n";
        m_expected[name] = value;
    }

    std::string program() const
    {
        // The firmware types come before the generated headers that use them, and utility is there
        // for the std::declval in the log expectations.
        return "#include \"firmwareTypes.h\"\n#include \"QARNO/Generated/variablesStructs.h\"\n"
               "#include \"QARNO/Generated/tablesAccessors.h\"\n#include \"QARNO/Generated/Log.h\"\n"
               "#include <cstdio>\n#include <utility>\n\nint main()\n{\n" +
               m_code.str() + "}\n";
    }

    const std::map<std::string, long>& expected() const { return m_expected; }

private:
    std::ostringstream m_code;
    // Keyed by name, so a second expect() with the same name replaces the value, just as a later
    // printed line replaces an earlier one when the output is read.
    std::map<std::string, long> m_expected;
};

std::string utf8(const wxString& text)
{
    return text.utf8_string();
}

// Tells whether an item has a C++ member that offsetof can name. Categories and names are
// excluded, as are items of size zero, and an array is represented by its first element because it
// is declared once.
bool hasMember(const eMapItem& item)
{
    return item.storage != eStorageType::category && item.storage != eStorageType::name && item.arrayIndex == 0 &&
           item.getStorageSize() != 0;
}

// A string is declared under its plain id, while other items use the C member name.
std::string memberName(const eMapItem& item)
{
    return utf8(item.isStringType() ? item.id : item.getCMemberName());
}

// Compares the size of eVariables with the quota, so the reserved space at the end counts too, and
// then the offset of the variables in their scopes. The offsets are counted from the start of
// eVariables, not from the scope.
void expectVariables(eLayoutProbe& probe)
{
    probe.expect("sizeof:eVariables", "sizeof(eVariables)", theMemoryMap->variableQuota);
    for (const eMapScope& scope : theMemoryMap->scopes)
        for (int i = scope.firstVariable; i < scope.endVariable; ++i)
            if (const eMapItem& variable = *theMemoryMap->imageOrder[size_t(i)]; hasMember(variable))
            {
                const std::string path = utf8(scope.name) + "." + memberName(variable);
                probe.expect("eVariables." + path, "offsetof(eVariables, " + path + ")", variable.offset);
            }
}

void expectStructs(eLayoutProbe& probe)
{
    for (const std::unique_ptr<eStructDef>& structure : theMemoryMap->structures)
    {
        // Abstract structures are not emitted and those of size zero have no layout to compare, so
        // neither may be named in the program.
        if (structure->size == 0 || structure->abstract)
            continue;
        const std::string name = utf8(structure->id);
        probe.expect("sizeof:" + name, "sizeof(" + name + ")", structure->size);
        for (const eMapItem* field : structure->layoutOrder)
            if (hasMember(*field))
                probe.expect(name + "." + memberName(*field), "offsetof(" + name + ", " + memberName(*field) + ")",
                             field->offset);
    }
}

// Class 0 counts bytes from the start of eLog; the wider classes count 16-bit units from the second union.
long logByteOffset(int spaceClass, int id)
{
    // The first union takes 1024 bytes. In a wider class an id 3 past firstU8x16Id lies at 1024 +
    // 2 * 3 = 1030, whereas id 3 of class 0 lies at byte 3.
    constexpr long wideUnion = 1024;
    return spaceClass == channelClass::bits8 ? id : wideUnion + 2L * (id - theLogMap->firstU8x16Id);
}

void expectLog(eLayoutProbe& probe)
{
    const eLogMap& log = *theLogMap;
    // The 8-bit union of 1024 bytes is followed by the wide one of 2048, which makes 3072 in all.
    probe.expect("sizeof:eLog", "sizeof(eLog)", 1024 + 2048);
    for (const std::unique_ptr<eStructDef>& structure : theMemoryMap->structures)
        for (int spaceClass = 0; spaceClass < int(channelClass::count); ++spaceClass)
            if (const int ids = structure->channelTotals[spaceClass]; ids != 0)
            {
                const std::string name =
                    utf8(structure->id) + "Log" + std::to_string(spaceClassFlag(uint8_t(spaceClass)));
                // Channel totals of class 0 are bytes, and those of the wider classes are 16-bit
                // units, so a total of 6 means 6 bytes in the first case and 12 in the others.
                probe.expect("sizeof:" + name, "sizeof(" + name + ")", spaceClass == 0 ? ids : 2L * ids);
            }

    for (const eMapScope& scope : theMemoryMap->scopes)
    {
        // A negative group index marks a scope without log channels, and it must not be used to
        // index logGroups.
        if (scope.logGroup < 0)
            continue;
        const eLogGroupDef& group = log.logGroups[size_t(scope.logGroup)];
        const eChannelSpace firstIds = log.toChannelIds(group.start);
        for (int spaceClass = 0; spaceClass < int(channelClass::count); ++spaceClass)
        {
            if (group.totals[spaceClass] == 0)
                continue;
            const std::string member = utf8(scope.name) + std::to_string(spaceClassFlag(uint8_t(spaceClass)));
            probe.expect("eLog." + member, "offsetof(eLog, " + member + ")",
                         logByteOffset(spaceClass, firstIds[spaceClass]));
            // Taking the difference of two offsets removes the start of the union and the first
            // id: a total of n gives n bytes in class 0 and 2n in the others. std::declval names
            // an eLog without creating one, which is enough inside sizeof.
            probe.expect("sizeof:eLog." + member, "sizeof(std::declval<eLog>()." + member + ")",
                         logByteOffset(spaceClass, group.totals[spaceClass]) - logByteOffset(spaceClass, 0));
            for (int i = scope.firstVariable; i < scope.endVariable; ++i)
            {
                const eMapVariable& variable = theMemoryMap->variables[size_t(i)];
                const eStructDef* structure = variable.getStruct();
                // Just the structure variables that have channels in this class are probed, and an
                // array is probed through its first element.
                if (!structure || variable.arrayIndex != 0 || structure->channelTotals[spaceClass] == 0)
                    continue;
                const std::string path = member + "." + utf8(variable.getCMemberName());
                probe.expect("eLog." + path, "offsetof(eLog, " + path + ")",
                             logByteOffset(spaceClass, variable.channelOffsets[spaceClass]));
            }
        }
    }
}

// The enumerator of a table has to equal its position in the list. A slash cannot stand in a C++
// identifier, so it is expected as an underscore.
void expectTables(eLayoutProbe& probe)
{
    for (size_t i = 0; i < theMemoryMap->tables.size(); ++i)
    {
        wxString name = theMemoryMap->tables[i].id;
        name.Replace("/", "_");
        probe.expect("eTableID::" + utf8(name), "eTableID::" + utf8(name), long(i));
    }
}

using GeneratedSources = eModelTest;

TEST_F(GeneratedSources, BuildWithoutWarningsAndMatchTheClientsLayout)
{
    writeFile("firmware/firmwareTypes.h", firmwareTypes);
    writeFile("firmware/QARNO/Tables.h", tablesHeader);
    writeFile("firmware/QARNO/Shared/log_data.h", logDataHeader);
    writeFile("firmware/stdafx.h", precompiledHeader);
    // "logStructure.cpp" names it with a backslash, which is part of the file name here.
    writeFile("firmware/QARNO/Generated/..\\localVariables.h", localVariablesHeader);
    ASSERT_TRUE(theSettingsStore->write("generatedFolder", tempPath("firmware/QARNO/Generated")));

    eProjectCodeGenerator().generateAll();
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());

    eLayoutProbe probe;
    expectVariables(probe);
    expectStructs(probe);
    expectLog(probe);
    expectTables(probe);
    const std::string program = utf8(writeFile("firmware/probe.cpp", probe.program()));
    const std::string root = utf8(tempPath("firmware"));
    const std::string compilerOutput = utf8(tempPath("compiler.txt"));
    // With -Werror a warning in the generated code fails the build. The offsetof warning is
    // switched off because generated structures can have a base class, which makes offsetof
    // conditionally supported.
    eChildProcess compiler({"c++", "-std=c++17", "-Wall", "-Wextra", "-Werror", "-Wno-invalid-offsetof", "-I", root,
                            program, root + "/QARNO/Generated/logStructure.cpp", "-o", root + "/probe"},
                           compilerOutput);
    ASSERT_EQ(compiler.wait(240), 0) << readFile(tempPath("compiler.txt")).substr(0, 4000);
    // An exit code of 0 is not enough: the compiler must have printed nothing at all.
    EXPECT_THAT(readFile(tempPath("compiler.txt")), IsEmpty());

    eChildProcess run({root + "/probe"}, utf8(tempPath("layout.txt")));
    ASSERT_EQ(run.wait(), 0);
    std::map<std::string, long> seen;
    std::istringstream lines(readFile(tempPath("layout.txt")));
    for (std::string name; lines >> name;)
        lines >> seen[name];
    // Comparing whole maps finds wrong values as well as names that are missing or extra on either
    // side.
    EXPECT_EQ(seen, probe.expected());
    // Guards against a nearly empty model, for which the comparison above would pass without
    // checking much.
    EXPECT_GT(seen.size(), 1000U);
}

} // namespace
