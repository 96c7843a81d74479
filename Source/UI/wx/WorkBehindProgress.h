// Work on the user's data that may take long, such as reading a big file, run on a thread of its own behind a modal
// progress with Cancel: the windows paint and answer the desktop meanwhile, and the user starts nothing else.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <wx/string.h>

// What the work and the progress share. The work looks at `cancelled` between its steps and ends early when it is set.
class eWorkProgress
{
public:
    static constexpr int steps = 1000;

    // From the work's thread: the part done, in steps of the whole.
    void setDone(double fraction) { m_done = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * steps); }
    int done() const { return m_done; }
    bool cancelled() const { return m_cancelled; }
    void cancel() { m_cancelled = true; }

private:
    std::atomic<int> m_done = 0;
    std::atomic<bool> m_cancelled = false;
};

// How long work runs before its progress shows: a small file opens without one. With 0 (in tests) every work shows
// its progress, and is asked at least once whether to go on.
inline double workQuietSeconds = 0.2;

// On the GUI thread: runs `work` on a thread of its own, turning the event loop until it has ended; after
// `workQuietSeconds` a progress of `title` and `text` shows, whose Cancel sets `cancelled`. Without an event loop the
// work runs on this thread. False when the user cancelled; what the work threw is thrown here.
bool runBehindProgress(const wxString& title, const wxString& text, const std::function<void(eWorkProgress&)>& work);
