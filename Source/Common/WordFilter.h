// What the user types into a search field: "ign tim,fuel" finds what holds both "ign" and "tim", and what holds "fuel".
#pragma once

#include <vector>
#include <wx/string.h>

class eWordFilter
{
public:
    explicit eWordFilter(const wxString& typed);

    // A filter without words matches everything.
    bool empty() const { return m_alternatives.empty(); }
    bool matches(const wxString& lowerCaseText) const;
    // The lower-case words of each alternative.
    const std::vector<std::vector<wxString>>& alternatives() const { return m_alternatives; }

private:
    std::vector<std::vector<wxString>> m_alternatives;
};
