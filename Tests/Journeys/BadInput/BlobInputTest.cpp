// Damaged blobs of the unit's measurement streams, and a damaged OBD2 error memory, as their consumers show them.
#include "Common/Files.h"
#include "Common/Trace.h"
#include "Core/Diagnostics/Obd2Reader.h"
#include "Core/Diagnostics/OutputTestSession.h"
#include "Driver.h"
#include "Model/CanFrames/CaptureBlob.h"
#include "Model/Log/LogStore.h"
#include "Model/Sensors/Obd2Errors.h"
#include "Model/Sensors/OutputTest.h"
#include "Model/Tuners/PositionSensorBlob.h"
#include "Model/Tuners/TunerBlob.h"
#include "Model/Tuners/VvtBlob.h"
#include "Simulator/DiagnosticsMemory.h"
#include "Support/ConnectedTest.h"
#include "TunerRuns/DbwRun.h"
#include "TunerRuns/VvtRun.h"
#include "UI/CanFrames/CanCapture.h"

#include <sstream>

namespace
{
// Streams refuse a blob in the trace: a box for each would stop the user's work.
template <class Fixture>
class eTraced : public Fixture
{
protected:
    eTraced() { openTraceFile(tracePath); }
    ~eTraced() override { openTraceFile(); }

    // What the trace got since the last call.
    std::string traced()
    {
        const std::string text = eSandbox::readFile(tracePath);
        return text.substr(std::exchange(m_traced, text.size()));
    }

    // A blob of that kind, damaged; now and then of another kind.
    static std::pair<uint8_t, eBytes> damaged(eMutator& mutator, uint8_t kind, eBytes sample)
    {
        for (size_t left = mutator.changeCount(); left > 0; --left)
            mutator.overwrite(sample);
        if (mutator.oneIn(4))
            sample = mutator.mutateBytes(sample);
        return {mutator.oneIn(8) ? static_cast<uint8_t>(mutator.below(8)) : kind, sample};
    }

    const wxString tracePath = this->tempPath("trace.txt");
    size_t m_traced = 0;
};

using BadBlobInput = eTraced<eTest>;
using BadCaptureInput = eTraced<eConnectedTest>;
using BadStreamInput = eTraced<eConnectedTest>;
using BadTunerRunInput = eTraced<eDbwRunTest>;
using BadCamshaftRunInput = eTraced<VvtTunerRun>;

// Both rules, in turn.
eVvtPidAlgorithm algorithmOfRun(int run)
{
    return run % 2 == 0 ? eVvtPidAlgorithm::relay : eVvtPidAlgorithm::amigo;
}

template <class Record>
std::string bytesOf(const Record& record)
{
    return {reinterpret_cast<const char*>(&record), sizeof record};
}

TEST_F(BadBlobInput, ThrottleAndPedal)
{
    ePositionSensorAndThrottleBlobData record;
    const eBytes sample = hexBytes("0F FF 08 00 3E 81 F4 05 00 00 00 01 00 20 00 30 03 E8 7D 00 00 09");
    const auto read = [&](eMutator& mutator) {
        const auto [kind, blob] = damaged(mutator, positionSensorBlobKind, sample);
        return record.parseData(kind, blob);
    };
    const auto use = [&](eMutator&) {
        // As the tuners show a measurement.
        EXPECT_LE(sensorVolts(record.mainSignalRaw), 5.0 * 65535 / 4095);
        for (const int throttle : {0, 1})
            s65StatusOf(record.s65Status, throttle);
    };
    feedBadInput(prompter, {2000, read, [&] { return bytesOf(record); }, use, [&] { return traced(); }});
}

// The throttle tuner in the middle of its calibration run, as the unit's stream hands it blobs. What does not parse
// leaves the run and the dialog as they were; a run that a damaged measurement has ended is started again.
TEST_F(BadTunerRunInput, ThrottleBlobsInACalibrationRun)
{
    std::optional<eDbwTunerController> tuner;
    const auto start = [&] {
        tuner.reset();
        view = {};
        tuner.emplace(view);
        tuner->onStartButton();
        run(
            *tuner, [&] { return tuner->state() > 2; }, 100);
    };
    start();
    ASSERT_TRUE(tuner->isCalibrating()) << view.log;
    const eBytes sample = hexBytes("0F FF 08 00 3E 81 F4 05 00 00 00 01 00 20 00 30 03 E8 7D 00 00 09");
    const auto state = [&] {
        return std::to_string(tuner->state()) + ' ' + std::to_string(view.progress) + ' ' + view.stage.utf8_string() +
               ' ' + view.info.utf8_string() + '\n' + view.log;
    };
    const auto read = [&](eMutator& mutator) {
        const auto [kind, blob] = damaged(mutator, positionSensorBlobKind, sample);
        const bool parses = ePositionSensorAndThrottleBlobData{}.parseData(kind, blob);
        // As the log store hands over a blob of the unit's stream.
        EXPECT_NE(theLogStore->blobListener(), nullptr);
        theLogStore->blobListener()->onLogBlob(kind, blob);
        tuner->session().drain();
        return parses;
    };
    int runs = 1;
    const auto use = [&](eMutator&) {
        if (!tuner->isCalibrating())
        {
            start();
            ++runs;
        }
    };
    feedBadInput(prompter, {500, read, state, use, [&] { return traced(); }});
    printf("%i runs\n", runs);
}

// The same for the camshaft tuner, with the blobs of a camshaft's control loop.
TEST_F(BadCamshaftRunInput, CamshaftBlobsInACalibrationRun)
{
    std::optional<eVVTTunerCalibration> tuner;
    int runs = 0;
    const auto start = [&] {
        tuner.reset();
        view = {};
        tuner.emplace(view);
        receive(*tuner, 4);
        tuner->start(algorithmOfRun(runs++));
        receive(*tuner, 4);
    };
    start();
    ASSERT_TRUE(tuner->isRunning()) << view.log;
    const eBytes sample = hexBytes("01 F4 00 32 00 64 0B B8 80 00 01 F4 00 14 00 64 FF 38 03 E8 01 2C");
    const auto state = [&] {
        return std::to_string(static_cast<int>(tuner->state())) + ' ' + std::to_string(view.progress) + ' ' +
               std::to_string(view.stepProgress) + ' ' + view.stage + ' ' + view.status + ' ' + view.instruction +
               '\n' + view.log;
    };
    const auto read = [&](eMutator& mutator) {
        const auto [kind, blob] = damaged(mutator, vvtBlobKind, sample);
        const bool parses = eVvtBlobData{}.parseData(kind, blob);
        EXPECT_NE(theLogStore->blobListener(), nullptr);
        theLogStore->blobListener()->onLogBlob(kind, blob);
        tuner->session().drain();
        return parses;
    };
    const auto use = [&](eMutator&) {
        if (!tuner->isRunning())
            start();
    };
    feedBadInput(prompter, {500, read, state, use, [&] { return traced(); }});
    printf("%i runs\n", runs);
}

TEST_F(BadBlobInput, Camshaft)
{
    eVvtBlobData record;
    const eBytes sample = hexBytes("01 F4 00 32 00 64 0B B8 80 00 01 F4 00 14 00 64 FF 38 03 E8 01 2C");
    const auto read = [&](eMutator& mutator) {
        const auto [kind, blob] = damaged(mutator, vvtBlobKind, sample);
        return record.parseData(kind, blob);
    };
    const auto use = [&](eMutator&) {
        record.controlActive();
        record.statusReason();
    };
    feedBadInput(prompter, {2000, read, [&] { return bytesOf(record); }, use, [&] { return traced(); }});
}

TEST_F(BadStreamInput, OutputTest)
{
    eOutputTestValues values;
    eOutputTestSession session{*theCommManager, *theLogStore, values, eOutputTester::readConfiguration()};
    const eBytes sample = hexBytes("00 10 80 01 02 05 01 03");
    const auto read = [&](eMutator& mutator) {
        const auto [kind, blob] = damaged(mutator, outputTest::blobKind, sample);
        session.onLogBlob(kind, blob);
        return eOutputTesterBlobData{}.parseData(kind, blob);
    };
    const auto use = [&](eMutator&) {
        // The progress line is shown while the blob says that a test runs, and hidden otherwise.
        EXPECT_EQ(session.progressText().empty(), !session.isRunning()) << session.progressText();
    };
    // A refused blob leaves the progress line as it was.
    const auto state = [&] { return session.progressText().utf8_string(); };
    feedBadInput(prompter, {2000, read, state, use, [&] { return traced(); }});
}

TEST_F(BadCaptureInput, CanFrameCapture)
{
    eCanCapture capture{*theCommManager, *theLogStore, [] { return 100.0; }};
    capture.request(captureParameter(0x123, 0));
    const eBytes sample = encodeCaptureBlob({8, {1, 2, 3, 4, 5, 6, 7, 8}, 1234});
    const auto read = [&](eMutator& mutator) {
        const auto [kind, blob] = damaged(mutator, captureBlob::canFrameKind, sample);
        const std::optional<eCaptureBlob> before = capture.latest();
        capture.onLogBlob(kind, blob);
        return capture.latest() != before || parseCaptureBlob(blob).has_value();
    };
    const auto use = [&](eMutator&) {
        // As the frame editor's test data group shows it.
        const eCaptureTexts texts = capture.texts();
        EXPECT_EQ(texts.length, capture.latest()->hasFrame() ? wxString::Format("%i", capture.latest()->length) : "-");
    };
    const auto state = [&] { return capture.latest() ? bytesOf(*capture.latest()) : std::string{}; };
    feedBadInput(prompter, {2000, read, state, use, [&] { return traced(); }});
}

TEST_F(BadBlobInput, Obd2ErrorMemory)
{
    eBytes sample(obd2::areaSize);
    for (size_t index = 0; index < obd2::records; index += 3)
        std::ranges::copy(hexBytes("3C 80 64 82 50 05 0A 00"), &sample[index * obd2::recordSize]);

    // The unit's memory is shown as it is: there is nothing to refuse.
    const auto read = [&](eMutator& mutator) {
        eBytes area = sample;
        for (size_t left = mutator.changeCount(); left > 0; --left)
            mutator.overwrite(area);
        // A short read gives the rows that it holds, and the rest blank.
        if (mutator.oneIn(8))
            area.resize(mutator.below(area.size()));
        for (size_t index = 0; index < obd2::records; ++index)
        {
            const size_t start = std::min(area.size(), index * obd2::recordSize);
            const eByteSpan record = eByteSpan{area}.subspan(start, std::min(obd2::recordSize, area.size() - start));
            const eObd2RowTexts row = decodeObd2Record(index, record);
            EXPECT_FALSE(row.sinceError.empty());
            obd2TroubleCode(index);
            obd2ErrorName(index);
        }
        return true;
    };
    feedBadInput(prompter, {2000, read, [] { return std::string{}; }});
}

TEST_F(BadStreamInput, Obd2ErrorsOfTheUnit)
{
    eBytes& unitRecords = device()->feature<eDiagnosticsMemory>().bytes;
    eBytes sample(obd2::areaSize);
    for (size_t index = 0; index < obd2::records; index += 5)
        std::ranges::copy(hexBytes("3C 80 64 82 50 05 0A 00"), &sample[index * obd2::recordSize]);

    // The unit's records are shown as they are: there is nothing to refuse.
    eObd2Memory memory;
    eObd2Reader reader;
    const auto read = [&](eMutator& mutator) {
        eBytes records = sample;
        for (size_t left = mutator.changeCount(); left > 0; --left)
            mutator.overwrite(records);
        std::ranges::copy(records, unitRecords.begin() + eDiagnosticsMemory::fuelTrimSize);
        EXPECT_EQ(reader.start(memory), eObd2Memory::eResult::done);
        EXPECT_EQ(reader.finish(memory), (eObd2Reader::eOutcome{eObd2Reader::eJob::read, eObd2Memory::eResult::done}));
        EXPECT_TRUE(std::ranges::equal(memory.area(), records));
        return true;
    };
    const auto use = [&](eMutator&) {
        // As the error list shows its rows.
        for (size_t index = 0; index < obd2::records; ++index)
        {
            const eObd2RowTexts row = decodeObd2Record(index, memory.record(index));
            EXPECT_EQ(row.tint == eObd2Tint::none, memory.record(index)[obd2::sinceErrorByte] == 0 &&
                                                       memory.record(index)[obd2::sinceClearByte] == 0);
            obd2TroubleCode(index);
        }
    };
    feedBadInput(prompter, {300, read, [] { return std::string{}; }, use});
}
}
