#pragma once

#include <wx/string.h>

#include <string>
#include <vector>

// The text of the filter box: commas separate alternatives, and blanks separate words that must all occur.
class wxSGFilter
{
public:
    explicit wxSGFilter(const wxString& text = {});

    bool isActive() const { return !m_groups.empty(); }
    bool matches(std::wstring_view lowerCasePath) const;

private:
    using wxSGFilterGroup = std::vector<std::wstring>;

    std::vector<wxSGFilterGroup> m_groups;
};
