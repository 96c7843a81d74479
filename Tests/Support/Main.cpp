#include "Common/Text.h"
#include "Support/KnownLeaks.h"

#include <gmock/gmock.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

int main(int argc, char** argv)
{
    useUtf8Everywhere();
    testing::InitGoogleMock(&argc, argv);
    const int result = RUN_ALL_TESTS();
#ifdef __SANITIZE_ADDRESS__
    // Now, while the toolkit's static lists still hold the modules and handlers that it keeps until the end.
    quietenThreads();
    __lsan_do_leak_check();
#endif
    return result;
}
