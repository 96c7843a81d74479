// A unit that stops answering while connected: whatever the user had asked of it, the window goes on answering while
// the transport asks again, and the user is told at the end that the unit did not answer.
#include "Core/Scope/ScopeAnalysis.h"
#include "Platform/Clock.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/Sensors/Obd2ErrorList.h"

#include <wx/timer.h>

using testing::ElementsAre;

namespace
{
// Beats on the event loop, and keeps the longest time between two beats: how long the window would not have painted
// or answered.
class eHeartbeat
{
public:
    static constexpr int periodMs = 10;

    eHeartbeat()
    {
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { beat(); });
        m_timer.Start(periodMs);
    }

    // Counts the time since the last beat as well.
    double stop()
    {
        m_timer.Stop();
        beat();
        return m_longestMs;
    }

private:
    void beat()
    {
        m_longestMs = std::max(m_longestMs, getElapsedSeconds(m_last) * 1000);
        m_last = getPerfCounter();
    }

    wxTimer m_timer;
    uint64_t m_last = getPerfCounter();
    double m_longestMs = 0;
};

constexpr double longestGapMs = 100;

class SilentUnit : public eApplicationTest
{
protected:
    // The unit falls silent, and the user asks something of it. Returns the longest gap between two turns of the
    // event loop from then until `told` holds.
    double measure(const std::function<void()>& ask, const std::function<bool()>& told)
    {
        device()->setPluggedIn(false);
        eHeartbeat heartbeat;
        ask();
        EXPECT_TRUE(processEventsUntil(told)) << "the user was never told";
        return heartbeat.stop();
    }

    // What the status bar says of the connection once the link has noticed.
    wxString connectionShown()
    {
        EXPECT_TRUE(processEventsUntil([] { return !theCommManager->isConnected(); }));
        return theCommManager->getStatus(eStatusField::Connection).text;
    }

    bool hasMessage() const { return !prompter.messages.empty(); }
};
} // namespace

TEST_F(SilentUnit, aCaptureLeavesTheWindowAnswering)
{
    openPane(paneType::scope);
    const double gapMs = measure([] { pressKey("space"); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("Failed to get scope from device."));
}

TEST_F(SilentUnit, aReadOfTheConfigurationLeavesTheWindowAnswering)
{
    const double gapMs =
        measure([this] { runCommand(command::readDataFromDevice); }, [] { return !theCommManager->isConnected(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_EQ(connectionShown(), "NO DEVICE");
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

TEST_F(SilentUnit, aWriteOfTheProjectLeavesTheWindowAnsweringAndSaysThatItFailed)
{
    const double gapMs = measure([this] { runCommand(command::restartProject); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("Failed to send the project to the device.\n"
                                               "The device does not hold the values that you see."));
}

TEST_F(SilentUnit, anObd2ReadLeavesTheWindowAnsweringAndSaysThatItFailed)
{
    auto& pane = openPane<eOBD2ErrorListWindow>(paneType::obd2ErrorList);
    const double gapMs = measure([&] { pane.onDownload(); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("The OBD2 errors could not be read from the device."));
}

using LongExchanges = eApplicationTest;

// A read that an event asks for while a capture waits for its progress to be answered would wait for the adapter, which
// the capture holds.
TEST_F(LongExchanges, oneAskedForWhileAnotherIsAwaitedIsRefusedAtOnce)
{
    std::optional<bool> read;
    prompter.onProgress = [&](int, int) {
        if (!read)
            read = theCommManager->readConfiguration();
        return true;
    };
    EXPECT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    EXPECT_EQ(read, false);
    EXPECT_EQ(theCommManager->scopeData().samples().size(), 512u);
    EXPECT_TRUE(theCommManager->isConnected());
}
