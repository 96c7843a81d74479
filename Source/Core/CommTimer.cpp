#include "Core/CommTimer.h"

#include "Core/BackgroundExchanges.h"
#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/LogFiles/LogRecorder.h"
#include "Core/Transport.h"
#include "Platform/Process.h"

#include <wx/app.h>

#include <thread>

namespace
{
constexpr int ticksBetweenSearches = 500 / eCommTimer::periodMs;
constexpr int selectTimeoutMs = 200;
}

void eCommTimer::start()
{
    // The start-up search may have begun before.
    if (!m_alive)
        m_alive = std::make_shared<const bool>(true);
    m_ticker.emplace(periodMs, [this] { tick(eSearchRun::inBackground); });
}

void eCommTimer::stop()
{
    m_ticker.reset();
    m_alive.reset();
    m_searching = false;
    m_startup.reset();
}

void eCommTimer::tick(eSearchRun run)
{
    // A progress dialog, or the wait for an exchange that another thread runs, lets the timer run in the middle of it.
    if (theCommThread->isExchangeUnderWay() || m_comm.state().isUpgrading())
        return;
    if (m_comm.isConnected())
        tickConnected(run);
    else if ((run == eSearchRun::waiting || !m_searching) && isSearchWanted() && isSearchDue())
        enumerateAndConnect(run);
}

bool eCommTimer::isSearchWanted() const
{
    return !m_comm.isConnected() && m_comm.state().isOnline() && m_comm.state().isAutoConnectAllowed() &&
           !m_comm.state().isUpgrading() && !theCommThread->isExchangeUnderWay();
}

bool eCommTimer::isSearchDue()
{
    if (--m_ticksUntilSearch > 0)
        return false;
    m_ticksUntilSearch = ticksBetweenSearches;
    return true;
}

void eCommTimer::tickConnected(eSearchRun run)
{
    m_comm.liveLog().drainLogQueue();

    // After a refused write the unit no longer holds what the screen shows; connecting again puts that to the user.
    bool lost = theTransport->takeRefusedPacket() && !m_comm.isInBootloader();
    lost |= theCommThread->hasReceiveError();
    // A bootloader sends no log whose absence would tell: it is selected again now and then, which it answers.
    if (!lost && m_comm.isInBootloader() && (run == eSearchRun::waiting || !m_searching) && isSearchDue())
    {
        if (run == eSearchRun::inBackground)
            startBootloaderCheck();
        else
        {
            ++m_generation;
            m_searching = false;
            lost = !m_comm.deviceList().selectDevice(m_comm.getCurrentDeviceIndex(), selectTimeoutMs) ||
                   !m_comm.isInBootloader();
        }
    }

    if (lost)
        m_comm.setConnected(false);
    else
        m_comm.state().updateStatusAndAlarms();
    m_comm.liveLog().deliverPending();
}

void eCommTimer::enumerateAndConnect(eSearchRun run)
{
    const eAutoConnectPause pause{m_comm.state()};
    if (!m_comm.adapter().wasProbed())
        m_comm.connectOnStartup(false);
    else if (m_comm.isAdapterLost() && m_comm.host().isMainWindowActive())
        m_comm.promptAdapterLost();
    else if (!m_comm.isAdapterLost() && !m_comm.isAdapterOpen())
        m_comm.adapter().probe();
    if (!m_comm.isAdapterOpen())
        return;
    if (run == eSearchRun::inBackground)
    {
        startSearch();
        return;
    }
    // What a search on another thread finds comes too late to count.
    ++m_generation;
    m_searching = false;

    // An adapter that was unplugged takes no frames. It is looked for again from the next search on.
    if (!m_comm.deviceList().enumerateDevices())
        m_comm.adapter().closeAdapters();
    else if (m_comm.deviceList().refusal() == eDeviceList::eRefusal::None &&
             m_comm.deviceList().selectDevice(m_comm.getCurrentDeviceIndex(), selectTimeoutMs))
        m_comm.connectDevice(true);
}

template <class Result>
void eCommTimer::runInBackground(std::function<Result()> exchange, std::function<void(Result)> done)
{
    m_searching = true;
    auto ended = std::make_shared<std::atomic<bool>>(false);
    std::thread thread{
        [exchange = std::move(exchange), done = std::move(done), ended, alive = std::weak_ptr<const bool>{m_alive}] {
            setThreadName("search");
            Result result = exchange();
            // The console application's own pointer: the link uses none of the toolkit's windows.
            if (wxAppConsole* app = wxAppConsole::GetInstance())
                app->CallAfter([done, alive, result = std::move(result)]() mutable {
                    if (!alive.expired())
                        done(std::move(result));
                });
            *ended = true;
        }};
    detachExchange(std::move(thread), std::move(ended));
}

// What was found is taken over only while a search is still wanted: a connect, a prompt or an exchange that came
// meanwhile has the last word, and the next search asks again.
void eCommTimer::startSearch()
{
    const unsigned generation = ++m_generation;
    runInBackground<eDeviceList::eSearchResult>(
        [search = m_comm.deviceList().beginSearch()] { return eDeviceList::searchBus(search); },
        [this, generation](eDeviceList::eSearchResult result) {
            if (generation != m_generation)
                return;
            m_searching = false;
            if (!isSearchWanted())
                return;
            // An adapter that was unplugged takes no frames. It is looked for again from the next search on.
            if (!m_comm.deviceList().finishSearch(std::move(result)))
                m_comm.adapter().closeAdapters();
            else if (m_comm.deviceList().refusal() == eDeviceList::eRefusal::None)
                startSelect(generation);
        });
}

void eCommTimer::selectInBackground(unsigned generation, std::function<bool()> stillWanted,
                                    std::function<void(bool)> finish)
{
    const size_t index = m_comm.getCurrentDeviceIndex();
    const std::optional<eFrameBytes> announcement = m_comm.deviceList().beginSelect(index);
    if (!announcement)
        return;
    runInBackground<std::optional<eVersionFrame>>(
        [announcement = *announcement] { return eDeviceList::selectOnBus(announcement, selectTimeoutMs); },
        [this, generation, index, announcement = *announcement, stillWanted = std::move(stillWanted),
         finish = std::move(finish)](std::optional<eVersionFrame> version) {
            if (generation != m_generation)
                return;
            m_searching = false;
            const eConnectedDevice* current = m_comm.getCurrentDevice();
            // The list may have been searched again meanwhile.
            if (!stillWanted() || !current || announcementFrame(current->getIdentity()) != announcement)
                return;
            finish(m_comm.deviceList().finishSelect(index, version));
        });
}

void eCommTimer::startSelect(unsigned generation)
{
    selectInBackground(
        generation, [this] { return isSearchWanted(); },
        [this](bool answered) {
            if (answered)
                m_comm.connectDevice(true);
        });
}

// The answer counts only while the same bootloader is still connected and nothing else has asked it meanwhile: a
// connect, an upgrade or an exchange that came in between has the last word, and the next check asks again.
void eCommTimer::startBootloaderCheck()
{
    selectInBackground(
        ++m_generation,
        [this] {
            return m_comm.isConnected() && m_comm.isInBootloader() && !m_comm.state().isUpgrading() &&
                   !theCommThread->isExchangeUnderWay();
        },
        [this](bool answered) {
            if (!answered || !m_comm.isInBootloader())
                m_comm.setConnected(false);
        });
}

void eCommTimer::startStartupSearch()
{
    if (!m_alive)
        m_alive = std::make_shared<const bool>(true);
    m_startup.emplace();
    const unsigned generation = ++m_generation;
    runInBackground<eDeviceList::eSearchResult>(
        [search = m_comm.deviceList().beginSearch()] { return eDeviceList::searchBus(search); },
        [this, generation](eDeviceList::eSearchResult result) {
            if (generation == m_generation)
                m_searching = false;
            if (!m_startup)
                return;
            m_startup->answered = true;
            if (generation == m_generation)
                m_startup->result = std::move(result);
            if (m_startup->done)
                finishStartupSearch();
        });
}

void eCommTimer::connectAfterStartupSearch(std::function<void()> done)
{
    if (!m_startup)
        return done();
    m_startup->done = std::move(done);
    if (m_startup->answered)
        finishStartupSearch();
}

// As a due search of a caller that waits: what a connect, a prompt or an exchange that came meanwhile did has the last
// word.
void eCommTimer::finishStartupSearch()
{
    eStartupSearch startup = std::move(*m_startup);
    m_startup.reset();
    if (!startup.result || !isSearchWanted())
        return startup.done();
    m_ticksUntilSearch = ticksBetweenSearches;
    const eAutoConnectPause pause{m_comm.state()};
    // An adapter that was unplugged takes no frames. It is looked for again from the next search on.
    if (!m_comm.deviceList().finishSearch(std::move(*startup.result)))
        m_comm.adapter().closeAdapters();
    else if (m_comm.deviceList().refusal() == eDeviceList::eRefusal::None)
        return selectAndConnectOnStartup(m_generation, std::move(startup.done));
    startup.done();
}

void eCommTimer::selectAndConnectOnStartup(unsigned generation, std::function<void()> done)
{
    const size_t index = m_comm.getCurrentDeviceIndex();
    const std::optional<eFrameBytes> announcement = m_comm.deviceList().beginSelect(index);
    if (!announcement)
        return done();
    runInBackground<std::optional<eVersionFrame>>(
        [announcement = *announcement] { return eDeviceList::selectOnBus(announcement, selectTimeoutMs); },
        [this, generation, index, done = std::move(done)](std::optional<eVersionFrame> version) {
            const bool last = generation == m_generation;
            if (last)
                m_searching = false;
            if (last && isSearchWanted() && m_comm.deviceList().finishSelect(index, version))
            {
                const eAutoConnectPause pause{m_comm.state()};
                m_comm.connectDevice(true);
            }
            done();
        });
}
