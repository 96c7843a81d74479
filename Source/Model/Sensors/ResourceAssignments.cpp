/*
 * Builds the rows that show which settings use each input or output. readAssignmentRows fetches
 * the resource list and the users from the loaded globals, while buildAssignmentRows works on its
 * arguments alone. It maps numbers to names, counts the users of each number, then walks the names
 * in ascending number order and adds either one row for an unused resource or one row per user.
 * State and colour follow from the counts and, for inputs, from the table of shared terminals.
 */
#include "Model/Sensors/ResourceAssignments.h"

#include "Model/Description/ProjectStructure.h"
#include "Model/Image/MemoryMap.h"

#include <array>
#include <optional>

namespace
{
constexpr int resourceNumbers = 256;

// Each pair is listed from both sides, so one lookup by input finds the partner whichever of the
// two is asked for.
struct eSharedTerminal
{
    int input;
    int partner;
    const char* partnerName;
};

// Inputs that share a terminal on a connector: only one of each pair can be used.
constexpr eSharedTerminal sharedTerminals[] = {
    {9, 29, "Analog 19"},
    {10, 30, "Analog 20"},
    {29, 9, "Digital 9"},
    {30, 10, "Digital 10"},
};

std::optional<eSharedTerminal> sharedTerminalOf(int input)
{
    for (const eSharedTerminal& shared : sharedTerminals)
    {
        if (shared.input == input)
            return shared;
    }
    return std::nullopt;
}
} // namespace

std::vector<eAssignmentRow> buildAssignmentRows(eResourceType type, const eParamList& resources,
                                                const std::multimap<uint8_t, wxString>& users)
{
    std::map<int, wxString> names;
    for (const eParamListEntry& entry : resources.entries)
    {
        // Value 0 gets no row. Only the low byte is the number; where two entries share it, the
        // later name wins.
        if (entry.value != 0)
            names[entry.value & 0xFF] = entry.name;
    }
    std::array<int, resourceNumbers> userCount{};
    for (const auto& [number, user] : users)
        ++userCount[number];
    // A setting whose value carries the resource with the conflict mark; there is none beyond 255.
    const auto markedCount = [&](int number) {
        return number + outputConflictMark < resourceNumbers ? userCount[number + outputConflictMark] : 0;
    };

    const bool inputs = type == eResourceType::input;
    const eRgb multipleUse = inputs ? assignmentColour::sharedInput : assignmentColour::conflict;
    std::vector<eAssignmentRow> rows;
    for (const auto& [number, name] : names)
    {
        std::optional<eSharedTerminal> shared = inputs ? sharedTerminalOf(number) : std::nullopt;
        // A shared terminal matters only while the partner has a user. With input 9 free and 29 in
        // use, 9 is reported as not available because of 'Analog 19'; with both in use, each shows
        // a conflict.
        if (shared && userCount[shared->partner] == 0)
            shared.reset();

        if (userCount[number] == 0 && markedCount(number) == 0)
        {
            rows.push_back({name, "-",
                            shared ? wxString::Format("Not available, because '%s' in use", shared->partnerName)
                                   : wxString{"Unassigned"},
                            assignmentColour::unused});
            continue;
        }

        eRgb colour = userCount[number] > 1 ? multipleUse : assignmentColour::oneUser;
        wxString state = "Assigned";
        if (inputs && userCount[number] != 0)
        {
            if (shared)
            {
                state = wxString::Format("Conflict, because '%s' uses the same terminal on a connector",
                                         shared->partnerName);
                colour = assignmentColour::conflict;
            }
            else if (userCount[number] >= 2)
                state = "Assigned to multiple functions";
        }
        const auto [first, last] = users.equal_range(static_cast<uint8_t>(number));
        for (auto user = first; user != last; ++user)
            rows.push_back({name, user->second, state, colour});
        // Marked users have a key of their own, so they need a second range. A resource with
        // marked users only gets no rows from the loop above, since its first range is empty.
        if (markedCount(number) != 0)
        {
            const auto [firstMarked, lastMarked] = users.equal_range(static_cast<uint8_t>(number + outputConflictMark));
            for (auto user = firstMarked; user != lastMarked; ++user)
                rows.push_back({name, user->second, "Conflict", multipleUse});
        }
    }
    return rows;
}

std::vector<eAssignmentRow> readAssignmentRows(eResourceType type, const wxString& enumeration)
{
    return buildAssignmentRows(type, theMemoryMap->findParamListChecked(enumeration),
                               theProjectStructure->collectResourceUsers(type));
}
