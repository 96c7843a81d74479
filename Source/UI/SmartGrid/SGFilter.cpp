/*
 * Parses a filter text into alternatives split at commas, each a group of words split at spaces
 * that must all occur. A label can be tested directly with matches(), or in two stages: wordsIn()
 * turns it into a bit set of the words found, and matchesWords() compares that with the groups.
 */
#include "UI/SmartGrid/SGFilter.h"

#include "Common/Text.h"

#include <algorithm>

uint64_t characterBits(std::wstring_view text)
{
    uint64_t bits = 0;
    // Characters 64 apart share a bit, as 'a' (97) and '!' (33) do. A missing bit therefore proves
    // that a character is absent, while a set bit proves nothing.
    for (const wchar_t character : text)
        bits |= uint64_t{1} << (static_cast<uint32_t>(character) % 64);
    return bits;
}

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
    for (const wxSGFilterGroup& words : m_groups)
        for (const std::wstring& word : words)
            if (std::ranges::find(m_words, word) == m_words.end())
            {
                m_words.push_back(word);
                m_wordCharacters.push_back(characterBits(word));
            }
    // With too many words for the bit sets m_groupWords stays empty, and matchesWords() is false
    // for an active filter; matches() has no such limit.
    if (!hasFewWords())
        return;
    for (const wxSGFilterGroup& words : m_groups)
    {
        // For "oil temp, oil fan" the words are oil, temp and fan, and the groups become 3 and 5.
        uint64_t bits = 0;
        for (const std::wstring& word : words)
            bits |= uint64_t{1} << (std::ranges::find(m_words, word) - m_words.begin());
        m_groupWords.push_back(bits);
    }
}

uint64_t wxSGFilter::wordsIn(std::wstring_view lowerCaseLabel, uint64_t labelCharacters) const
{
    uint64_t bits = 0;
    for (size_t i = 0; i < m_words.size() && i < maxWords; ++i)
        if ((labelCharacters & m_wordCharacters[i]) == m_wordCharacters[i] &&
            lowerCaseLabel.find(m_words[i]) != std::wstring_view::npos)
            bits |= uint64_t{1} << i;
    return bits;
}

bool wxSGFilter::matchesWords(uint64_t words) const
{
    return !isActive() || std::ranges::any_of(m_groupWords, [&](uint64_t group) { return (words & group) == group; });
}

bool wxSGFilter::matches(std::wstring_view lowerCasePath) const
{
    const auto occurs = [&](const std::wstring& word) { return lowerCasePath.find(word) != std::wstring_view::npos; };
    return !isActive() || std::ranges::any_of(m_groups, [&](const wxSGFilterGroup& words) {
        return std::ranges::all_of(words, occurs);
    });
}
