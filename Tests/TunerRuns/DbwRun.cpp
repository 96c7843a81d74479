#include "TunerRuns/DbwRun.h"

#include "Model/Image/Upload.h"

eDbwRunTest::eDbwRunTest()
{
    // A throttle on an H-bridge with both sensor signals on analog inputs, and DBW throttles selected for the pedal.
    field("dbw/throttles0", "output").setRawValue(base("dbw/throttles0"), 52);
    field("sensors/tps0", "mainInput").setRawValue(base("sensors/tps0"), 14);
    field("sensors/tps0", "checkInput").setRawValue(base("sensors/tps0"), 15);
    field("sensors/aps", "throttlesType").setRawValue(base("sensors/aps"), 1);
    EXPECT_TRUE(sendAllDataToQARNO());
}

int eDbwRunTest::run(eDbwTunerController& tuner, const std::function<bool()>& done, int frames)
{
    for (int frame = 0; frame < frames; ++frame)
    {
        if (done())
            return frame;
        receiveFrames(1);
        tuner.session().tick();
    }
    return frames;
}

int eDbwRunTest::runToEnd(eDbwTunerController& tuner, int frames)
{
    return run(
        tuner, [&] { return !tuner.isCalibrating(); }, frames);
}
