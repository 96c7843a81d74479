/*
 * Runs a job on a second thread while the GUI thread keeps its event loop turning, then hands back
 * the outcome. The two threads share the progress object, whose fields are atomic, and an end flag
 * guarded by a mutex. User input is held back for the first moment; if the job outlasts it, a
 * progress dialog takes over until the job has ended.
 */
#include "UI/wx/WorkBehindProgress.h"

#include "Common/Prompter.h"
#include "Platform/Clock.h"
#include "Platform/Process.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace
{
// The longest that the GUI thread waits between two turns of its event loop: well within the desktop's patience.
constexpr int turnMs = 10;
}

bool runBehindProgress(const wxString& title, const wxString& text, const std::function<void(eWorkProgress&)>& work)
{
    eWorkProgress progress;
    wxEventLoopBase* const loop = wxThread::IsMain() ? wxEventLoopBase::GetActive() : nullptr;
    if (!loop)
    {
        work(progress);
        return !progress.cancelled();
    }

    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
    std::exception_ptr failure;
    std::thread worker{[&] {
        setThreadName("work");
        try
        {
            work(progress);
        }
        catch (...)
        {
            // An exception that left the thread's function would end the program, so it is kept
            // for the caller's thread.
            failure = std::current_exception();
        }
        {
            const std::lock_guard guard{lock};
            finished = true;
        }
        ended.notify_all();
        wxWakeUpIdle();
    }};
    const auto hasEnded = [&] {
        const std::lock_guard guard{lock};
        return finished;
    };
    const auto waitATurn = [&] {
        std::unique_lock guard{lock};
        ended.wait_for(guard, std::chrono::milliseconds(turnMs), [&] { return finished; });
    };

    // A quick job shows no window: for a moment the event loop goes on with everything but the user's input.
    const uint64_t start = getPerfCounter();
    while (!hasEnded() && getElapsedSeconds(start) < workQuietSeconds)
    {
        loop->YieldFor(wxEVT_CATEGORY_ALL & ~wxEVT_CATEGORY_USER_INPUT);
        waitATurn();
    }
    if (workQuietSeconds <= 0 || !hasEnded())
    {
        const auto dialog = thePrompter->startProgress(title, text, eWorkProgress::steps, true);
        do
        {
            // After Cancel the dialog stays and the loop keeps turning until the work notices and
            // ends.
            if (!progress.cancelled() && !dialog->update(progress.done()))
                progress.cancel();
            loop->DispatchTimeout(turnMs);
            if (wxAppConsole* app = wxAppConsole::GetInstance())
                app->ProcessPendingEvents();
        } while (!hasEnded());
    }
    // Joined before `failure` is read, since the worker writes it and uses this function's locals
    // by reference.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return !progress.cancelled();
}
