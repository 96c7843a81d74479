/*
 * Derives lookup keys and the number of used sub-tables from configuration nodes.
 */
#include "Model/Description/ConfigNode.h"

#include "Model/Image/MemoryMap.h"

wxString eCGroup::getHelpKey() const
{
    // Asked for every item at each load: compared without converting the narrow constant each time.
    static const wxString ownChannel{ownChannelId};
    if (id == ownChannel)
        return "default";
    wxString key = id;
    if (key.find('$') != wxString::npos)
        key.Replace(L"$", L"S");
    return key;
}

wxString eCGroup::getNameKey() const
{
    wxString key = name;
    for (const wchar_t* dropped : {L":", L"/", L" "})
        key.Replace(dropped, wxString{});
    return key;
}

eCVariable::eCVariable(eMapItem& shown) : item(&shown)
{
    id = shown.id;
    name = shown.name;
}

int eCTable::countFilledSubTables() const
{
    int filled = 0;
    // Stops at the first sub-table without width, so widths 8, 8, 0, 4 give 2. firstTable is used
    // directly as an index, so the node must be from the tree and not from inside a structure.
    while (filled < subTableCount && theMemoryMap->tables[firstTable + filled].width() > 0)
        ++filled;
    return filled;
}
