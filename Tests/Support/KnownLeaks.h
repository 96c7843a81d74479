// What the leak checker is to pass over, and what must happen before it looks. It asks the first function by itself;
// a child process is given the same text.
#pragma once

extern "C" const char* __lsan_default_suppressions();

// The leak checker stops every thread to read its stack, and a thread that ends meanwhile can crash it. A library
// that ends its idle threads on a timer registers here how to end them now.
void beforeLeakCheck(void (*quieten)());

// Runs what was registered, then waits until no thread starts or ends for a moment.
void quietenThreads();
