/*
 * Writes two firmware arrays from the log map's paramlists: all items in one run, then a
 * descriptor per list. The first pass notes where each list's items begin and how many there are,
 * and the second prints those places. Both passes go through the lists in the same order, so a
 * list's index is also that of its place and of its descriptor.
 */
#include "Application/CodeGenerators/InternalEnumerationTables.h"

#include "Model/Channels/LogMap.h"

namespace
{

// The descriptor's count byte: the item count in bits 0-6, the bitfield flag in bit 7.
constexpr int countMask = 0x7F;
constexpr int bitfieldFlag = 0x80;

// Where a list's items lie in the common item array, with the count and flag packed into one byte.
struct eEnumerationPlace
{
    uint16_t firstItem = 0;
    uint8_t countByte = 0;
};

} // namespace

void writeInternalEnumerationTables(eGeneratedFile& file)
{
    const std::vector<eParamList>& lists = theLogMap->paramLists;
    std::vector<eEnumerationPlace> places;
    file.write("\nconst eEnumerationItem g_internalEnumerationsItems[] = {\n");
    file.write("// s16 value, color_t color, char[16] text\n");
    uint16_t nextItem = 0;
    for (size_t i = 0; i < lists.size(); ++i)
    {
        const eParamList& list = lists[i];
        const int count = int(list.entries.size() % 256);
        // Taken before nextItem moves on: lists of 3 and 5 items begin at 0 and 3, and the next
        // one at 8. A bitfield list of 3 items has the count byte 0x83.
        places.push_back({nextItem, uint8_t((count % 128) | (list.bitfield ? bitfieldFlag : 0))});
        nextItem = uint16_t(nextItem + count);
        file.write("\n");
        file.write(wxString::Format("\t// %s\n", list.name));
        for (int j = 0; j < count; ++j)
        {
            const eParamListEntry& entry = list.entries[j];
            const bool last = i + 1 == lists.size() && j + 1 == count;
            // The value is cut to 16 bits and read as signed, so 65535 is written as -1. The text
            // field has 16 characters, which a name of that length or more fills without a
            // terminator.
            file.write(wxString::Format("\t{ %s,%6i, %s}%s\n", fourByteInitializer(uint32_t(entry.color)),
                                        int(int16_t(uint16_t(entry.value))), charArrayLiteral(entry.name, 16),
                                        last ? "" : ","));
        }
    }
    file.write("};\n\n\n");
    file.write("const eInternalEnumerationDesc  g_internalEnumerationsDescriptions[eNUM_INTERNAL_ENUMERATIONS] = {\n");
    file.write("// u8 firstItemIdx, u8 numItems\n");
    for (size_t i = 0; i < lists.size(); ++i)
    {
        const eParamList& list = lists[i];
        // The packed byte is taken apart again into two initializers: 0x83 gives the count 3 and
        // the flag 1.
        file.write(wxString::Format(
            "\t{ %s, %3i, %2i, %i, %18s }%s  // %s (%i)\n", fourByteInitializer(uint32_t(list.defaultColor)),
            int(places[i].firstItem), places[i].countByte & countMask, (places[i].countByte & bitfieldFlag) ? 1 : 0,
            "\"" + list.defaultName + "\"", i + 1 < lists.size() ? "," : " ", list.name, int(i)));
    }
    file.write("};\n\n");
}
