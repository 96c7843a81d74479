#include "UI/wx/DistinctNames.h"

#include <wx/dc.h>

#include <algorithm>
#include <optional>

namespace
{
const wxString ellipsis = wxString::FromUTF8("\xE2\x80\xA6");

size_t sharedBeginning(const wxString& a, const wxString& b)
{
    size_t at = 0;
    while (at < a.length() && at < b.length() && a[at] == b[at])
        ++at;
    return at;
}

bool separatesWords(wxUniChar character)
{
    return character == ' ' || character == '_' || character == '/' || character == '.' || character == '-';
}

// The start of the word in which the name parts from the most alike of the others; the name's length when it shares
// no beginning with any.
size_t partingWord(const wxString& name, std::span<const wxString> others)
{
    size_t shared = 0;
    for (const wxString& other : others)
    {
        if (other != name)
            shared = std::max(shared, sharedBeginning(name, other));
    }
    if (shared == 0)
        return name.length();
    size_t start = std::min(shared, name.length());
    while (start > 0 && !separatesWords(name[start - 1]))
        --start;
    return start;
}

// The longest beginning that `make` can be given and still fit; nullopt when not even one character fits.
std::optional<wxString> longestFitting(size_t most, int width, const std::function<int(const wxString&)>& widthOf,
                                       const std::function<wxString(size_t)>& make)
{
    size_t low = 1, high = most;
    std::optional<wxString> best;
    while (low <= high)
    {
        const size_t middle = (low + high) / 2;
        if (wxString candidate = make(middle); widthOf(candidate) <= width)
        {
            best = std::move(candidate);
            low = middle + 1;
        }
        else
            high = middle - 1;
    }
    return best;
}

// The beginning of the word before `start`, so that a number keeps the word that it counts: "Cylinder 12".
size_t wordBefore(const wxString& name, size_t start)
{
    size_t at = start;
    while (at > 0 && separatesWords(name[at - 1]))
        --at;
    while (at > 0 && !separatesWords(name[at - 1]))
        --at;
    return at;
}

bool isNumber(const wxString& text)
{
    return !text.empty() && std::ranges::all_of(text, [](wxUniChar c) { return wxIsdigit(c) || separatesWords(c); });
}

// The name's beginning up to `parting`, shortened, then the ellipsis and the rest; nullopt where fewer than `least`
// characters of the beginning would be left.
std::optional<wxString> withShortenedHead(const wxString& name, size_t parting, size_t least, int width,
                                          const std::function<int(const wxString&)>& widthOf)
{
    const wxString head = name.Left(parting);
    const wxString tail = name.Mid(parting);
    if (head.length() < least)
        return std::nullopt;
    const auto make = [&](size_t length) {
        wxString start = head.Left(length);
        start.Trim();
        return start + ellipsis + tail;
    };
    std::optional<wxString> fitting = longestFitting(head.length(), width, widthOf, make);
    if (!fitting || fitting->length() < least + ellipsis.length() + tail.length())
        return std::nullopt;
    return fitting;
}
} // namespace

wxString shortenDistinctly(const wxString& name, std::span<const wxString> others, int width,
                           const std::function<int(const wxString&)>& widthOf)
{
    if (name.empty() || widthOf(name) <= width)
        return name;
    const size_t parting = partingWord(name, others);
    if (parting == name.length())
    {
        // Nothing to tell apart: the beginning, as the toolkit cuts it.
        if (std::optional<wxString> fitting = longestFitting(name.length(), width, widthOf, [&](size_t length) {
                wxString start = name.Left(length);
                return start.Trim() + ellipsis;
            }))
            return *fitting;
        return ellipsis;
    }
    constexpr size_t readableBeginning = 3;
    if (const size_t counted = wordBefore(name, parting); isNumber(name.Mid(parting)) && counted > 0)
    {
        if (std::optional<wxString> fitting = withShortenedHead(name, counted, readableBeginning, width, widthOf))
            return *fitting;
    }
    if (std::optional<wxString> fitting = withShortenedHead(name, parting, 1, width, widthOf))
        return *fitting;
    // Without the beginning that all share: the word where it parts from them, and as much as fits after it.
    const wxString tail = name.Mid(parting);
    if (std::optional<wxString> fitting = longestFitting(tail.length(), width, widthOf,
                                                         [&](size_t length) {
                                                             wxString start = tail.Left(length);
                                                             start.Trim();
                                                             return ellipsis + start +
                                                                    (length < tail.length() ? ellipsis : wxString{});
                                                         });
        fitting && fitting->length() > 2 * ellipsis.length())
        return *fitting;
    // Only the end, as much of it as fits.
    if (std::optional<wxString> fitting =
            longestFitting(tail.length(), width, widthOf, [&](size_t length) { return ellipsis + tail.Right(length); }))
        return *fitting;
    return ellipsis;
}

wxString shortenDistinctly(const wxString& name, std::span<const wxString> others, int width, const wxDC& dc)
{
    return shortenDistinctly(name, others, width, [&dc](const wxString& text) { return dc.GetTextExtent(text).x; });
}
