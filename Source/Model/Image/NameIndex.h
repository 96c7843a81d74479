// Finds a position in a list by name. When names repeat, the first one wins.
#pragma once

#include <wx/string.h>

#include <string_view>
#include <unordered_map>

class eNameIndex
{
public:
    void add(const wxString& name, int position) { m_positions.try_emplace(name, position); }
    void clear() { m_positions.clear(); }

    // -1 when there is no such name.
    int find(const wxString& name) const
    {
        const auto found = m_positions.find(name);
        return found == m_positions.end() ? -1 : found->second;
    }

private:
    struct eHash
    {
        size_t operator()(const wxString& name) const
        {
            return std::hash<std::wstring_view>{}({name.wc_str(), name.length()});
        }
    };

    std::unordered_map<wxString, int, eHash> m_positions;
};
