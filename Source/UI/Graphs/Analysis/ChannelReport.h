#pragma once

#include "Model/Channels/ChannelRef.h"
#include "UI/Graphs/Analysis/LogProgress.h"

#include <wx/string.h>

#include <vector>

struct eChannelReportEntry
{
    wxString name;
    eChannelRef channel = {};
    eSampleRange range = {}; // Raw, like the sum.
    int64_t sum = 0;
    int count = 0;

    // Minimum, maximum and average; "-" for each when nothing was measured.
    std::array<wxString, 3> texts() const;
    // What the user knows the channel by; its name when the description has no such channel.
    wxString label() const;
};

// The extremes and averages of ten engine channels over the whole log. The first is the engine speed; the others
// count only while the engine runs.
class eChannelReport
{
public:
    eChannelReport();

    const std::vector<eChannelReportEntry>& entries() const { return m_entries; }

    // Whether the entries describe another log than the one in the store.
    bool isStale() const { return m_progress.isStale(); }

    // Takes in what has been logged since the last call.
    void update();

private:
    std::vector<eChannelReportEntry> m_entries;
    eLogProgress m_progress;
};
