#include "Common/Text.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    useUtf8Everywhere();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
