// What the leak checker is to pass over. It asks this function by itself; a child process is given the same text.
#pragma once

extern "C" const char* __lsan_default_suppressions();
