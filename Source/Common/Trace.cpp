/*
 * Sends trace lines to an optional file and to the debugger output, and warnings to message boxes
 * as well. writeWarning passes through writeTrace and then spends one box of the innermost
 * eWarningLimit, whose budget and withheld count live in two globals that the constructor replaces
 * and the destructor restores. The mute flag stops both paths; it and traceFileOpen are atomic, so
 * isTraceWanted reads them without the mutex.
 */
#include "Common/Trace.h"

#include "Common/Prompter.h"
#include "Platform/Process.h"

#include <fstream>
#include <wx/debug.h>

namespace
{
std::atomic<bool> traceMuted;
std::mutex traceMutex;
std::ofstream traceFile; // Guarded by traceMutex.
std::atomic<bool> traceFileOpen;

// Of the innermost warning limit; GUI thread only.
size_t warningBoxesLeft = SIZE_MAX;
size_t warningsWithheld;
}

bool isTraceWanted()
{
    return !traceMuted && (traceFileOpen || isDebuggerOutputWanted());
}

void writeTrace(const wxString& text)
{
    if (traceMuted)
        return;
    const std::scoped_lock lock{traceMutex};
    if (traceFile.is_open())
    {
        // A write that failed (a full disk) must not silence the trace for good once there is room again.
        traceFile.clear();
        traceFile << text.utf8_string() << std::flush;
    }
    writeDebuggerOutput(text);
}

void writeWarning(const wxString& text)
{
    if (traceMuted)
        return;
    writeTrace("WARNING: " + text + (text.EndsWith("\n") ? "" : "\n"));
    if (warningBoxesLeft == 0)
    {
        ++warningsWithheld;
        return;
    }
    // SIZE_MAX stands for no limit and is not counted down.
    if (warningBoxesLeft != SIZE_MAX)
        --warningBoxesLeft;
    showMessageBox(text, wxOK | wxICON_WARNING, "WARNING");
}

// An inner limit gets no more than the outer one has left, and is charged to it at the end: with 5
// left outside, a request for 20 grants 5, and 3 boxes shown leave 2. m_granted must be
// initialized first, as the next initializer uses it.
eWarningLimit::eWarningLimit(size_t boxes)
    : m_granted{std::min(boxes, warningBoxesLeft)}, m_outerBoxesLeft{std::exchange(warningBoxesLeft, m_granted)},
      m_outerWithheld{std::exchange(warningsWithheld, 0)}
{
}

eWarningLimit::~eWarningLimit()
{
    const size_t shown = m_granted - warningBoxesLeft;
    const size_t withheld = std::exchange(warningsWithheld, m_outerWithheld);
    warningBoxesLeft = m_outerBoxesLeft == SIZE_MAX ? SIZE_MAX : m_outerBoxesLeft - shown;
    if (withheld > 0)
        showMessageBox(withheld == 1 ? wxString{"1 further warning was not shown."}
                                     : wxString::Format("%zu further warnings were not shown.", withheld),
                       wxOK | wxICON_WARNING, "WARNING");
}

void hexDumpTrace(eByteSpan bytes)
{
    wxString text;
    for (size_t i = 0; i < bytes.size(); ++i)
        text << (i > 0 && i % 4 == 0 ? "   " : "") << wxString::Format("%02X ", bytes[i]);
    writeTrace(text);
}

void openTraceFile(const wxString& path)
{
    std::unique_lock lock{traceMutex};
    traceFile = path.empty() ? std::ofstream{} : std::ofstream{path.utf8_string()};
    const bool failed = !path.empty() && !traceFile.is_open();
    traceFileOpen = traceFile.is_open();
    // debugWarning ends in writeTrace, which locks the same non-recursive mutex, so still holding
    // it there would deadlock.
    lock.unlock();
    if (failed)
        debugWarning("ERROR: Could not create file '%s'.\n", path);
}

void muteDebugTrace(bool muted)
{
    traceMuted = muted;
}

bool isDebugTraceMuted()
{
    return traceMuted;
}

void traceToolkitAssertions()
{
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& function, const wxString& condition, const wxString& text) {
            // Goes straight to writeTrace, since writeWarning would open a box and is bound to the
            // GUI thread.
            writeTrace(wxString::Format("ERROR: toolkit assertion \"%s\" failed in %s (%s:%d): %s\n", condition,
                                        function, file, line, text));
        });
}
