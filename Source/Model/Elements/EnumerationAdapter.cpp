/*
 * Answers questions about an enumeration by its number, taking the data from the firmware's
 * paramlists in theLogMap. The static look-ups go through firmwareList or firmwareItem, which turn
 * a number out of range into null, and each look-up then gives a neutral answer. The memory report
 * figures come from a variable of theMemoryMap instead.
 */
#include "Model/Elements/EnumerationAdapter.h"

#include "Model/Channels/LogMap.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Image/MemoryMap.h"

namespace
{
// Null for an enumeration of the user's.
const eParamList* firmwareList(int enumeration)
{
    // With 3 user enumerations, number 5 is paramlist 2, while number 1 gives -2 and so null.
    const int index = enumeration - theAdapterRegistry->userEnumerationCount();
    return index >= 0 && index < std::ssize(theLogMap->paramLists) ? &theLogMap->paramLists[index] : nullptr;
}

const eParamListEntry* firmwareItem(int item, int enumeration)
{
    const eParamList* list = firmwareList(enumeration);
    return list && item >= 0 && item < std::ssize(list->entries) ? &list->entries[item] : nullptr;
}

const eMapVariable* userItems()
{
    // The result can be null, so both callers test it and report 0.
    return theMemoryMap->findVar("elements", "enumerationItems0");
}
}

eEnumerationAdapter::eEnumerationAdapter() : eAdapter{"&Enumeration", "e_enum", "strell_enumeration", 4} {}

int eEnumerationAdapter::itemCount(int enumeration)
{
    const eParamList* list = firmwareList(enumeration);
    return list ? static_cast<int>(list->entries.size()) : 0;
}

bool eEnumerationAdapter::isBitfield(int enumeration)
{
    const eParamList* list = firmwareList(enumeration);
    return list && list->bitfield;
}

int eEnumerationAdapter::itemValue(int item, int enumeration)
{
    const eParamListEntry* entry = firmwareItem(item, enumeration);
    // A missing item gives 0, which a caller cannot tell from an entry whose value is 0.
    return entry ? entry->value : 0;
}

wxString eEnumerationAdapter::itemText(int item, int enumeration)
{
    const eParamListEntry* entry = firmwareItem(item, enumeration);
    return entry ? entry->name : wxString{};
}

wxString eEnumerationAdapter::valueText(int value, int enumeration)
{
    const eParamList* list = firmwareList(enumeration);
    // Two different failures: an unknown value in a known list reads "Invalid", an enumeration
    // without a list gives an empty text.
    return list ? list->getValueName(value, "Invalid") : wxString{};
}

int eEnumerationAdapter::indexOfValue(int value, int enumeration)
{
    const eParamList* list = firmwareList(enumeration);
    // -1 also stands for an enumeration that has no firmware list.
    return list ? list->indexOfValue(value) : -1;
}

int eEnumerationAdapter::itemStorageSize()
{
    return userItems() ? userItems()->getStorageSize() : 0;
}

int eEnumerationAdapter::maxItemCount()
{
    return userItems() ? userItems()->count : 0;
}

wxString eEnumerationAdapter::describeFormula(int) const
{
    return wxString::Format("default='%s'", "");
}

wxString eEnumerationAdapter::describeDetails(int) const
{
    return wxString::Format("%i items", 0);
}
