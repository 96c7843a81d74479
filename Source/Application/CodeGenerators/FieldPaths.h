// Expands pairs of access paths through the fields of registered types: one pair per field, joined with ".", and one
// per array element, indexed with "[i]".
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

using eFieldPathPair = std::pair<wxString, wxString>;

struct eFieldPathEntry
{
    wxString name;
    std::vector<eFieldPathPair> pairs;
};

class eFieldPathMap
{
public:
    void defineType(const eFieldPathEntry& entry);
    // A type without fields gives the base pair itself.
    void addPaths(eFieldPathEntry& target, const wxString& typeName, const wxString& first, const wxString& second);
    uint16_t addArrayPaths(eFieldPathEntry& target, const wxString& typeName, const wxString& first,
                           const wxString& second, uint16_t count);
    void clear() { m_types.clear(); }

    // An unknown name is added with no fields.
    const eFieldPathEntry& entry(const wxString& typeName) { return m_types[typeName.utf8_string()]; }

private:
    static void appendPaths(eFieldPathEntry& target, const eFieldPathEntry& type, const wxString& first,
                            const wxString& second);

    // Ordered by plain character codes.
    std::map<std::string, eFieldPathEntry> m_types;
};

// "prefix.first|prefix.second" for each pair, to the developer trace.
void traceFieldPaths(const wxString& prefix, const eFieldPathEntry& entry);
