// The threads that the toolkit's libraries keep for themselves.
#pragma once

// Ends the idle worker threads that the libraries keep for a while and would end later on a timer of their own, and
// waits a moment for them to go. For the program's exit: a leak checker that stops every thread to read its stack can
// crash on one that ends meanwhile. Workers that are busy, and those that last as long as the process, stay.
void endIdleLibraryThreads();
