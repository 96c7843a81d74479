// The developer trace: printf-style lines that go to the trace file, if one is open, and to the debugger output.
// Any thread may trace. "%s" takes wxString, narrow and wide texts alike. No line end is added.
#pragma once

#include "Common/Bytes.h"

void writeTrace(const wxString& text);
void writeWarning(const wxString& text);

// Whether a trace line goes anywhere: a line that goes nowhere is not even formatted.
bool isTraceWanted();

// Without arguments the text is taken as it stands.
template <class... Arguments>
wxString formatText(const wxString& format, const Arguments&... arguments)
{
    if constexpr (sizeof...(Arguments) == 0)
        return format;
    else
        return wxString::Format(format, arguments...);
}

template <class... Arguments>
void debugTrace(const wxString& format, const Arguments&... arguments)
{
    if (isTraceWanted())
        writeTrace(formatText(format, arguments...));
}

// Traces, and shows the text in a box captioned "WARNING". GUI thread only.
template <class... Arguments>
void debugWarning(const wxString& format, const Arguments&... arguments)
{
    writeWarning(formatText(format, arguments...));
}

// "01 02 03 04    05 "
void hexDumpTrace(eByteSpan bytes);

// Closes the current trace file, and starts a new one unless the path is empty.
void openTraceFile(const wxString& path = {});

// From now on a failed assertion of the toolkit is an error line in the trace, never a box for the user.
void traceToolkitAssertions();

// Silences traces and warnings.
void muteDebugTrace(bool muted);
bool isDebugTraceMuted();

// Silences traces and warnings while it lives, and then gives back what was before.
class eMutedTrace
{
public:
    eMutedTrace() : m_wasMuted{isDebugTraceMuted()} { muteDebugTrace(true); }
    ~eMutedTrace() { muteDebugTrace(m_wasMuted); }
    eMutedTrace(const eMutedTrace&) = delete;
    eMutedTrace& operator=(const eMutedTrace&) = delete;

private:
    bool m_wasMuted;
};

// While it lives, only the first warnings show a box: a damaged file can hold thousands of faults, and each box must be
// closed before the next. The rest are traced, and one box at the end says how many were not shown. GUI thread only.
class eWarningLimit
{
public:
    explicit eWarningLimit(size_t boxes = 20);
    ~eWarningLimit();
    eWarningLimit(const eWarningLimit&) = delete;
    eWarningLimit& operator=(const eWarningLimit&) = delete;

private:
    size_t m_granted;
    size_t m_outerBoxesLeft;
    size_t m_outerWithheld;
};
