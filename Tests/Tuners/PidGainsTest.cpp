/*
 * Checks the gain formulas of the tuners on worked numbers: measured oscillations or step
 * responses go in, and limited controller gains or stored 16-bit thousandths come out. The
 * measuring functions return an empty optional for input they reject, so a result has to be tested
 * before it is dereferenced.
 */
#include "Model/Tuners/PidGains.h"
#include "Support/Test.h"

namespace
{
TEST(PidGains, ThrottleGainsFromTheOscillationAreLimitedTo255)
{
    const auto gains = throttleGains(250, 100);
    ASSERT_TRUE(gains);
    EXPECT_DOUBLE_EQ(gains->tU, 0.5);
    EXPECT_NEAR(gains->kU, 25.4655, 5e-5);
    // The three results fit together: kP is 0.2 x kU, kI is kP / (tU / 2) = 5.093 / 0.25, and kD
    // is kP x tU / 3.
    EXPECT_NEAR(gains->limited.kP, 5.093, 5e-4);
    EXPECT_NEAR(gains->limited.kI, 20.372, 5e-4);
    EXPECT_NEAR(gains->limited.kD, 0.849, 5e-4);

    const auto large = throttleGains(1, 1); // kP 509, kI 509,000
    ASSERT_TRUE(large);
    EXPECT_GT(large->unlimited.kP, 255.0);
    EXPECT_EQ(large->limited.kP, 255.0);
    EXPECT_EQ(large->limited.kI, 255.0);
    EXPECT_NEAR(large->limited.kD, large->unlimited.kD, 1e-12);

    EXPECT_FALSE(throttleGains(0, 100)) << "no period";
    EXPECT_FALSE(throttleGains(250, 0)) << "no amplitude";
}

TEST(PidGains, CamshaftGainsAreStoredInTruncatedThousandths)
{
    struct eCase
    {
        const char* rule;
        std::optional<ePidGains> gains;
        std::array<uint16_t, 3> values;
        bool limited;
    };
    // Values are cut, not rounded: the first row's kD of 0.13582 is 135.82 thousandths and is
    // stored as 135.
    const eCase cases[] = {
        {"relay", relayGains(500, 50, 400, 400), {3259, 325, 135}, false},
        {"relay, d 1000", relayGains(500, 50, 400, 1000), {8148, 814, 339}, false},
        {"relay, short", relayGains(120, 5, 100, 100), {2037, 848, 20}, false},
        {"relay, limited", relayGains(1, 1, 100, 1000), {65535, 65535, 8}, true},
        {"AMIGO", amigoGains(100, 200), {400, 155, 9}, false},
        {"AMIGO, slow", amigoGains(200, 2000), {18400, 3365, 906}, false},
    };
    for (const eCase& c : cases)
    {
        ASSERT_TRUE(c.gains) << c.rule;
        const eCamshaftGainValues stored = camshaftGainValues(*c.gains);
        EXPECT_EQ(stored.values, c.values) << c.rule;
        EXPECT_EQ(stored.limited, c.limited) << c.rule;
    }
    // The loop has asserted that the same input gives a result, so it can be dereferenced.
    const ePidGains relay = *relayGains(500, 50, 400, 400);
    EXPECT_NEAR(relay.kP, 3.2596, 5e-5);
    EXPECT_NEAR(relay.kI, 0.32596, 5e-6);
    EXPECT_NEAR(relay.kD, 0.13582, 5e-6);
    const ePidGains amigo = *amigoGains(100, 200);
    EXPECT_NEAR(amigo.kP, 0.4, 1e-12);
    EXPECT_NEAR(amigo.kI, 0.155556, 5e-7);
    EXPECT_NEAR(amigo.kD, 0.0093023, 5e-8);
}

TEST(PidGains, AGainPastAnyIntegerIsStoredAsTheLargestValue)
{
    // The limit has to apply before the conversion to an integer, since converting a double that
    // does not fit is undefined in C++.
    EXPECT_EQ(camshaftGainValue(3.0e6), 65535) << "x 1000 passes 2^31";
    EXPECT_EQ(camshaftGainValue(1.0e300), 65535);
    EXPECT_EQ(camshaftGainValue(65.535), 65535);
    EXPECT_EQ(camshaftGainValue(65.5349), 65534);
    EXPECT_EQ(camshaftGainValue(-1.0), 0);
    EXPECT_TRUE(camshaftGainValues({65.535, 0, 0}).limited) << "exactly the largest value counts as limited";
}

TEST(PidGains, AMeasurementWithoutOscillationOrStepIsRejected)
{
    EXPECT_FALSE(relayGains(0, 50, 400, 400));
    EXPECT_FALSE(relayGains(500, 0, 400, 400));
    EXPECT_FALSE(relayGains(500, 50, 0, 400));
    EXPECT_FALSE(amigoGains(0, 200));
    EXPECT_FALSE(amigoGains(100, 0));
}
} // namespace
