// A named enumeration of the firmware description or of the log description.
#pragma once

#include "Model/Image/StorageType.h"

#include <set>
#include <utility>
#include <vector>

enum class eResourceType : uint8_t
{
    input = 0,
    output = 1,
    none = 255
};

// Bit 7 of a stored output selector marks a conflict; it is no part of the output's number.
constexpr int outputConflictMark = 0x80;

struct eParamListEntry
{
    int32_t value = 0;
    wxString id;
    wxString name;
    wxString shortName;
    int color = -1;
};

// The names and values of the entries read so far, so that a repeat is found at once in a list of any length.
struct eEntriesSoFar
{
    void add(const eParamListEntry& entry)
    {
        names.insert(entry.name);
        values.insert(entry.value);
    }

    std::set<wxString> names;
    std::set<int32_t> values;
};

class eParamList
{
public:
    // The position of the first entry with the value, or -1.
    int indexOfValue(int32_t value) const;
    wxString getValueName(int32_t value, const wxString& fallback = {}) const;
    // The value of the entry with exactly this display name, or -1.
    int32_t findValue(const wxString& entryName) const;
    // The smallest and the largest value; {INT32_MAX, INT32_MIN} for an empty list.
    std::pair<int32_t, int32_t> getValueRange() const;
    wxString getStorageName() const;
    static bool canStoreIn(eStorageType type);

    wxString name;
    uint8_t exported = 0;
    bool bitfield = false;
    bool metaSize = false;
    eStorageType storage = eStorageType::u8;
    eResourceType resourceType = eResourceType::none;
    wxString defaultName;
    int defaultColor = -1;
    std::vector<eParamListEntry> entries;
};
