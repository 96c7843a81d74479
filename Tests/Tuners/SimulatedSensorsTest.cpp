/*
 * Connects to the simulated unit, asks it for blob streams and compares the decoded pedal and
 * camshaft signals with known values. A test requests a stream, lets receiveFrames() pass time and
 * reads the last blob that the listener kept, so a change shows up once more frames have come in.
 * Overrides and direct settings on the simulated unit create the situations to measure.
 */
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Tuners/PositionSensorBlob.h"
#include "Model/Tuners/TunerBlob.h"
#include "Model/Tuners/VvtBlob.h"
#include "Simulator/UnitPedal.h"
#include "Simulator/UnitVvt.h"
#include "Support/ConnectedTest.h"

#include <set>

namespace
{
// Keeps the last blob of each kind that the live log hands on.
struct eLastBlobs : eILogBlobListener
{
    void onLogBlob(uint8_t blobId, eByteSpan data) override
    {
        ++counts[blobId];
        // The sensor parser is tried first and the camshaft's runs just when it declines; a blob
        // that neither takes counts as refused. counts goes up in either case.
        if (!sensor.parseData(blobId, data) && !vvt.parseData(blobId, data))
            ++refused;
    }
    std::map<uint8_t, int> counts;
    int refused = 0;
    ePositionSensorAndThrottleBlobData sensor;
    eVvtBlobData vvt;
};

class SimulatedSensors : public eConnectedTest
{
protected:
    SimulatedSensors() { theLogStore->setBlobListener(&blobs); }
    // The listener is taken out of the log store before blobs is destroyed, as a destructor's body
    // runs before the members go.
    ~SimulatedSensors() override { theLogStore->setBlobListener(nullptr); }

    eLastBlobs blobs;
};
}

TEST_F(SimulatedSensors, ThePedalIsStreamedWhileAskedAndFollowsTheFoot)
{
    device()->feature<eUnitPedal>().release();
    ASSERT_TRUE(theCommManager->requestBlobStream(positionSensorBlobKind, pedalStreamParameter));
    receiveFrames(5);
    EXPECT_GE(blobs.counts[positionSensorBlobKind], 4);
    EXPECT_EQ(blobs.refused, 0);
    // The check signal is half the main signal, here and when pressed. One raw step is 5 V / 4095
    // = 0.0012 V, so 0.002 leaves room for rounding.
    EXPECT_NEAR(sensorVolts(blobs.sensor.mainSignalRaw), 0.5, 0.002);
    EXPECT_NEAR(sensorVolts(blobs.sensor.checkSignalRaw), 0.25, 0.002);
    EXPECT_EQ(blobs.sensor.sensorPosition, 0);
    EXPECT_EQ(blobs.sensor.engineRunning, 0);

    device()->feature<eUnitPedal>().press();
    device()->feature<eUnitPedal>().engineRunning = true;
    receiveFrames(2);
    EXPECT_NEAR(sensorVolts(blobs.sensor.mainSignalRaw), 4.0, 0.002);
    EXPECT_NEAR(sensorVolts(blobs.sensor.checkSignalRaw), 2.0, 0.002);
    EXPECT_EQ(blobs.sensor.sensorPosition, 1000);
    EXPECT_EQ(blobs.sensor.engineRunning, 1);

    // The throttle's stream is not the pedal's.
    ASSERT_TRUE(theCommManager->requestBlobStream(positionSensorBlobKind, throttle1StreamParameter));
    EXPECT_FALSE(device()->feature<eUnitPedal>().isStreaming());
    ASSERT_TRUE(theCommManager->requestBlobStream(positionSensorBlobKind, pedalStreamParameter));
    ASSERT_TRUE(theCommManager->stopBlobStream());
    EXPECT_FALSE(device()->feature<eUnitPedal>().isStreaming());
}

TEST_F(SimulatedSensors, LeftAloneThePedalRestsSixSecondsAndIsPressedFiveCountedFromAChangeOfItsCalibration)
{
    ASSERT_TRUE(theCommManager->requestBlobStream(positionSensorBlobKind, pedalStreamParameter));
    const auto extremes = [&](int frames) {
        double lowest = 5;
        double highest = 0;
        for (int i = 0; i < frames; ++i)
        {
            receiveFrames(1);
            lowest = std::min(lowest, sensorVolts(blobs.sensor.mainSignalRaw));
            highest = std::max(highest, sensorVolts(blobs.sensor.mainSignalRaw));
        }
        return std::pair{lowest, highest};
    };
    const auto [restLow, restHigh] = extremes(100);
    EXPECT_NEAR(restHigh, 0.5, 0.002) << "It rests at first.";

    // A tuner's run begins by resetting the pedal's calibration: the foot starts again with its rest.
    eMapVariable& pedal = theMemoryMap->findVarChecked("sensors/aps");
    // This changes the local image; writeSingleVariable() then sends it to the unit. The signal
    // stays at 0.5 V, since the calibration does not alter the voltage.
    pedal.getStruct()->findField("main0PercVoltage")->setScaledValue(getValuePointer(pedal.offset), 0.7);
    ASSERT_TRUE(theCommManager->writeSingleVariable(pedal));
    // Proves the restart. Six seconds of rest and five of pressing end within 140 + 160 = 300
    // frames, so the rest lasts at most about 164 of them. Without a restart, 100 + 140 = 240
    // frames would have reached the press and shown 4.0 V.
    const auto [changedLow, changedHigh] = extremes(140);
    EXPECT_NEAR(changedHigh, 0.5, 0.002);
    const auto [low, high] = extremes(160);
    EXPECT_NEAR(low, 0.5, 0.002);
    EXPECT_NEAR(high, 4.0, 0.002);
    EXPECT_NEAR(sensorVolts(blobs.sensor.mainSignalRaw), 0.5, 0.002) << "and then it rests again.";
}

TEST_F(SimulatedSensors, TheCamshaftShowsItsRangeRelayOscillationAndStepResponse)
{
    ASSERT_TRUE(theCommManager->requestBlobStream(vvtBlobKind, 2));
    receiveFrames(3);
    EXPECT_GE(blobs.counts[vvtBlobKind], 2);
    EXPECT_EQ(blobs.vvt.engineSpeed, 3000);
    EXPECT_TRUE(blobs.vvt.controlActive());

    // Held well below the holding duty, the camshaft goes to its retarded stop.
    ASSERT_TRUE(theCommManager->setVvtOverride(2, 1, 200, 0));
    receiveFrames(50);
    EXPECT_EQ(blobs.vvt.camshaftPosition, 100);
    EXPECT_EQ(blobs.vvt.dutyCycle, 200);

    ASSERT_TRUE(theCommManager->setVvtOverride(2, 17, 200, 0));
    receiveFrames(10);
    EXPECT_EQ(blobs.vvt.steadyStateDuty, 0) << "No result while the ramp runs.";
    EXPECT_NE(blobs.vvt.dutyCycle, 200);
    // The ramp passes through other duty cycles and has its results ready once it is back at 200;
    // 10 + 42 frames cover it.
    receiveFrames(42);
    EXPECT_EQ(blobs.vvt.dutyCycle, 200) << "Back at its start.";
    EXPECT_EQ(blobs.vvt.positionAtLowDuty, 100);
    EXPECT_EQ(blobs.vvt.positionAtHighDuty, 500);
    EXPECT_EQ(blobs.vvt.steadyStateDuty, 400);

    ASSERT_TRUE(theCommManager->setVvtOverride(2, 6, 0, 300));
    receiveFrames(3);
    EXPECT_EQ(blobs.vvt.relayPeriod, 0);
    std::set<int16_t> positions;
    for (int i = 0; i < 20; ++i)
    {
        receiveFrames(1);
        positions.insert(blobs.vvt.camshaftPosition);
    }
    EXPECT_EQ(blobs.vvt.relayPeriod, 500);
    EXPECT_EQ(blobs.vvt.relayAmplitude, 50);
    // The camshaft swings 50 to each side of 300, so between 250 and 350. Reading once a frame may
    // miss the peaks, so reaching 260 and 340 is enough.
    EXPECT_LE(*positions.begin(), 260);
    EXPECT_GE(*positions.rbegin(), 340);

    ASSERT_TRUE(theCommManager->setVvtOverride(2, 9, 500, 500));
    receiveFrames(25);
    // A dead time of 100 and a time constant of 200 are also an input of amigoGains() in
    // PidGainsTest.
    EXPECT_EQ(blobs.vvt.stepDeadTime, 100);
    EXPECT_EQ(blobs.vvt.stepTimeConstant, 200);
    EXPECT_GT(blobs.vvt.camshaftPosition, 480);

    device()->feature<eUnitVvt>().status = 0x81;
    device()->feature<eUnitVvt>().engineSpeed = 299;
    receiveFrames(2);
    EXPECT_FALSE(blobs.vvt.controlActive());
    EXPECT_EQ(blobs.vvt.engineSpeed, 299);
    EXPECT_EQ(blobs.refused, 0);
}
