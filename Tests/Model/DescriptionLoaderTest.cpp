#include "Support/ModelTest.h"

using Loader = eModelTest;

TEST_F(Loader, TheShippedDescriptionLoadsWithoutAWarning)
{
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}
