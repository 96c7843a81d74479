// What the leak checker and the race detector are to pass over, and what must happen before the leak checker looks.
// Each asks its function by itself; a started program is given the same texts.
#pragma once

extern "C" const char* __lsan_default_suppressions();
// The same for the race detector.
extern "C" const char* __tsan_default_suppressions();

// The leak checker stops every thread to read its stack, and a thread that ends meanwhile can crash it. A library
// that ends its idle threads on a timer registers here how to end them now.
void beforeLeakCheck(void (*quieten)());

// Runs what was registered, then waits until no thread starts or ends for a moment.
void quietenThreads();
