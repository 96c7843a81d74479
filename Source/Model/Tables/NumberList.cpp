/*
 * Turns text into a list of whole numbers and back, marking the list as faulty instead of stopping
 * at a bad word.
 */
#include "Model/Tables/NumberList.h"

#include <charconv>

void eNumberList::fitTo(size_t count)
{
    // Surplus values are cut off without making the list faulty.
    faulty = faulty || values.size() < count;
    values.resize(count);
}

eNumberList parseNumberList(const wxString& text)
{
    constexpr const char* blanks = " \t\r\n";
    const std::string bytes = text.utf8_string();

    eNumberList list;
    for (size_t start = bytes.find_first_not_of(blanks); start != std::string::npos;)
    {
        const size_t end = std::min(bytes.find_first_of(blanks, start), bytes.size());
        int32_t value = 0;
        // from_chars takes a minus but no plus, so a leading plus is skipped. The number must fill
        // the word: "12.5" stops at the point and counts as 0.
        const auto [stop, error] = std::from_chars(&bytes[start + (bytes[start] == '+')], &bytes[end], value);
        const bool isNumber = error == std::errc{} && stop == &bytes[end];
        list.values.push_back(isNumber ? value : 0);
        list.faulty = list.faulty || !isNumber;
        start = bytes.find_first_not_of(blanks, end);
    }
    return list;
}

wxString formatNumberList(const std::vector<int32_t>& values)
{
    std::string text;
    for (const int32_t value : values)
        text += (text.empty() ? "" : " ") + std::to_string(value);
    return wxString::FromAscii(text.c_str());
}
