// The idle threads that the toolkit's libraries keep, which the program ends at its exit.
#include "Platform/LibraryThreads.h"
#include "Support/Test.h"
#include "Support/Windows/Display.h"

#include <glib.h>

#include <filesystem>
#include <fstream>

namespace
{
long poolWorkers()
{
    long count = 0;
    for (const auto& task : std::filesystem::directory_iterator{"/proc/self/task"})
    {
        std::ifstream file{task.path() / "comm"};
        std::string name;
        std::getline(file, name);
        count += name.starts_with("pool-") && name != "pool-spawner";
    }
    return count;
}
}

TEST(LibraryThreads, AnIdleWorkerOfGLibsPoolsEndsAtOnce)
{
    startToolkit();
    GThreadPool* pool = g_thread_pool_new([](gpointer, gpointer) {}, nullptr, 1, false, nullptr);
    g_thread_pool_push(pool, GINT_TO_POINTER(1), nullptr);
    // Waits for the task: its thread then waits, unused, for the next pool's.
    g_thread_pool_free(pool, false, true);
    ASSERT_GT(poolWorkers(), 0);

    endIdleLibraryThreads();
    EXPECT_EQ(poolWorkers(), 0);
}
