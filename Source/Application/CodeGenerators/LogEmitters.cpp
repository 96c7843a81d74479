/*
 * Writes the structures through which firmware reaches log channels by name, with inline getters
 * and setters. A struct of the description gives one C++ type for each width class in which it has
 * channels. Its channel list is flat: the struct's own channels go through writeLogField, while
 * the run of channels that came from an embedded struct is replaced by one member of that struct's
 * log type. writeLogField also serves create_Log_h, which passes its own indent and accessor
 * lines, so a change to it shows in both places.
 */
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Common/Trace.h"
#include "Model/Channels/ChannelLayout.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{

constexpr int exportedFileVersion = 903;

// The channel ids that one entry takes, all its elements counted.
int idsOf(const eChannelDef& channel, int spaceClass)
{
    // A single channel has count 0 and still takes the ids of one element.
    return idsPerChannel(static_cast<uint8_t>(spaceClass)) * std::max(channel.count, 1);
}

// The id as the description declares it, "$" of an array included.
const wxString& sourceIdOf(const eChannelDef& channel)
{
    return channel.channelName.empty() ? channel.id : channel.channelName;
}

// The member name of an array: "^" stands for the embedded value itself and becomes "value";
// otherwise the part up to the first slash and all "$" go, so "wheel/speed$" gives speed.
wxString arrayBaseName(const eChannelDef& channel)
{
    wxString name = sourceIdOf(channel);
    if (name == "^")
        return "value";
    if (const int slash = name.Find('/'); slash != wxNOT_FOUND)
        name = name.Mid(slash + 1);
    name.Replace("$", "");
    return name;
}

// The member name of a single channel. Dots cannot stand in an identifier, so "oil.temp" gives
// oil_temp.
wxString singleBaseName(const eChannelDef& channel)
{
    if (channel.id == "^")
        return "value";
    wxString name = channel.id;
    name.Replace(".", "_");
    return name;
}

// The factors between the stored number and the physical value, as source text. They are used when
// scaled is true; otherwise the accessors pass the stored value through.
struct eScaleTexts
{
    bool scaled = false;
    wxString readFactor;
    wxString writeFactor;
};

eScaleTexts scaleTextsOf(const eChannelDef& channel)
{
    const int m = channel.multiplier;
    const double d = channel.divider;
    const wxString dividerText = floatLiteral(d);
    eScaleTexts texts;
    texts.scaled = d != 1 || m != 1;
    // This must come first: with divider 1 the factor is the multiplier alone and needs no
    // division.
    if (d == 1)
        texts.readFactor = wxString::Format("%i.0F", m);
    else if (m == 1 && d == 10)
        texts.readFactor = "0.1F";
    else if (m == 1 && d == 100)
        texts.readFactor = "0.01F";
    else if (m == 1 && d == 1000)
        texts.readFactor = "0.001F";
    else
        texts.readFactor = wxString::Format("(float)(%i.0F / %s)", m, dividerText);
    texts.writeFactor = m == 1 ? dividerText : wxString::Format("(float)(%s / %i.0F)", dividerText, m);
    return texts;
}

// The log structure type of a struct in one class. Declared and used under the struct's id, which is its C name.
wxString logStructName(const eStructDef& structure, int width)
{
    return wxString::Format("%sLog%i", structure.id, width);
}

} // namespace

void eProjectCodeGenerator::writeExportedDefines(eGeneratedFile& file) const
{
    const uint16_t projectCrc = theMemoryMap->layoutSignature;
    const uint16_t logCrc = theLogMap->baseMap.namesCrc;
    // The emitted lines begin with comment signs, so they mark the header with version and
    // checksums without defining anything.
    file.write(wxString::Format("//#define EXPORTED_FILE_VERSION  %d\n", exportedFileVersion));
    file.write(wxString::Format("//#define EXPORTED_PROJECT_CRC16 0x%04X\n", unsigned(projectCrc)));
    file.write(wxString::Format("//#define EXPORTED_LOG_CRC16 0x%04X\n", unsigned(logCrc)));
    file.write(wxString::Format("//#define EXPORTED_PROJECT_XOR_LOG_CRC16 0x%04X\n",
                                unsigned(theMemoryMap->getProjectXorLogCrc())));
    file.write("\n");
}

void eProjectCodeGenerator::writeLogStructs(eGeneratedFile& file) const
{
    // Types are written in the order of the memory map's structures. A struct that embeds another
    // needs that one's log type declared above it, so an embedded struct has to come earlier in
    // that order.
    for (const std::unique_ptr<eStructDef>& owned : theMemoryMap->structures)
    {
        const eStructDef& structure = *owned;
        for (int spaceClass = 0; spaceClass < int(channelClass::count); ++spaceClass)
        {
            // No type is written for a class without channels, since nothing would refer to it.
            if (structure.channelTotals[spaceClass] == 0)
                continue;
            const int width = spaceClassFlag(uint8_t(spaceClass));
            file.write("struct " + logStructName(structure, width));
            if (const eStructDef* base = structure.getBase())
            {
                file.write(" : public " + base->id);
                debugWarning("Extending structs for log generation not allowed ('%s').", structure.id);
            }
            file.write("\n{\n");
            eAccessorLines lines;
            // The position within the struct, counted in ids of this class alone. Entries of other
            // classes leave it unchanged, as findStructFieldAt is asked per class.
            int offset = 0;
            const std::deque<eChannelDef>& channels = structure.channels;
            for (size_t i = 0; i < channels.size();)
            {
                const eChannelDef& entry = channels[i];
                if (entry.getSpaceClass() != spaceClass)
                {
                    ++i;
                    continue;
                }
                // Depth 0 marks a channel that the struct declares itself; a deeper one came in
                // through an embedded struct.
                if (entry.depth == 0)
                {
                    writeLogField(file, lines, entry, spaceClass, "\t");
                    offset += idsOf(entry, spaceClass);
                    ++i;
                    continue;
                }
                // The offset stands at the first id of the embedded instance here, because
                // everything before it has been added up.
                const eMapItem* field = structure.findStructFieldAt(spaceClass, uint16_t(offset));
                if (!field)
                {
                    ++i;
                    continue;
                }
                const eStructDef& embedded = *field->getStruct();
                const wxString type = logStructName(embedded, width);
                if (field->count != 0)
                    file.write(wxString::Format("\t%s %s[%i];\n", type, field->getCMemberName(), field->count));
                else
                    file.write(wxString::Format("\t%s %s;\n", type, field->getCMemberName()));
                // The ids of all instances: an embedded struct with 3 ids of this class in an
                // array of 4 spans 12, and the walk below passes all their entries at once. A
                // field that is no array has count 0 and counts as one.
                const int span = embedded.channelTotals[spaceClass] * std::max(field->count, 1);
                offset += span;
                // The instance's entries of this class cover its span of ids; an entry takes one id a cell.
                for (int passed = 0; i < channels.size() && passed < span; ++i)
                    if (channels[i].getSpaceClass() == spaceClass)
                        passed += idsOf(channels[i], spaceClass);
            }
            // The accessors go inside the struct, behind its data members.
            lines.flush(file);
            file.write("};\n\n");
        }
    }
    file.write("\n");
}

// Writes the member for one channel to the file at once, but adds its accessors to the lines,
// which the caller must flush before it closes the struct.
void eProjectCodeGenerator::writeLogField(eGeneratedFile& file, eAccessorLines& lines, const eChannelDef& channel,
                                          int spaceClass, const wxString& indent) const
{
    wxString type = getStorageCTypeName(channel.getStorageType());
    // A channel with a paramlist is declared with the enumeration as its type. For a bitfield list
    // the storage type stays, as combined flags are not values of the enumeration.
    if (const eParamList* list = channel.getLogParamList(); list && !list->bitfield)
        type = wxString::Format("%-9s ", list->name);
    // The padded name lines up the members; the accessors' signatures and casts need it without
    // the blanks.
    const wxString trimmedType = wxString(type).Trim(true);
    const int width = spaceClassFlag(uint8_t(spaceClass));
    const eScaleTexts scale = scaleTextsOf(channel);
    const int count = channel.count;

    // Such a channel gets no name and no accessors, but an unnamed bit-field as wide as its cell,
    // so that the members behind it keep their places. An array gives one per element: count 3
    // writes three lines.
    if (channel.isPlaceholder() || channel.clientFlag)
    {
        const char* what = channel.isPlaceholder() ? "placeholder" : "client";
        if (count == 0)
            file.write(wxString::Format("%s%s    : %i; // %s\n", indent, type, width, what));
        for (int k = 0; k < count; ++k)
            file.write(wxString::Format("%s%s    : %i; // array[%i] %s\n", indent, type, width, k, what));
        return;
    }

    wxString getter;
    wxString setter;
    if (count != 0)
    {
        const wxString base = arrayBaseName(channel);
        // The scale suffix belongs to the member alone. Accessor names are built without it, since
        // they deal in physical values.
        const wxString member = base + channel.getScaleSuffix();
        const wxString get = prefixedCamelCase("get", base);
        const wxString set = prefixedCamelCase("set", base);
        file.write(wxString::Format("%s%s %s[%i];\n", indent, type, member, count));
        // Unscaled accessors use the member's own type. Scaled ones take and return float, and
        // their names end in F.
        if (!scale.scaled)
        {
            getter = wxString::Format("%sinline %-10s  %-30s  { return %s[index]; }\n", indent, trimmedType,
                                      get + "(const uint32_t index) const", member);
            setter = wxString::Format("%sinline %-10s  %-60s  { %s[index] = in; }\n", indent, "void",
                                      set + "(const uint32_t index, const " + trimmedType + " in)", member);
        }
        else
        {
            getter = wxString::Format("%sinline %-10s  %-36s  { return %s[index] * %s; }\n", indent, "float",
                                      get + "F(const uint32_t index) const", member, scale.readFactor);
            // The cast cuts off the fraction when the storage is an integer: with divider 10,
            // setting 1.29 stores 12, not 13.
            setter = wxString::Format("%sinline %-10s  %-60s  { %s[index] = (%s)(in * %s); }\n", indent, "void",
                                      set + "F(const uint32_t index, const float in)", member, trimmedType,
                                      scale.writeFactor);
        }
    }
    else
    {
        // The underscores put in for dots vanish again in accessor names: "oil.temp" has the base
        // oil_temp and the getter getOilTemp.
        const wxString base = singleBaseName(channel);
        const wxString member = base + channel.getScaleSuffix();
        const wxString get = prefixedCamelCase("get", base);
        const wxString set = prefixedCamelCase("set", base);
        file.write(wxString::Format("%s%s %s;\n", indent, type, member));
        if (!scale.scaled)
        {
            getter = wxString::Format("%sinline %-10s  %-26s  { return %s; }\n", indent, trimmedType, get + "() const",
                                      member);
            setter = wxString::Format("%sinline %-10s  %-40s  { %s = in; }\n", indent, "void",
                                      set + "(const " + trimmedType + " in)", member);
        }
        else
        {
            getter = wxString::Format("%sinline %-10s  %-26s  { return %s * %s; }\n", indent, "float",
                                      get + "F() const", member, scale.readFactor);
            setter = wxString::Format("%sinline %-10s  %-40s  { %s = (%s)(in * %s); }\n", indent, "void",
                                      set + "F(const float in)", member, trimmedType, scale.writeFactor);
        }
    }
    if (!getter.empty())
        lines.getterLines.push_back(getter);
    if (!setter.empty())
        lines.setterLines.push_back(setter);
}
