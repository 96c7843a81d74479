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

// A thread that kept the main thread's name is a library's, as the software renderer's workers are: every thread of
// ours names itself, and one that it starts carries that name.
TEST(OwnThreads, ARunningThreadIsFoundByItsNameOrByThatOfItsStarterUntilItHasEnded)
{
    const wxString unnamed = wxString::FromUTF8(getStartWords().at(0)).AfterLast('/').Left(15);
    std::latch started{4}, release{1};
    std::jthread child;
    std::jthread named{[&] {
        setThreadName("our worker");
        child = std::jthread{[&] {
            started.count_down();
            release.wait();
        }};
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

    EXPECT_EQ(countOf("our worker", 2), 2);
    EXPECT_EQ(countOf(unnamed, 0), 0);
    EXPECT_EQ(countOf("lib worker", 0), 0);

    release.count_down();
    named.join();
    child.join();
    for (std::jthread* thread : {&plain, &library})
        thread->join();
    EXPECT_EQ(countOf("our worker", 0), 0);
}
