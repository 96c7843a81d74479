/*
 * Turns structure descriptions into C++ text. writeStructs works out how many filler bytes a
 * structure needs and hands its members to writeStructFields, which also serves the scopes of the
 * variable area. The members are walked twice: once to find the width of the type column, once to
 * write the lines and collect the getters, which follow after the fillers. Both walks must advance
 * in the same way, or array elements would be taken for members of their own.
 */
#include "Application/CodeGenerators/ProjectCodeGenerator.h"

#include "Common/Bytes.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{

// Such an item gets no line, and the loops move on by one entry whatever its count.
bool isPassedOver(const eMapItem& item)
{
    return item.storage == eStorageType::name || item.storage == eStorageType::category;
}

bool isFixedString(const eMapItem& item)
{
    using enum eStorageType;
    return item.storage == string8 || item.storage == string16 || item.storage == string32;
}

// The C type of a member; a structure is taken by reference where it is returned.
wxString memberType(const eMapItem& item)
{
    return item.getCTypeName();
}

wxString returnType(const eMapItem& item)
{
    return item.isStruct() ? "const " + item.getCTypeName() + "&" : item.getCTypeName();
}

// An array of n elements takes n entries of the list, and the first one stands for all: from entry
// 10 a count of 4 leads to entry 14. A plain member has a count of 0 and still moves on by one.
size_t stepOf(const eMapItem& item)
{
    return size_t(std::max(item.count, 1));
}

// Text that is already wider is returned whole, never cut.
wxString padTo(const wxString& text, size_t width)
{
    return text.length() < width ? text + wxString(' ', width - text.length()) : text;
}

} // namespace

void eProjectCodeGenerator::writeStructs(eGeneratedFile& file) const
{
    for (const std::unique_ptr<eStructDef>& owned : theMemoryMap->structures)
    {
        const eStructDef& structure = *owned;
        if (structure.size == 0)
            continue;
        file.write("\n");
        if (structure.abstract)
            file.write(wxString::Format("// sizeof: about %i (abstract, fieldvLengths not emitted)\n", structure.size));
        else
            file.write(wxString::Format("// sizeof: %i\n", structure.size));
        file.write("struct " + structure.id);
        const eStructDef* base = structure.getBase();
        if (base)
            file.write(" : public " + base->id);
        file.write("\n{\n");
        // Two unnamed bytes bring the derived members to a multiple of four: after a base of 6
        // bytes they start at 8.
        if (base && base->size % 4 != 0 && structure.align4)
            file.write("    uint16_t : 16;\n");

        // A concrete structure is filled up to its full size, an abstract one only to its rounded
        // fixed part. With a fixedSize of 5, align4 gives 8 and so three fillers; without it the
        // target is 6 and one filler is enough.
        int fillTo = structure.size;
        if (structure.abstract)
            fillTo = roundUp(roundUp(structure.fixedSize, 2), structure.align4 ? 4 : 2);
        const std::vector<const eMapItem*> fields(structure.layoutOrder.begin(), structure.layoutOrder.end());
        writeStructFields(file, fields, 0, fields.size(), fillTo - structure.fixedSize, "    ");
        file.write("};\n\n");
    }
    file.write("\n");
}

void eProjectCodeGenerator::writeStructFields(eGeneratedFile& file, const std::vector<const eMapItem*>& list,
                                              size_t first, size_t end, int fillerBytes, const wxString& indent) const
{
    // A range that runs past the list is cut short, so neither loop reads beyond it.
    end = std::min(end, list.size());
    size_t typeWidth = 0;
    for (size_t i = first; i < end;)
    {
        const eMapItem& item = *list[i];
        if (isPassedOver(item))
        {
            ++i;
            continue;
        }
        // Getters share the type column with the members, so a structure is measured by its longer
        // reference form.
        typeWidth = std::max(typeWidth, (item.isStruct() ? returnType(item) : memberType(item)).length());
        i += stepOf(item);
    }

    std::vector<wxString> getters;
    for (size_t i = first; i < end;)
    {
        const eMapItem& item = *list[i];
        if (isPassedOver(item))
        {
            ++i;
            continue;
        }
        const int count = item.count;
        const int size = item.getStorageSize();
        if (size == 0)
        {
            i += stepOf(item);
            continue;
        }
        const wxString type = memberType(item);
        const int total = size * std::max(count, 1);
        file.write(indent + padTo(type, typeWidth));

        // The storage size serves as the array bound here, and strings get neither limits nor a
        // getter.
        if (isFixedString(item))
        {
            const wxString declaration = wxString::Format("%s[%d];", item.id, size);
            file.write(
                wxString::Format("  %-28s//                                                                size:%5d\n",
                                 declaration, total));
        }
        else
        {
            wxString id = item.id;
            // An array is described by its first element, whose id may end in the index 0: "gain0"
            // gives getGain. A plain member keeps its final 0.
            if (count != 0 && id.EndsWith("0"))
                id.RemoveLast();
            const wxString member = item.getCMemberName();
            const wxString declaration = count != 0 ? member + wxString::Format("[%i];", count) : member + ";";
            file.write(wxString::Format("  %-28s// default:%6d,  min:%6d,  max:%6d,  divider:%s,  size:%5d\n",
                                        declaration, int(item.defaultRaw), int(item.min), int(item.max),
                                        fixedPointText(float(item.getDivider())), total));
            // An array's getter takes the element's index: the array itself is no value to return.
            const wxString getter = "get" + capitalizeFirst(id);
            const wxString parameters = count != 0 ? "(const uint32_t index)" : "()";
            const wxString value = count != 0 ? member + "[index]" : member;
            // A scaled value gets the suffix F and returns float: with a divider of 10, a raw 25
            // reads as about 2.5. The reciprocal is a constant, so the firmware can multiply
            // instead of dividing.
            if (item.getDivider() != 1)
                getters.push_back(wxString::Format("%s  %-28s  const { return %s * (float)(1.0F / %s); }\n",
                                                   indent + padTo("float", typeWidth), getter + "F" + parameters, value,
                                                   floatLiteral(item.getDivider())));
            else
                getters.push_back(wxString::Format("%s  %-28s  const { return %s; }\n",
                                                   indent + padTo(returnType(item), typeWidth), getter + parameters,
                                                   value));
        }
        i += stepOf(item);
    }

    // Unnamed bit-fields of a full byte take up room without adding a name that code could use.
    for (int k = 0; k < fillerBytes; ++k)
        file.write(indent + "uint8_t : 8;\n");
    if (!getters.empty())
    {
        file.write("\n");
        for (const wxString& line : getters)
            file.write(line);
    }
}
