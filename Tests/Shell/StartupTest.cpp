// The first connection of the client's start: what it finds on the bus, what it says, and that its window keeps
// answering while a unit takes its time.

#include "Platform/Clock.h"
#include "Protocol/LinkFrames.h"
#include "Shell/Frame.h"

#include <atomic>
#include <wx/timer.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// SetUp stores the empty layout before a test body runs, so it is in place when the test calls
// startApplication.
class Startup : public eApplicationTest
{
protected:
    void SetUp() override { storeEmptyLayout(); }
};

// One start to check: what is on the bus, what the user answers, and what the window and the
// message boxes must then show.
struct eStartCase
{
    const char* name;
    std::optional<std::vector<eUnitSettings>> units; // None: no adapter is plugged in.
    std::vector<int> answers;
    const char* connection;
    const char* title;
    std::vector<std::string> messages;
};

const eStartCase startCases[] = {
    {"TwoUnitsConnectTheFirst",
     {{{"Car", 0x20260001, clientVersion, {}}, {"Bench", 0x20260002, clientVersion, {}}}},
     {},
     "CONNECTED",
     "Halvorn VELLIX Client. Device name: Car",
     {}},
    {"NoUnitAnswers", std::vector<eUnitSettings>{}, {}, "NO DEVICE", "Halvorn VELLIX Client. Disconnected", {}},
    {"NoAdapterAsksOnceAndWorksOffline",
     std::nullopt,
     {wxCANCEL},
     "OFFLINE",
     "Halvorn VELLIX Client. Disconnected",
     {"No CAN adapter was found.\n\nPlug in a Brannoc, PEAK or Kvaser adapter and retry."}},
};

class StartupCases : public Startup, public testing::WithParamInterface<eStartCase>
{
};

TEST_P(StartupCases, FindWhatIsOnTheBusAndSayWhatTheyMust)
{
    const eStartCase& start = GetParam();
    // An empty list still plugs an adapter in, with no unit behind it: that case ends in NO
    // DEVICE, while nullopt skips plugIn and ends in OFFLINE.
    if (start.units)
        plugIn(*start.units);
    else
        offline = false;
    // The question comes up during the start, so its answer has to be queued before
    // startApplication.
    prompter.answers.assign(start.answers.begin(), start.answers.end());

    startApplication();

    EXPECT_EQ(statusText(eStatusField::Connection), start.connection);
    EXPECT_EQ(theMainFrame->GetTitle(), start.title);
    EXPECT_EQ(prompter.messages, start.messages);
}

// The name becomes the last part of the test's name, so it may hold no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Each, StartupCases, testing::ValuesIn(startCases),
                         [](const auto& info) { return std::string{info.param.name}; });

// The unit's answer to the first buffer request of the search, the read of its identity, comes late, though in time.
TEST_F(Startup, TheWindowAnswersWhileAUnitIsSlowToAnswerTheSearch)
{
    // The delay is four times the allowed gap: a loop that stood still for the answer would show a
    // gap of about 0.4 s, against a limit of 0.1 s.
    constexpr int slowAnswerMs = 400;
    constexpr int samplingMs = 10;
    constexpr double longestAllowedGap = 0.1;
    plugIn();
    simulator->bus()->addFault(
        {eFrameFault::eKind::Delay,
         [](const eCanFrame& frame) { return frame.id == canId::reply && frame.data[0] == frameKind::reply; }, 1,
         slowAnswerMs});

    // The loop's turns, from the frame built until the search's answer is taken.
    wxTimer sampler;
    std::vector<uint64_t> turns;
    bool searching = true;
    bool foundWhenBuilt = true;
    eSubscription found;
    // Takes the time before it looks for devices, so the turn that finds the unit is still
    // counted; later turns are not.
    const auto turn = [&] {
        if (!searching)
            return;
        turns.push_back(getPerfCounter());
        searching = theCommManager->getDevices().empty();
    };
    sampler.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { turn(); });
    // The first turn is taken here, so the gaps are measured from the built frame on. Status
    // changes count as turns beside the timer's ticks.
    afterLoad = [&] {
        foundWhenBuilt = !theCommManager->getDevices().empty();
        turn();
        found = theCommManager->statusChanged.subscribe([&](eStatusField, const eStatusText&) { turn(); });
        sampler.Start(samplingMs);
    };

    startApplication();
    sampler.Stop();
    // Drops the subscription, whose callback refers to this test's local variables, before the
    // turns are judged.
    found = {};

    EXPECT_FALSE(foundWhenBuilt) << "the search was over before the frame was built";
    EXPECT_FALSE(searching) << "the unit was never found";
    // With fewer than two turns there is no gap to measure, and the limit below would hold for
    // nothing.
    ASSERT_GE(turns.size(), 2u);
    double longestGap = 0;
    for (size_t at = 1; at < turns.size(); ++at)
        longestGap = std::max(longestGap, (turns[at] - turns[at - 1]) * 1e-9);
    EXPECT_LT(longestGap, longestAllowedGap);
    EXPECT_EQ(theMainFrame->GetTitle(), "Halvorn VELLIX Client. Device name: Car");
    EXPECT_EQ(statusText(eStatusField::Connection), "CONNECTED");
    EXPECT_THAT(prompter.messages, IsEmpty());
}
}
