#pragma once

// What a text log lists, without its window.

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <vector>

struct eChannelDef;

struct eLogGroupEntry
{
    uint16_t channel = 0;   // channelRef::deleted for an entry of a custom list whose channel is gone.
    std::optional<int> bit; // For the row of one bit of a bit field.
    wxString label;

    uint32_t reference() const;
    bool operator==(const eLogGroupEntry&) const = default;
};

std::vector<eLogGroupEntry> listLogGroupRows(const wxString& groupName);
std::vector<eLogGroupEntry> listCustomGroupRows(int number);

// The channels of the user's elements.
std::vector<eLogGroupEntry> listVariablesInspectorRows();

// The channel's label without the name of its group in front.
wxString labelInsideGroup(const eChannelDef& channel);
