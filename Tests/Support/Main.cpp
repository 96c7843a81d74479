#include "Common/Text.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    useUtf8Everywhere();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}

// Read by the leak checker. The font library keeps its caches until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
