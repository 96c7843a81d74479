/*
 * Runs a reader over a series of seeded inputs and checks how each one ends. feedBadInput writes
 * the seed into a static buffer and arms a timer before the reader runs, so the signal handler can
 * print the seed if the process hangs or dies. isRead sorts the outcome into read or refused and
 * checks the refusal; only what was read goes on to the reader's use. The run stops at the first
 * failed check.
 */
#include "Driver.h"

#include "Common/Numbers.h"
#include "Common/ScopeExit.h"

#include <gtest/gtest.h>
#include <wx/log.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
// A sanitizer's report then ends in a signal, whose handler names the seed.
extern "C" const char* __asan_default_options()
{
    return "abort_on_error=1";
}

extern "C" const char* __ubsan_default_options()
{
    return "abort_on_error=1:print_stacktrace=1";
}
#endif

namespace
{
// Far beyond what any input needs, on a busy computer and under the sanitizers.
constexpr unsigned secondsForAnInput = 60;
#ifdef __SANITIZE_THREAD__
// The race detector keeps shadow memory beside what an input allocates.
constexpr long kilobytesForAnInput = 1024 * 1024;
#else
constexpr long kilobytesForAnInput = 512 * 1024;
#endif

#ifdef __SANITIZE_ADDRESS__
// Memory faults stay with the sanitizer, which reports them and then aborts, so they arrive here
// as SIGABRT.
constexpr int fatalSignals[] = {SIGALRM, SIGABRT};
#else
constexpr int fatalSignals[] = {SIGALRM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
#endif

char lastWords[64];

// May interrupt any code, even the allocator, so it only writes a text that was formatted
// beforehand. The default action is restored before raising, so that the process still dies of the
// same signal.
void sayLastWords(int number)
{
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, lastWords, strlen(lastWords));
    signal(number, SIG_DFL);
    raise(number);
}

int numberFromEnvironment(const char* name, int fallback)
{
    const char* text = getenv(name);
    return text ? parseInt(text, fallback) : fallback;
}

// The high-water mark of the whole process never falls, so a difference shows only growth beyond
// every earlier peak.
long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

bool isRead(eScriptedPrompter& prompter, const eReaderUnderTest& reader, eMutator& mutator)
{
    const std::string before = reader.state();
    prompter.messages.clear();
    // Drains what earlier inputs left, so that the text checked after a refusal belongs to this
    // input.
    if (reader.told)
        reader.told();
    try
    {
        if (reader.read(mutator))
            return true;
    }
    catch (const eQuit&)
    {
    }
    EXPECT_FALSE(reader.told ? reader.told().empty() : prompter.messages.empty()) << "it was refused without a message";
    EXPECT_TRUE(reader.state() == before)
        << "the refusal changed something: " << testing::PrintToString(prompter.messages);
    return false;
}
}

void feedBadInput(eScriptedPrompter& prompter, const eReaderUnderTest& reader)
{
    for (const int number : fatalSignals)
        signal(number, sayLastWords);
    const eScopeExit disarm{[] {
        alarm(0);
        for (const int number : fatalSignals)
            signal(number, SIG_DFL);
    }};

    const wxLogNull quiet;
    const int firstSeed = numberFromEnvironment("VELLIX_SEED", 1);
    const int count = numberFromEnvironment("VELLIX_INPUTS", reader.usualCount);
    int fed = 0;
    int accepted = 0;
    for (; fed < count && !testing::Test::HasFailure(); ++fed)
    {
        // VELLIX_SEED=7 with VELLIX_INPUTS=1 gives the seed of the seventh input of a default run.
        const int seed = firstSeed + fed;
        snprintf(lastWords, sizeof lastWords, "The input was VELLIX_SEED=%d\n", seed);
        SCOPED_TRACE(lastWords);
        alarm(secondsForAnInput);
        const long peak = peakKilobytes();

        eMutator mutator(seed);
        EXPECT_NO_THROW(if (isRead(prompter, reader, mutator)) {
            ++accepted;
            reader.use(mutator);
        });
        EXPECT_LT(peakKilobytes() - peak, kilobytesForAnInput);
    }
    printf("%d inputs: %d read, %d refused\n", fed, accepted, fed - accepted);

    constexpr int enoughToJudge = 20;
    // The division is between integers: of 200 inputs at least 21 must be read. Runs of fewer than
    // 20, such as one repeated seed, are not judged.
    EXPECT_TRUE(fed < enoughToJudge || accepted > fed / 10) << "the inputs do not get past the reader's first checks";
}
