#pragma once

#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

// One bit for each character of the text, some characters sharing one: a text holds another only where its bits
// hold the other's.
uint64_t characterBits(std::wstring_view text);

// The text of the filter box: commas separate alternatives, and blanks separate words that must all occur.
class wxSGFilter
{
public:
    explicit wxSGFilter(const wxString& text = {});

    bool isActive() const { return !m_groups.empty(); }
    bool matches(std::wstring_view lowerCasePath) const;

    // No word holds a blank, so a word occurs in a path of labels joined by blanks where it occurs in one of them: the
    // path need not be joined, nor searched again for each label added. That takes a filter of at most 64 words.
    bool hasFewWords() const { return m_words.size() <= maxWords; }
    // One bit for each word that occurs in the label, whose characterBits() those are.
    uint64_t wordsIn(std::wstring_view lowerCaseLabel, uint64_t labelCharacters) const;
    // Whether all the words of an alternative are among those.
    bool matchesWords(uint64_t words) const;

private:
    static constexpr size_t maxWords = 64;

    using wxSGFilterGroup = std::vector<std::wstring>;

    std::vector<wxSGFilterGroup> m_groups;
    std::vector<std::wstring> m_words; // Each once.
    std::vector<uint64_t> m_wordCharacters;
    std::vector<uint64_t> m_groupWords; // Of each alternative, where the filter has few words.
};
