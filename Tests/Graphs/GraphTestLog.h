// Channels and logs for the tests of the graph log.
#pragma once

#include "Support/TestLog.h"
#include "UI/Graphs/GraphTab.h"

// Raw samples from the end of the log on, which stays where it is.
inline const eLogBuffer& logSamples(const wxString& name, eLogFrequency frequency, const std::vector<int32_t>& samples)
{
    eLogBuffer& buffer = theLogStore->getBufferFor(channelNamed(name), frequency);
    for (const int32_t sample : samples)
        buffer.append(sample);
    return buffer;
}

inline void advanceLog(int ticks)
{
    theLogStore->advanceEnd(ticks);
    theLogStore->updateVisibleEnd();
}

// The last part of each name: "rpm | clt iat, map" has two rows, the second with two axes.
inline std::string describeRows(const eGraphTab& tab)
{
    wxString text;
    for (const eGraphRow& row : tab.rows)
    {
        const char* separator = text.empty() ? "" : " | ";
        for (const eGraphAxis& axis : row.axes)
        {
            for (const eChannelSelection& selection : axis.selections)
                text << std::exchange(separator, " ") << selection.storedName().AfterLast('/');
            if (!axis.selections.empty())
                separator = ", ";
        }
    }
    return text.utf8_string();
}
