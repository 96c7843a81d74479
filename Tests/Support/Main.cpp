#include "Common/Text.h"
#include "Support/KnownLeaks.h"

#include <gmock/gmock.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#include <sanitizer/lsan_interface.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char* rerunMark = "VELLIX_LEAK_CHECK_RERUN";
std::vector<char*> arguments; // As given: the test framework takes its own out of argv.
// Tests set the options for the programs that they start, naming files that are gone by the end.
const char* givenOptions = nullptr;

// The leak checker's own thread, which stops the others to read their stacks, now and then crashes on a thread of
// the toolkit's libraries. The leak checker then ends the process with an error, though the tests passed and nothing
// was found. Such a test runs once more, with its leak check, in the same process; a second failure stands.
void runAgainOnce()
{
    if (getenv(rerunMark))
        return;
    setenv(rerunMark, "1", 1);
    if (givenOptions)
        setenv("LSAN_OPTIONS", givenOptions, 1);
    else
        unsetenv("LSAN_OPTIONS");
    static constexpr char notice[] = "The leak checker could not finish: the tests run once more.\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, notice, sizeof notice - 1);
    execv("/proc/self/exe", arguments.data());
}
} // namespace

// The check is made once, below, while the toolkit's modules are still loaded.
extern "C" const char* __lsan_default_options()
{
    return "leak_check_at_exit=0";
}
#endif

int main(int argc, char** argv)
{
    useUtf8Everywhere();
#ifdef __SANITIZE_ADDRESS__
    arguments.assign(argv, argv + argc + 1);
    if (const char* options = getenv("LSAN_OPTIONS"))
        givenOptions = strdup(options);
#endif
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef __SANITIZE_ADDRESS__
    // Now, while the toolkit's static lists still hold the modules and handlers that it keeps until the end.
    quietenThreads();
    __sanitizer_set_death_callback(runAgainOnce);
    const bool leaked = __lsan_do_recoverable_leak_check() != 0;
    __sanitizer_set_death_callback(nullptr);
    if (leaked)
        return EXIT_FAILURE;
#endif
    return result;
}
