#pragma once

#include "Model/Channels/ChannelSelection.h"

#include <optional>
#include <utility>

struct eChannelDef;

// What a cell of the tune display shows at this moment.
struct eTuneDisplayReading
{
    const eChannelDef* channel = nullptr; // Null when the cell has none.
    std::optional<wxString> value;
    wxString label;
    bool inAlarm = false;

    bool operator==(const eTuneDisplayReading&) const = default;
};

// One place of the tune display's grid.
struct eTuneDisplayCell
{
    eTuneDisplayReading read() const;

    eChannelSelection selection;

private:
    // The text of the value it read last: a value that stands still is not formatted again.
    struct eValueText
    {
        double value = 0;
        float divider = 0;
        wxString text;
    };
    mutable std::optional<eValueText> m_valueText;
};

// The value of a channel that the cells show: the newest, or while the graph log is paused the one at its cursor; 0
// when it has none.
double shownValueOf(const wxString& channelName);

// Two lines; the second is empty unless the text is longer than the limit and has a blank in its second half.
std::pair<wxString, wxString> splitLabel(const wxString& text, size_t limit);
