#include "Platform/Process.h"

#include <climits>
#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <malloc.h>
#include <mutex>
#include <pthread.h>
#include <set>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

#include <wx/app.h>

namespace
{
std::mutex& givenNamesLock()
{
    static std::mutex lock;
    return lock;
}

// By setThreadName. Guarded by givenNamesLock.
std::set<std::string>& givenNames()
{
    static std::set<std::string> names;
    return names;
}

constexpr uintptr_t largePageBytes = 2 << 20;
// Larger blocks are mappings of their own, given back when they are freed, as the allocator makes them at first anyway.
constexpr size_t largestHeapBlock = 4 << 20;
// The allocator's own.
constexpr int defaultTopPad = 128 << 10;
}

void reserveHeapInLargePages(size_t bytes)
{
    const int pad = static_cast<int>(std::min<size_t>(bytes, INT_MAX / 2));
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(largestHeapBlock));
    // Above the reserve, so that freeing the block below does not give the reserve back.
    mallopt(M_TRIM_THRESHOLD, pad + pad / 4 + static_cast<int>(largestHeapBlock));
    mallopt(M_TOP_PAD, pad);
    // The heap grows by the block and the pad; once the block is freed, both are its free top.
    void* block = malloc(largestHeapBlock - 4096);
    // The threads' heaps, and the main one past the reserve, grow as they did.
    mallopt(M_TOP_PAD, defaultTopPad);
    if (!block)
        return;
    const auto start = (reinterpret_cast<uintptr_t>(block) + largePageBytes - 1) & ~(largePageBytes - 1);
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0)) & ~(largePageBytes - 1);
    free(block);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

namespace
{
std::string readLine(const std::filesystem::path& path)
{
    std::ifstream file{path};
    std::string line;
    std::getline(file, line);
    return line;
}

// Filled beforehand: a signal handler must not allocate.
char crashReportPath[PATH_MAX];
char crashHeading[256];
char crashStack[64 * 1024];

void reportCrash(int signalNumber)
{
    void* frames[64];
    const int depth = backtrace(frames, std::size(frames));
    const int file = open(crashReportPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    for (const int out : {file, STDERR_FILENO})
    {
        if (out >= 0 && write(out, crashHeading, strlen(crashHeading)) >= 0)
            backtrace_symbols_fd(frames, depth, out);
    }
    raise(signalNumber);
}
}

void setThreadName(const char* name)
{
    constexpr size_t longestName = 15;
    const std::string shortened = std::string{name}.substr(0, longestName);
    {
        const std::scoped_lock lock{givenNamesLock()};
        givenNames().insert(shortened);
    }
    pthread_setname_np(pthread_self(), shortened.c_str());
}

std::vector<std::string> getOtherThreadNames()
{
    const std::string self = std::to_string(gettid());
    std::vector<std::string> names;
    std::error_code failed;
    for (const auto& task : std::filesystem::directory_iterator{"/proc/self/task", failed})
        // A thread that ends meanwhile leaves an empty name.
        if (task.path().filename() != self)
            names.push_back(readLine(task.path() / "comm"));
    return names;
}

std::vector<wxString> getOtherOwnThreads()
{
    std::set<std::string> ours = [] {
        const std::scoped_lock lock{givenNamesLock()};
        return givenNames();
    }();
    std::vector<wxString> names;
    for (const std::string& name : getOtherThreadNames())
        if (ours.contains(name))
            names.push_back(wxString::FromUTF8(name));
    return names;
}

std::vector<wxString> getOtherOwnThreadsOnce(const std::function<bool(const std::vector<wxString>&)>& settled,
                                             std::chrono::milliseconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    std::vector<wxString> names = getOtherOwnThreads();
    while (!settled(names) && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
        names = getOtherOwnThreads();
    }
    return names;
}

bool isDebuggerOutputWanted()
{
    static const bool wanted = getenv("VELLIX_TRACE") != nullptr;
    return wanted;
}

void writeDebuggerOutput(const wxString& text)
{
    if (isDebuggerOutputWanted())
        fputs(text.utf8_str(), stderr);
}

void installCrashReporter(const wxString& reportPath, const wxString& heading)
{
    snprintf(crashReportPath, sizeof crashReportPath, "%s", reportPath.utf8_str().data());
    snprintf(crashHeading, sizeof crashHeading, "%s\n", heading.utf8_str().data());

    // The first backtrace loads a library, which must not happen inside the handler.
    void* frame = nullptr;
    backtrace(&frame, 1);

    // A stack of its own lets the handler report a stack overflow. A sanitizer has already set one.
    stack_t stack{};
    if (sigaltstack(nullptr, &stack) == 0 && (stack.ss_flags & SS_DISABLE))
    {
        stack = {.ss_sp = crashStack, .ss_flags = 0, .ss_size = sizeof crashStack};
        sigaltstack(&stack, nullptr);
    }

    struct sigaction action = {};
    action.sa_handler = reportCrash;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    for (const int signalNumber : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        sigaction(signalNumber, &action, nullptr);
}

namespace
{
constexpr int endRequests[] = {SIGTERM, SIGHUP, SIGINT};
void (*closeOnEnd)() = nullptr;

// Not in the signal handler: the toolkit notes the signal there, and calls this from its main loop.
void onEndRequest(int)
{
    // The user insists: the next request ends the process while the close waits.
    for (const int signalNumber : endRequests)
        std::signal(signalNumber, SIG_DFL);
    if (closeOnEnd)
        closeOnEnd();
}
}

bool closeOnEndRequests(void (*close)())
{
    wxAppConsole* const app = wxAppConsole::GetInstance();
    if (!app)
        return false;
    closeOnEnd = close;
    bool installed = true;
    for (const int signalNumber : endRequests)
    {
        struct sigaction before = {};
        if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
            continue;
        installed &= app->SetSignalHandler(signalNumber, onEndRequest);
    }
    return installed;
}

std::vector<std::string> getStartWords()
{
    std::ifstream list{"/proc/self/cmdline", std::ios::binary};
    const std::string all{std::istreambuf_iterator<char>{list}, {}};
    std::vector<std::string> words;
    for (size_t at = 0; at < all.size();)
    {
        const size_t end = std::min(all.find('\0', at), all.size());
        words.push_back(all.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

void returnFreeMemory()
{
    malloc_trim(0);
}
