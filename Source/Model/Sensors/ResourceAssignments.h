// The lines of the input and output assignment lists: for every input or output of the unit, each setting that
// selects it and whether that is sound.
#pragma once

#include "Common/Rgb.h"
#include "Model/Image/ParamList.h"

#include <wx/string.h>

#include <map>
#include <vector>

namespace assignmentColour
{
constexpr eRgb oneUser{166, 239, 174};
constexpr eRgb conflict{255, 80, 80}; // Outputs used twice, and inputs whose terminal another input uses.
constexpr eRgb sharedInput{255, 235, 156};
constexpr eRgb unused{240, 240, 240};
} // namespace assignmentColour

struct eAssignmentRow
{
    wxString resource;
    wxString function;
    wxString state;
    eRgb colour;

    bool operator==(const eAssignmentRow&) const = default;
};

// `resources` holds the enumeration of the inputs or outputs; `users` the settings that select them, by the low
// eight bits of their values (eProjectStructure::collectResourceUsers). Lines follow the resource numbers.
std::vector<eAssignmentRow> buildAssignmentRows(eResourceType type, const eParamList& resources,
                                                const std::multimap<uint8_t, wxString>& users);

// From the loaded description and the working image: "eInputIdx" or "eOutputIdx".
std::vector<eAssignmentRow> readAssignmentRows(eResourceType type, const wxString& enumeration);
