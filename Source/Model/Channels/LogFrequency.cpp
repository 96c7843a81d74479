#include "Model/Channels/LogFrequency.h"

#include <wx/string.h>

#include <cstdlib>

wxString getLogFrequencyText(eLogFrequency frequency)
{
    if (frequency >= eLogFrequency::off)
        return {};
    return wxString::Format("%d", ticksPerSecond / getLogPeriod(frequency));
}

eLogFrequency parseLogFrequencyText(const wxString& text)
{
    const long hertz = std::wcstol(text.wc_str(), nullptr, 10);
    for (unsigned code = 0; code < logFrequencyCode(eLogFrequency::off); ++code)
    {
        if (hertz == ticksPerSecond / logPeriods[code])
            return logFrequencyFromCode(code);
    }
    return eLogFrequency::off;
}
