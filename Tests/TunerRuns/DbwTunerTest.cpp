#include "Model/Image/Upload.h"
#include "Model/Tables/MapTable.h"
#include "Model/Undo/UndoHistory.h"
#include "TunerRuns/DbwRun.h"

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace
{
class DbwTuner : public eDbwRunTest
{
};
} // namespace

TEST_F(DbwTuner, CalibratesTheSimulatedThrottle)
{
    const int steps = theUndoHistory->count();
    eDbwTunerController tuner{view};
    ASSERT_EQ(tuner.state(), 0) << view.log;
    EXPECT_EQ(throttle().streamed(), 0);
    tuner.onStartButton();
    const int frames = runToEnd(tuner);
    ASSERT_EQ(tuner.state(), 1) << view.log << "\nafter " << frames << " frames";

    EXPECT_THAT(view.log, HasSubstr("Calibration SUCCESSFUL"));
    EXPECT_THAT(view.log, HasSubstr("kP: 5.093    kI: 20.372    kD: 0.849"));
    EXPECT_THAT(view.log, HasSubstr("Invert motor: No"));
    EXPECT_EQ(view.info, "Calibration SUCCESSFUL");
    EXPECT_TRUE(view.buttons.applyEnabled);

    const eTunerThrottleParams& calibrated = tuner.currentThrottle();
    EXPECT_NEAR(field("dbw/throttles0", "kPAboveLimp").getScaledValue(base("dbw/throttles0")), 5.093, 1 / 256.0);
    EXPECT_NEAR(field("dbw/throttles0", "kIBelowLimp").getScaledValue(base("dbw/throttles0")), 20.372, 1 / 256.0);
    EXPECT_NEAR(field("dbw/throttles0", "kDBelowLimp").getScaledValue(base("dbw/throttles0")), 0.849, 1 / 256.0);
    EXPECT_DOUBLE_EQ(calibrated.checkSignal.checkErrorTolerance(), 10.0);
    EXPECT_EQ(calibrated.checkSignal.expectedVoltageTable()->width(), 2) << "a linear check signal is two points";
    EXPECT_NEAR(calibrated.main0PercVoltage(), 0.5, 0.01);
    EXPECT_NEAR(calibrated.main100PercVoltage(), 4.5, 0.01);
    EXPECT_NEAR(calibrated.limpVoltage(), 0.5 + 4.0 * 0.2, 0.01);

    tuner.onApply();
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(deviceHoldsImage());
    ASSERT_EQ(theUndoHistory->count(), steps + 1);
    EXPECT_EQ(theUndoHistory->stepName(steps), "DBW tuner - DBW1");
}
