#include "Core/BackgroundExchanges.h"

#include "Common/Trace.h"
#include "Core/CommThread.h"
#include "Model/DeviceLink.h"
#include "Platform/Process.h"
#include "Protocol/PacketBuilder.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

#include <algorithm>

namespace
{
// The longest that the GUI thread waits for an event while an exchange runs. Events end the wait at once.
constexpr unsigned long turnMs = 10;

// Tells the GUI thread's timers that it is in the middle of an exchange, as holding the adapter lock would.
class eAwaitedExchange
{
public:
    eAwaitedExchange() { theCommThread->beginAwaiting(); }
    ~eAwaitedExchange() { theCommThread->endAwaiting(); }
    eAwaitedExchange(const eAwaitedExchange&) = delete;
    eAwaitedExchange& operator=(const eAwaitedExchange&) = delete;
};
}

eBackgroundExchanges::~eBackgroundExchanges()
{
    for (eAdopted& adopted : m_threads)
        adopted.thread.join();
}

void eBackgroundExchanges::adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended)
{
    std::vector<eAdopted> finished;
    {
        const std::lock_guard lock{m_lock};
        const auto done = std::stable_partition(m_threads.begin(), m_threads.end(),
                                                [](const eAdopted& adopted) { return !*adopted.ended; });
        std::move(done, m_threads.end(), std::back_inserter(finished));
        m_threads.erase(done, m_threads.end());
        m_threads.push_back({std::move(thread), std::move(ended)});
    }
    // Each has set its flag as its last step: joining returns at once.
    for (eAdopted& adopted : finished)
        adopted.thread.join();
}

size_t eBackgroundExchanges::count() const
{
    const std::lock_guard lock{m_lock};
    return m_threads.size();
}

void detachExchange(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended)
{
    if (!thread.joinable())
        return;
    if (theBackgroundExchanges)
        theBackgroundExchanges->adopt(std::move(thread), std::move(ended));
    else
        thread.join();
}

bool eExchangeProgress::report(int value, const wxString& text)
{
    if (wxThread::IsMain())
        return m_progress.update(value, text);
    std::unique_lock lock{m_lock};
    m_pending = eReport{value, text};
    m_answer.reset();
    // So that the event loop turns at once rather than at its next event.
    wxWakeUpIdle();
    m_answered.wait(lock, [this] { return m_answer.has_value(); });
    return *m_answer;
}

void eExchangeProgress::serve()
{
    std::optional<eReport> pending;
    {
        const std::lock_guard lock{m_lock};
        pending = std::exchange(m_pending, std::nullopt);
    }
    if (!pending)
        return;
    const bool goOn = m_progress.update(pending->value, pending->text);
    {
        const std::lock_guard lock{m_lock};
        m_answer = goOn;
    }
    m_answered.notify_one();
}

bool awaitExchange(const std::function<bool()>& exchange, eExchangeProgress* progress)
{
    // A thread that holds the adapter lock is inside an exchange of its own, for which the thread would wait. Without
    // a communication thread, as in a test of a window alone, no exchange waits for a unit.
    wxEventLoopBase* const loop = wxThread::IsMain() ? wxEventLoopBase::GetActive() : nullptr;
    if (!loop || !theCommThread || theCommThread->holdsAdapterLock())
        return exchange();
    if (isAwaitingExchange())
    {
        debugTrace("ERROR: an exchange was asked for while another was awaited\n");
        return false;
    }

    struct eRun
    {
        std::atomic<bool> ended = false;
        bool result = false;
        std::exception_ptr failure;
    } run;
    const eAwaitedExchange awaited;
    std::thread thread{[&] {
        setThreadName("exchange");
        try
        {
            run.result = exchange();
        }
        catch (...)
        {
            run.failure = std::current_exception();
        }
        run.ended = true;
        wxWakeUpIdle();
    }};
    while (!run.ended)
    {
        loop->DispatchTimeout(turnMs);
        // The console application's own pointer: the link uses none of the toolkit's windows.
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->ProcessPendingEvents();
        if (progress)
            progress->serve();
    }
    thread.join();
    if (run.failure)
        std::rethrow_exception(run.failure);
    return run.result;
}

bool isAwaitingExchange()
{
    // One asked for by an event between the turns of another's wait would wait for the adapter, and the other for an
    // answer to its progress, which comes only after this one.
    return wxThread::IsMain() && wxEventLoopBase::GetActive() && theCommThread && !theCommThread->holdsAdapterLock() &&
           theCommThread->isExchangeUnderWay();
}

bool behindProgress(const wxString& title, const wxString& text, const std::function<bool()>& step)
{
    const auto progress = thePrompter->startProgress(title, text, 1, false);
    return step();
}

bool awaitBehindProgress(const wxString& title, const wxString& text, const std::function<bool()>& exchange)
{
    return behindProgress(title, text, [&] { return awaitExchange(exchange); });
}

bool awaitBehindProgress(const wxString& title, const wxString& text, int maximum, bool cancellable,
                         const std::function<bool(eExchangeProgress&)>& exchange)
{
    const auto dialog = thePrompter->startProgress(title, text, maximum, cancellable);
    eExchangeProgress progress{*dialog};
    return awaitExchange([&] { return exchange(progress); }, &progress);
}

bool sendBehindProgress(const wxString& title, const wxString& text, ePacketBuilder& builder)
{
    eIDeviceLink& link = deviceLink();
    if (awaitBehindProgress(title, text, [&] { return link.sendPacket(builder); }))
        return true;
    // A unit that did not answer ends the connection, which the status bar shows.
    if (isAwaitingExchange() && !builder.empty())
        showErrorBox(title + ": the device was busy with another request, and nothing was sent.\n"
                             "The device does not hold the values that you see.");
    return false;
}
