// The running process as a debugger and a crash report see it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>
#include <wx/string.h>

// The words that the process was started with, as the bytes that they are, its own name first.
std::vector<std::string> getStartWords();

// Lets the main heap take its next `bytes` in the system's large pages, where it offers them on request, and keep about
// that much free at its top. A program that builds megabytes of small objects at its start otherwise spends a third of
// that time on the faults of single pages. Call it once, before the work, from the main thread.
void reserveHeapInLargePages(size_t bytes);

// Names the calling thread for the debugger.
void setThreadName(const char* name);
// The names of the threads beside the calling one that the program started and that have not ended: those named by
// setThreadName, and those that kept the name of one of those. Every thread of the program names itself: a thread that
// kept the main thread's name is a library's, as the software renderer's unnamed workers are.
std::vector<wxString> getOtherOwnThreads();
// The same, once they are as `settled` wants them or `patience` has passed: a thread that has been joined leaves the
// system's list a moment after the join returns.
std::vector<wxString> getOtherOwnThreadsOnce(const std::function<bool(const std::vector<wxString>&)>& settled,
                                             std::chrono::milliseconds patience);
// The names of all the process's threads beside the calling one, as the system gives them.
std::vector<std::string> getOtherThreadNames();

// Gives the heap's free memory back to the system. The allocator keeps what a thread freed for that thread's next
// requests: after a big file was read on a thread of its own, its passing lists would stay in the process's memory.
void returnFreeMemory();

// Goes to stderr while VELLIX_TRACE is set, and nowhere otherwise.
void writeDebuggerOutput(const wxString& text);
// Whether writeDebuggerOutput writes anything.
bool isDebuggerOutputWanted();

// From now on a crash writes the heading and the call stack to that file and to stderr before the process ends.
void installCrashReporter(const wxString& reportPath, const wxString& heading);

// From now on a request from outside to end the process (a terminal's interrupt or hang-up, a shutdown's terminate)
// calls `close` on the main loop, between events, so that the process ends as a close of its window does. A second
// request while that close goes on ends the process at once, as the first would have. A request that the process was
// started to ignore stays ignored. False where the toolkit could not take them.
bool closeOnEndRequests(void (*close)());
