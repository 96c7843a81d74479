// The exchanges with a unit that run on threads of their own, so that the GUI thread never waits for a unit that takes
// its time or has stopped answering while the transport tries again.
//
// Keeps the threads of exchanges whose window has gone: a pane that is closed while its read waits for a unit that
// no longer answers hands the thread over and goes at once. The threads end before the transport does.
#pragma once

#include "Common/Prompter.h"
#include "Common/Single.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class ePacketBuilder;

class eBackgroundExchanges
{
public:
    eBackgroundExchanges() = default;
    // Waits for the threads that have not ended.
    ~eBackgroundExchanges();
    eBackgroundExchanges(const eBackgroundExchanges&) = delete;
    eBackgroundExchanges& operator=(const eBackgroundExchanges&) = delete;

    // Takes a thread that sets `ended` as its last step, and joins those handed over before it that have ended.
    void adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended);
    size_t count() const;

private:
    struct eAdopted
    {
        std::thread thread;
        std::shared_ptr<const std::atomic<bool>> ended;
    };

    mutable std::mutex m_lock;
    std::vector<eAdopted> m_threads;
};

inline eSingle<eBackgroundExchanges> theBackgroundExchanges;

// Hands `thread` to `theBackgroundExchanges`, or, where there is none, waits for it.
void detachExchange(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended);

// What an exchange that runs on a thread of its own tells the user, through a progress that the GUI thread shows. The
// exchange's thread waits for each answer, so that a Cancel stops it where the user saw it.
class eExchangeProgress
{
public:
    explicit eExchangeProgress(eIProgress& progress) : m_progress{progress} {}

    // From any thread. False when the user cancelled.
    bool report(int value, const wxString& text);
    // On the GUI thread: answers the report that waits, if one does.
    void serve();

private:
    struct eReport
    {
        int value = 0;
        wxString text;
    };

    eIProgress& m_progress;
    std::mutex m_lock;
    std::condition_variable m_answered;
    std::optional<eReport> m_pending;
    std::optional<bool> m_answer;
};

// On the GUI thread: runs `exchange` on a thread of its own and waits for it with the event loop turning, so that the
// window paints and the timers run while the unit takes its time or has stopped answering. The caller keeps the user's
// input out meanwhile, with a modal progress, so that nothing starts that the exchange would have to wait for.
// `progress` is served between events. Without an event loop or a communication thread, off the GUI thread, or with
// the adapter lock held, it runs `exchange` itself. False, and nothing is asked, while it awaits another exchange
// already.
bool awaitExchange(const std::function<bool()>& exchange, eExchangeProgress* progress = nullptr);
// Whether `awaitExchange` would refuse an exchange now: on the GUI thread while it awaits another.
bool isAwaitingExchange();

// On the GUI thread: `step` runs while a modal progress of `title` and `text` keeps the user's input out, and awaits
// the exchanges that it asks for (`awaitExchange`). The progress is gone when it returns, before any message.
bool behindProgress(const wxString& title, const wxString& text, const std::function<bool()>& step);

// `awaitExchange` behind a modal progress of `title` and `text`: a unit that has stopped answering freezes no window
// while the transport asks it again, and the user starts nothing meanwhile. False, and nothing is asked, while another
// exchange is awaited.
bool awaitBehindProgress(const wxString& title, const wxString& text, const std::function<bool()>& exchange);
// The same with a progress of `maximum` steps, which `exchange` reports to from its thread.
bool awaitBehindProgress(const wxString& title, const wxString& text, int maximum, bool cancellable,
                         const std::function<bool(eExchangeProgress&)>& exchange);

// Sends `builder` to the unit (`awaitBehindProgress`), for a change that the project holds already. While another
// exchange is awaited nothing is sent, and the user is told that the device does not hold the values shown. True when
// the unit acknowledged it.
bool sendBehindProgress(const wxString& title, const wxString& text, ePacketBuilder& builder);
