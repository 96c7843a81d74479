// What the channel chooser lists for the text in its filter field.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>
#include <wx/string.h>

class eWordFilter;

struct eChannelChoice
{
    uint32_t reference = 0;
    wxString label;
    wxString name;
    wxString unit;
};

class eChannelFilter
{
public:
    // Offers the channels, and their bits, from the first id to the last.
    eChannelFilter(unsigned firstId, unsigned lastId, bool offerConstants);

    // The choices whose label or name holds every word, whatever its case; commas separate alternatives. A text that
    // is a constant offers that constant first. The best match comes first: a channel that the words name, with no
    // other words, before one that only holds them; words at the starts of words before words inside; the sensors and
    // the engine before the rest, and the flags and the streams last; then in the order of the labels.
    std::vector<eChannelChoice> apply(const wxString& text) const;

private:
    struct eWords
    {
        std::vector<wxString> label; // The first is the group.
        std::vector<wxString> name;  // The parts of the stored name.
        int kind = 0;
    };

    // How near a choice comes to the typed words, the nearest the least: whether words of its label went untyped, how
    // many typed words lie inside words, its kind, and how many of its words went untyped.
    using eRank = std::tuple<bool, int, int, int>;
    eRank rank(const eWordFilter& filter, size_t choice) const;

    std::vector<eChannelChoice> m_choices;
    std::vector<wxString> m_searchTexts;
    std::vector<eWords> m_words;
    bool m_offerConstants;
};
