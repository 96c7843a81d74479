/*
 * Splits the lowered search text into alternatives at commas and into words at spaces; a text
 * matches when it holds all words of one alternative.
 */
#include "Common/WordFilter.h"

#include "Common/Text.h"

eWordFilter::eWordFilter(const wxString& typed)
{
    for (const wxString& alternative : splitAndTrim(typed.Lower(), ','))
    {
        // An alternative without words would match every text, so "a,,b" must yield only two.
        if (!alternative.empty())
            m_alternatives.push_back(splitAndTrim(alternative, ' '));
    }
}

bool eWordFilter::matches(const wxString& lowerCaseText) const
{
    const auto isHeld = [&](const wxString& word) { return lowerCaseText.find(word) != wxString::npos; };
    const auto allAreHeld = [&](const std::vector<wxString>& words) { return std::ranges::all_of(words, isHeld); };
    return empty() || std::ranges::any_of(m_alternatives, allAreHeld);
}
