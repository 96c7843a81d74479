// The base map as source code for the firmware, which stores the buffer and does not build it.

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Model/Channels/LogBaseMap.h"
#include "Model/Image/MemoryMap.h"

#include <wx/log.h>

namespace
{
constexpr size_t bytesPerLine = 16;
constexpr const char* rule = "========================\n";

// Failures only lead to a warning, so the caller goes on with its next file. Success is reported
// once both the write and the commit have worked.
void writeGeneratedFile(const wxString& name, const wxString& text)
{
    eSafeFile file{generatedSourcePath(name)};
    if (!file.isOpen())
        debugWarning("Cannot open file '%s' for writing", name);
    else if (!file.write(toUtf8(text)) || !file.commit())
        debugWarning("Failed to write to file '%s'.", name);
    else
        wxLogStatus("File '%s' created sucessfully !", name);
}

// The firmware's sources have these line ends on every system.
wxString withCrLf(wxString text)
{
    // Expects bare line feeds; a text that already had CR LF would get a second CR.
    text.Replace("\n", "\r\n");
    return text;
}

// The array takes its length from the constant in the generated header, so both files must come
// from the same buffer.
wxString sourceText(eByteSpan buffer)
{
    wxString text = "#include \"stdafx.h\"\n#include \"logBaseBuffer.h\"\n\n";
    text += wxString::Format("// %zu bytes\n", buffer.size());
    text += "uint8_t g_logBaseBuffer[eLOG_BASE_BUFFER_SIZE] __attribute__((section(\".flash\"))) = {\n";
    for (size_t index = 0; index < buffer.size(); ++index)
    {
        const bool isLast = index + 1 == buffer.size();
        // Index 0, 16, 32 and so on open a row with a tab, and index 15, 31 and so on close it.
        // The last byte ends its row without a comma, wherever it falls: 18 bytes give a row of 16
        // and a row of 2.
        text += wxString::Format("%s0x%02X%s%s", index % bytesPerLine == 0 ? "\t" : "", buffer[index],
                                 isLast ? "" : ",", isLast || (index + 1) % bytesPerLine == 0 ? "\n" : "");
    }
    return text + "};\n\n";
}

// Only the first CRC becomes an active define; the other two go out as comments. The last one
// combines both values: 0x1234 ^ 0x00FF is 0x12CB.
wxString headerText(size_t bufferSize, uint16_t namesCrc, uint16_t layoutSignature)
{
    return wxString::Format("#ifndef __logBaseBuffer_h__\n"
                            "#define __logBaseBuffer_h__\n"
                            "#pragma once\n\n"
                            "enum { eLOG_BASE_BUFFER_SIZE = %zu };\n\n"
                            "#define EXPORTED_LOG_CRC16 0x%04X\n"
                            "//#define EXPORTED_PROJECT_CRC16 0x%04X\n"
                            "//#define EXPORTED_PROJECT_XOR_LOG_CRC16 0x%04X\n\n"
                            "extern uint8_t g_logBaseBuffer[];\n\n"
                            "#endif\n",
                            bufferSize, namesCrc, layoutSignature, layoutSignature ^ namesCrc);
}

// Limits are held as signed 32-bit values whatever the type, so a u32 limit has to be turned back:
// a stored -1 prints as 4294967295.
wxString formatBaseLimit(eLogType type, int32_t limit)
{
    return type == eLogType::u32 ? wxString::Format("%7u", static_cast<uint32_t>(limit))
                                 : wxString::Format("%7i", limit);
}

// An index beyond the list gives an empty text, so a dump also works for a map whose indexes lead
// nowhere.
wxString textAt(const std::vector<wxString>& texts, size_t index)
{
    return index < texts.size() ? texts[index] : wxString{};
}

// An enumeration shows the name of its enum, without an array count. If its index is out of range,
// it falls through to the plain type name. Other arrays get their count, as in "[8]".
wxString typeText(const eLogBaseMap& map, const eLogBaseEntry& entry)
{
    if (entry.type() == eLogType::enumeration && entry.enumIndex < map.enums.size())
        return "enum:" + map.enums[entry.enumIndex].name;
    const wxString name = getLogTypeInfo(entry.type()).name;
    return entry.isArray() ? name + wxString::Format("[%i]", entry.count) : name;
}

wxString entryLine(const eLogBaseMap& map, const eLogBaseEntry& entry)
{
    wxString line = wxString::Format(
        "\t%-30s %-15s %-15s min:%s max:%s  div:%5i mult:%i ofs:%i     f='%s'", entry.name, typeText(map, entry),
        "[" + textAt(map.units, entry.unitId) + "]", formatBaseLimit(entry.type(), entry.rawMin),
        formatBaseLimit(entry.type(), entry.rawMax), entry.divider, entry.multiplier, entry.offset, entry.displayName);
    // The link is shown as a signed number, so 0xFFFF appears as -1.
    if (entry.isLinked())
        line += wxString::Format("     link:%i suffix:%s f='%s'   ", static_cast<int16_t>(entry.link), entry.suffix,
                                 entry.suffixDisplayName);
    return line + "\n";
}
}

// Entries are reached through their groups: one that no group covers is in the count at the top
// but not in the list.
wxString eLogBaseMap::dump() const
{
    wxString text = wxString::Format("%s\n%zu units\n%zu prefixes\n%zu enums\n%zu groups\n%zu entries\n\n", rule,
                                     units.size(), prefixes.size(), enums.size(), groups.size(), entries.size());
    for (const eLogBaseGroup& group : groups)
    {
        text += wxString::Format("group '%s', prefix='%s'\n", group.name, textAt(prefixes, group.prefixIndex));
        for (const eLogBaseEntry& entry : entriesOf(group))
            text += entryLine(*this, entry);
        text += "\n";
    }

    text += wxString::Format("%s\n%zu enums:\n\n", rule, enums.size());
    // The number printed here is the one that an entry's enumIndex refers to.
    for (int index = 0; const eLogBaseEnum& list : enums)
    {
        text += wxString::Format("enum #%i: '%s', type='%s', bitfield=%i\n", index++, list.name,
                                 getLogTypeInfo(list.type()).name, list.isBitfield() ? 1 : 0);
        for (const eLogBaseEnumItem& item : list.items)
            text += wxString::Format("\t\t%i: '%s'\n", item.value, item.text);
        text += "\n\n";
    }
    return text + rule;
}

// Needs a loaded memory map for the layout signature, and a buffer that matches the map, because
// the source file comes from the buffer and the dump from the parsed lists. The folder must exist
// before the first file is opened. The text file keeps plain line feeds, unlike the two sources.
void eLogBaseMap::create_logBaseBuffer_cpp_h() const
{
    createFolders(generatedSourcePath());
    writeGeneratedFile("logBaseBuffer.cpp", withCrLf(sourceText(buffer)));
    writeGeneratedFile("logBaseBuffer.h", withCrLf(headerText(buffer.size(), namesCrc, theMemoryMap->layoutSignature)));
    writeGeneratedFile("logBaseBuffer.txt", dump());
}
