// Work on a big file, run behind a progress with Cancel while the windows go on answering.
#include "UI/wx/WorkBehindProgress.h"
#include "Support/Windows/WindowTest.h"

#include <wx/app.h>
#include <wx/thread.h>

#include <stdexcept>
#include <thread>

namespace
{
class WorkBehindProgress : public eWindowTest
{
protected:
    WorkBehindProgress() { workQuietSeconds = 0; }
    ~WorkBehindProgress() override { workQuietSeconds = 0.2; }
};
}

TEST_F(WorkBehindProgress, RunsOffTheGuiThreadWithTheEventsGoingOnUntilTheUserCancels)
{
    bool onGuiThread = true;
    int eventsWhileWorking = 0;
    int updates = 0;
    int lastValue = -1;
    prompter.onProgress = [&](int value, int maximum) {
        EXPECT_TRUE(wxThread::IsMain());
        EXPECT_EQ(maximum, eWorkProgress::steps);
        wxTheApp->CallAfter([&] { ++eventsWhileWorking; });
        lastValue = value;
        ++updates;
        return value < eWorkProgress::steps / 2; // Cancel once the work has said how far it got.
    };
    const bool finished = runBehindProgress("Import", "Reading...", [&](eWorkProgress& progress) {
        onGuiThread = wxThread::IsMain();
        // Long enough for the event loop to turn a few times first.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        progress.setDone(0.5);
        // Work that would go on for ever, but for Cancel.
        while (!progress.cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(onGuiThread);
    EXPECT_EQ(lastValue, eWorkProgress::steps / 2) << "The part done, as the work said; no update after the Cancel.";
    EXPECT_GE(updates, 2);
    EXPECT_GE(eventsWhileWorking, updates - 1) << "The event loop turned between the updates.";
    EXPECT_THAT(prompter.progressTitles, testing::ElementsAre("Import"));
}

TEST_F(WorkBehindProgress, QuickWorkShowsNoProgressAndAFailureReachesTheCaller)
{
    workQuietSeconds = 5;
    EXPECT_TRUE(runBehindProgress("Import", "Reading...", [](eWorkProgress&) {}));
    EXPECT_TRUE(prompter.progressTitles.empty());
    EXPECT_THROW(runBehindProgress("Import", "Reading...",
                                   [](eWorkProgress&) { throw std::runtime_error{"The disk went away."}; }),
                 std::runtime_error);
}
