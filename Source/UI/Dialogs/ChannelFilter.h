// What the channel chooser lists for the text in its filter field.
#pragma once

#include <cstdint>
#include <vector>
#include <wx/string.h>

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
    // is a constant offers that constant first.
    std::vector<eChannelChoice> apply(const wxString& text) const;

private:
    std::vector<eChannelChoice> m_choices;
    std::vector<wxString> m_searchTexts;
    bool m_offerConstants;
};
