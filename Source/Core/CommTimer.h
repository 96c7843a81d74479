#pragma once

#include "Core/DeviceList.h"
#include "Core/Ticker.h"

#include <functional>
#include <memory>
#include <optional>

class eCommunication;

// The link's heartbeat on the GUI thread: decodes what was received, notices a lost unit, and looks for one. Its own
// ticks look for a unit, and ask a connected bootloader whether it is still there, on a thread of their own, so that a
// unit that announces itself and then does not answer holds up no window; the answers come back to the GUI thread as
// events.
class eCommTimer
{
public:
    static constexpr int periodMs = 100;

    explicit eCommTimer(eCommunication& comm) : m_comm{comm} {}

    void start();
    void stop();
    // As a caller that wants the answer at once: a search that is due runs before it returns.
    void tick() { tick(eSearchRun::waiting); }

    // The search of the program's start, begun on a thread of its own while the windows are built, with the adapter
    // open. Its answer is kept for `connectAfterStartupSearch`.
    void startStartupSearch();
    bool isStartupSearchBegun() const { return m_startup.has_value(); }
    // Takes the start-up search's answer once it has come, and selects and connects the unit as a due search of a
    // caller that waits would, the select on a thread of its own; then `done`, on the GUI thread.
    void connectAfterStartupSearch(std::function<void()> done);

    // Makes the next tick search the bus, however recent the last search was.
    void searchAtNextTick() { m_ticksUntilSearch = 0; }
    // Whether a search or a check of the bootloader that a tick of its own started has not yet come back.
    bool isSearching() const { return m_searching; }

private:
    enum class eSearchRun
    {
        waiting,
        inBackground,
    };

    void tick(eSearchRun run);
    void tickConnected(eSearchRun run);
    void enumerateAndConnect(eSearchRun run);
    bool isSearchDue();
    bool isSearchWanted() const;

    void startSearch();
    void startSelect(unsigned generation);
    void finishStartupSearch();
    void selectAndConnectOnStartup(unsigned generation, std::function<void()> done);
    // Whether the bootloader that is connected still answers.
    void startBootloaderCheck();
    // Selects the current unit on a thread of its own. `finish` hears whether it answered, on the GUI thread, while the
    // search of `generation` is the last, the answer is `stillWanted` and the unit asked is still the current one.
    void selectInBackground(unsigned generation, std::function<bool()> stillWanted, std::function<void(bool)> finish);
    // Runs the exchange on a thread of its own, and `done` on the GUI thread with its result, unless the timer has
    // stopped meanwhile.
    template <class Result>
    void runInBackground(std::function<Result()> exchange, std::function<void(Result)> done);

    eCommunication& m_comm;
    std::optional<eTicker> m_ticker;
    int m_ticksUntilSearch = 0;
    bool m_searching = false;
    unsigned m_generation = 0; // Of the last search: those before it were overtaken.
    struct eStartupSearch
    {
        bool answered = false;
        std::optional<eDeviceList::eSearchResult> result; // None when a later search overtook it.
        std::function<void()> done;                       // Set once the connect waits for the answer.
    };
    std::optional<eStartupSearch> m_startup;
    // The answers of searches that a stopped timer started find it gone.
    std::shared_ptr<const bool> m_alive;
};
