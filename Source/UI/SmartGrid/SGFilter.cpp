#include "UI/SmartGrid/SGFilter.h"

#include "Common/Text.h"

#include <algorithm>

wxSGFilter::wxSGFilter(const wxString& text)
{
    for (const wxString& alternative : splitAndTrim(text.Lower(), ','))
    {
        wxSGFilterGroup words;
        for (const wxString& word : splitAndTrim(alternative, ' '))
            words.push_back(word.ToStdWstring());
        if (!words.empty())
            m_groups.push_back(std::move(words));
    }
}

bool wxSGFilter::matches(std::wstring_view lowerCasePath) const
{
    const auto occurs = [&](const std::wstring& word) { return lowerCasePath.find(word) != std::wstring_view::npos; };
    return !isActive() || std::ranges::any_of(m_groups, [&](const wxSGFilterGroup& words) {
        return std::ranges::all_of(words, occurs);
    });
}
