/*
 * Writes enumerations as firmware source text, one kind from paramlists and one from a range of
 * log channel ids. The writers append to a file that the caller has opened and leave closing it to
 * the caller. Nothing is gathered beforehand, so the text follows the order of the list's entries
 * or of the ids.
 */
#include "Application/CodeGenerators/EnumerationEmitters.h"

#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

void writeParamListEnum(eGeneratedFile& file, const eParamList& list)
{
    // A bitfield list is written as uint8_t with unsigned values, whatever storage it declares.
    wxString baseType = "uint8_t";
    wxString suffix = "U";
    if (!list.bitfield)
    {
        baseType = getStorageCTypeName(list.storage);
        baseType.Trim(true);
        suffix = isSignedStorage(list.storage) ? "" : "U";
    }
    file.write(wxString::Format("enum %s : %s\n", list.name, baseType));
    file.write("{\n");
    // Starting at 0, a list with no positive value gets a META_SIZE of 1.
    int32_t largest = 0;
    for (size_t i = 0; i < list.entries.size(); ++i)
    {
        const eParamListEntry& entry = list.entries[i];
        // The underscore goes in front before the conversion, so a digit that begins the name is
        // no longer the first character and is kept: "10 Hz" gives _10_HZ. An id is taken as it
        // stands, without conversion.
        const wxString tail = entry.id.empty() ? upperSnakeIdentifier("_" + entry.name) : "_" + entry.id;
        const wxString separator = i + 1 < list.entries.size() ? "," : "";
        file.write(wxString::Format("    %s%s = %d%s%s\n", list.name, tail, int(entry.value), suffix, separator));
        largest = std::max(largest, entry.value);
    }
    file.write("};\n\n");
    // One more than the largest value, not the number of entries: values 0, 1 and 5 give 6. The
    // sum is made in 64 bits, as the largest int32_t plus one would overflow.
    if (list.metaSize)
        file.write(wxString::Format("const static %s %s_META_SIZE = %lld%s;\n\n", baseType, list.name,
                                    static_cast<long long>(largest) + 1, suffix));
}

void writeExportedParamListEnums(eGeneratedFile& file)
{
    for (const eParamList& list : theMemoryMap->paramLists)
        if (list.exported)
            writeParamListEnum(file, list);
}

void writeChannelCellEnum(eGeneratedFile& file, const wxString& enumName, const wxString& suffix, uint8_t signMask,
                          uint16_t firstId, uint16_t endId, uint16_t baseId)
{
    constexpr uint8_t signedKind = 1;
    constexpr uint8_t unsignedKind = 2;
    file.write(wxString::Format("enum %s : uint16_t\n", enumName));
    file.write("{\n");
    bool written = false;
    for (unsigned id = firstId; id < endId; ++id)
    {
        const eChannelDef& channel = theLogMap->getChannelDef(id);
        if (channel.isPlaceholder() || channel.clientFlag)
            continue;
        const eStorageType type = channel.getStorageType();
        // Booleans count as signed here, so a mask of 2 leaves them out and a mask of 3 takes both
        // kinds.
        const uint8_t kind = type == eStorageType::boolean || isSignedStorage(type) ? signedKind : unsignedKind;
        if (!(signMask & kind))
            continue;
        // The comma is written when a further cell turns up, because any number of the channels
        // behind the last one may be skipped.
        if (written)
            file.write(",\n");
        written = true;
        if (id == theLogMap->firstU8x16Id)
            file.write("    // ----------  128 bit:\n");
        if (id == theLogMap->first32BitId)
            file.write("\n    // ----------  32 bit:\n");
        // The value is relative to the base: id 1030 with base 1024 gives 6. Skipped channels
        // leave gaps in the values, so the others still match their cells.
        file.write(wxString::Format("    %-50s = %i%s", upperSnakeIdentifier("LV_" + channel.fullId),
                                    int(id) - int(baseId), suffix));
    }
    file.write("\n};\n\n\n");
}
