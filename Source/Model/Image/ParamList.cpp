/*
 * Looks up the entries of an enumeration by value or by display name. Each lookup scans `entries`
 * from the front, so the first match wins and no index has to be kept in step with the list.
 */
#include "Model/Image/ParamList.h"

#include "Common/Trace.h"

#include <algorithm>

int eParamList::indexOfValue(int32_t value) const
{
    const auto found = std::ranges::find(entries, value, &eParamListEntry::value);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

wxString eParamList::getValueName(int32_t value, const wxString& fallback) const
{
    const int index = indexOfValue(value);
    return index < 0 ? fallback : entries[index].name;
}

int32_t eParamList::findValue(const wxString& entryName) const
{
    const auto found = std::ranges::find(entries, entryName, &eParamListEntry::name);
    return found == entries.end() ? -1 : found->value;
}

std::pair<int32_t, int32_t> eParamList::getValueRange() const
{
    // Starts inverted, so that the first entry replaces both ends: a single value 5 gives {5, 5}.
    std::pair<int32_t, int32_t> range{INT32_MAX, INT32_MIN};
    for (const eParamListEntry& entry : entries)
        range = {std::min(range.first, entry.value), std::max(range.second, entry.value)};
    return range;
}

bool eParamList::canStoreIn(eStorageType type)
{
    using enum eStorageType;
    return type == u8 || type == s8 || type == u16 || type == s16;
}

wxString eParamList::getStorageName() const
{
    // Any other storage is traced and named as u8, so the caller still gets a usable type name.
    if (canStoreIn(storage))
        return storageTypeInfo(storage).name;
    debugWarning("unrecognized enum storage: %i", static_cast<int>(storage));
    return "u8";
}
