#pragma once

#include "Core/Ticker.h"

#include <optional>

class eCommunication;

// The link's heartbeat on the GUI thread: decodes what was received, notices a lost unit, and looks for one.
class eCommTimer
{
public:
    static constexpr int periodMs = 100;

    explicit eCommTimer(eCommunication& comm) : m_comm{comm} {}

    void start()
    {
        m_ticker.emplace(periodMs, [this] { tick(); });
    }
    void stop() { m_ticker.reset(); }
    void tick();

    // Makes the next tick search the bus, however recent the last search was.
    void searchAtNextTick() { m_ticksUntilSearch = 0; }

private:
    void tickConnected();
    void enumerateAndConnect();
    bool isSearchDue();

    eCommunication& m_comm;
    std::optional<eTicker> m_ticker;
    int m_ticksUntilSearch = 0;
};
