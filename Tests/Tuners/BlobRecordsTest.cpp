/*
 * Feeds raw 22-byte blobs to the two tuner records and checks each decoded field, then the refusal
 * of blobs with a wrong kind or length. Kind 2 is the position sensor and throttle record, kind 3
 * the camshaft record. Values of several bytes come with the high byte first. A refused blob must
 * leave the record at its defaults and write a warning, which the fixture reads back from a trace
 * file.
 */
#include "Common/Trace.h"
#include "Model/Tuners/PositionSensorBlob.h"
#include "Model/Tuners/TunerBlob.h"
#include "Model/Tuners/VvtBlob.h"
#include "Support/Test.h"

namespace
{
class TunerBlobs : public eTest
{
protected:
    // The trace lines written while the call runs.
    template <class Call>
    std::string traced(Call call)
    {
        openTraceFile(tempPath("trace.txt"));
        call();
        // Called without a path before the file is read back, so the test's own file is no longer
        // the trace target.
        openTraceFile();
        return readFile(tempPath("trace.txt"));
    }
};

const eBytes sensorBlob = hexBytes("0F FF 08 00  AB CD EF  05  12 34  56  01  00 FA  00 64  80 0F FF  78  00 2A");

TEST_F(TunerBlobs, PositionSensorBlobDecodesEveryField)
{
    ePositionSensorAndThrottleBlobData record;
    ASSERT_TRUE(record.parseData(2, sensorBlob.data(), 22));
    EXPECT_EQ(record.mainSignalRaw, 4095);
    EXPECT_EQ(record.checkSignalRaw, 2048);
    // Two 12-bit values share three bytes: AB CD EF gives 0xABC and 0xDEF.
    EXPECT_EQ(record.mainSignalPosition, 0xABC);
    EXPECT_EQ(record.sensorPosition, 0xDEF);
    EXPECT_EQ(record.diagnosticsCode, 5);
    EXPECT_EQ(record.spareWord, 0x1234);
    EXPECT_EQ(record.spareByteA, 0x56);
    EXPECT_EQ(record.engineRunning, 1);
    EXPECT_EQ(record.oscillationPeriod, 250);
    EXPECT_EQ(record.oscillationAmplitude, 100);
    EXPECT_EQ(record.dbwDutyCycle, -2048);
    EXPECT_EQ(record.dbwTarget, 4095);
    EXPECT_EQ(record.spareByteB, 0x78);
    EXPECT_EQ(record.s65Status, 0x2A);
    // 4095 is the largest 12-bit reading and stands for the full 5 V.
    EXPECT_DOUBLE_EQ(sensorVolts(record.mainSignalRaw), 5.0);
}

// Bytes 16 to 18 hold the duty cycle in the upper 12 bits and the target in the lower 12. Only the
// duty is signed: C1 83 E8 splits into 0xC18, which is 3096 - 4096 = -1000, and 0x3E8, which is
// 1000. The cases include both ends of the signed range, -2048 and 2047.
TEST_F(TunerBlobs, ThrottleDutyCycleIsASigned12BitValue)
{
    struct eCase
    {
        const char* bytes16to18;
        int16_t duty;
        uint16_t target;
    };
    for (const eCase& c : {eCase{"80 0F FF", -2048, 4095}, eCase{"3E 80 00", 1000, 0}, eCase{"FF FF FF", -1, 4095},
                           eCase{"7F F0 01", 2047, 1}, eCase{"C1 83 E8", -1000, 1000}})
    {
        eBytes blob = sensorBlob;
        const eBytes packed = hexBytes(c.bytes16to18);
        std::copy(packed.begin(), packed.end(), blob.begin() + 16);
        ePositionSensorAndThrottleBlobData record;
        ASSERT_TRUE(record.parseData(2, blob.data(), 22)) << c.bytes16to18;
        EXPECT_EQ(record.dbwDutyCycle, c.duty) << c.bytes16to18;
        EXPECT_EQ(record.dbwTarget, c.target) << c.bytes16to18;
    }
}

TEST_F(TunerBlobs, S65StatusBitsBelongToTheirThrottle)
{
    // Each throttle has three bits, the first one the lower three. For 0x2A these are 010 and 101;
    // the middle bit is noMovementAtStartup.
    const eS65StatusBits first = s65StatusOf(0x2A, 0); // 101 010
    const eS65StatusBits second = s65StatusOf(0x2A, 1);
    EXPECT_FALSE(first.noCommunication);
    EXPECT_TRUE(first.noMovementAtStartup);
    EXPECT_FALSE(first.generalError);
    EXPECT_TRUE(second.noCommunication);
    EXPECT_FALSE(second.noMovementAtStartup);
    EXPECT_TRUE(second.generalError);
}

// The order is the reverse of the sensor blob's, where the period comes first. Here 00 32 is the
// amplitude 50 and 01 F4 the period 500. The duty cycle is a full signed 16-bit value, not a
// packed 12-bit one: FC 18 is -1000.
TEST_F(TunerBlobs, CamshaftBlobTakesTheAmplitudeBeforeThePeriod)
{
    const eBytes blob = hexBytes("FF 9C 00 32 01 F4  0B B8  85 11  FC 18  00 64 00 C8  FF 38 01 90  01 90");
    eVvtBlobData record;
    ASSERT_TRUE(record.parseData(3, blob.data(), 22));
    EXPECT_EQ(record.camshaftPosition, -100);
    EXPECT_EQ(record.relayAmplitude, 50);
    EXPECT_EQ(record.relayPeriod, 500);
    EXPECT_EQ(record.engineSpeed, 3000);
    EXPECT_FALSE(record.controlActive());
    // The status byte 0x85 is -123 as a signed byte.
    EXPECT_EQ(record.statusReason(), -123);
    EXPECT_EQ(record.spareByte, 0x11);
    EXPECT_EQ(record.dutyCycle, -1000);
    EXPECT_EQ(record.stepDeadTime, 100);
    EXPECT_EQ(record.stepTimeConstant, 200);
    EXPECT_EQ(record.positionAtLowDuty, -200);
    EXPECT_EQ(record.positionAtHighDuty, 400);
    EXPECT_EQ(record.steadyStateDuty, 400);

    eBytes active = blob;
    // Differs from 0x85 in the top bit alone, and that makes the control active.
    active[8] = 0x05;
    ASSERT_TRUE(record.parseData(3, active.data(), 22));
    EXPECT_TRUE(record.controlActive());
}

TEST_F(TunerBlobs, ABlobLongerThanALengthByteIsNotMistakenForOneOf22)
{
    // 278 cut down to one byte is 22, the valid length, so the span overload has to compare the
    // full size before any narrowing.
    const eBytes long278(256 + 22, 0);
    ePositionSensorAndThrottleBlobData sensor;
    eVvtBlobData vvt;
    const std::string trace = traced([&] {
        EXPECT_FALSE(sensor.parseData(2, long278));
        EXPECT_FALSE(vvt.parseData(3, long278));
    });
    EXPECT_NE(trace.find("wrong length=278 (expected: 22)"), std::string::npos) << trace;
}

TEST_F(TunerBlobs, AWrongKindOrLengthIsRefusedAndTraced)
{
    struct eCase
    {
        uint8_t kind;
        uint8_t length;
        bool kindWarning;
        bool lengthWarning;
    };
    // Long enough for the longest length tried, 23, and not zero, so a field filled in spite of
    // the refusal would show.
    const eBytes bytes(23, 0x5A);
    for (const bool camshaft : {false, true})
    {
        const uint8_t right = camshaft ? 3 : 2;
        const uint8_t wrong = camshaft ? 2 : 3;
        const char* name = camshaft ? "eVvtBlobData" : "ePositionSensorAndThrottleBlobData";
        for (const eCase& c : {eCase{right, 21, false, true}, eCase{right, 23, false, true},
                               eCase{wrong, 22, true, false}, eCase{wrong, 0, true, true}})
        {
            // Starts as true, so the check below fails unless parseData() itself returns false.
            bool accepted = true;
            ePositionSensorAndThrottleBlobData sensor;
            eVvtBlobData vvt;
            const std::string trace = traced([&] {
                accepted = camshaft ? vvt.parseData(c.kind, bytes.data(), c.length)
                                    : sensor.parseData(c.kind, bytes.data(), c.length);
            });
            SCOPED_TRACE(std::string(name) + " kind " + std::to_string(c.kind) + " length " + std::to_string(c.length));
            EXPECT_FALSE(accepted);
            EXPECT_EQ(sensor.mainSignalRaw, 0);
            EXPECT_EQ(vvt.camshaftPosition, 0);
            const std::string kindLine =
                wxString::Format("WARNING: %s::parseData(): wrong blobId=0x%02X (expected: %i)\n", name, int{c.kind},
                                 int{right})
                    .ToStdString();
            const std::string lengthLine =
                wxString::Format("WARNING: %s::parseData(): wrong length=%i (expected: 22) \n", name, int{c.length})
                    .ToStdString();
            // Comparing with the flag checks both ways: an expected warning must be there, and one
            // that does not apply must be missing.
            EXPECT_EQ(trace.find(kindLine) != std::string::npos, c.kindWarning) << trace;
            EXPECT_EQ(trace.find(lengthLine) != std::string::npos, c.lengthWarning) << trace;
            // With both wrong, the kind's warning does not end the checks: the length's warning
            // follows it.
            if (c.kindWarning && c.lengthWarning)
            {
                EXPECT_LT(trace.find(kindLine), trace.find(lengthLine));
            }
        }
    }
}
} // namespace
