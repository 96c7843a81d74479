// The program's own threads, as its exit looks for those still running.
#include "Platform/Process.h"
#include "Support/Test.h"

#include <latch>
#include <pthread.h>
#include <thread>

namespace
{
// Those that were joined leave the system's list a moment after.
long countOf(const wxString& name, long expected)
{
    return std::ranges::count(
        getOtherOwnThreadsOnce(
            [&](const std::vector<wxString>& running) { return std::ranges::count(running, name) == expected; },
            std::chrono::seconds{1}),
        name);
}
}

TEST(OwnThreads, ARunningThreadIsFoundByItsNameOrByThatOfItsStarterUntilItHasEnded)
{
    const wxString unnamed = wxString::FromUTF8(getStartWords().at(0)).AfterLast('/').Left(15);
    const long before = std::ranges::count(getOtherOwnThreads(), unnamed);
    std::latch started{3}, release{1};
    std::jthread named{[&] {
        setThreadName("our worker");
        started.count_down();
        release.wait();
    }};
    std::jthread plain{[&] {
        started.count_down();
        release.wait();
    }};
    // As a library names its own.
    std::jthread library{[&] {
        pthread_setname_np(pthread_self(), "lib worker");
        started.count_down();
        release.wait();
    }};
    started.wait();

    EXPECT_EQ(countOf("our worker", 1), 1);
    EXPECT_EQ(countOf(unnamed, before + 1), before + 1);
    EXPECT_EQ(countOf("lib worker", 0), 0);

    release.count_down();
    for (std::jthread* thread : {&named, &plain, &library})
        thread->join();
    EXPECT_EQ(countOf("our worker", 0), 0);
    EXPECT_EQ(countOf(unnamed, before), before);
}
