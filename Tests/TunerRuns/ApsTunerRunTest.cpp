/*
 * Runs the pedal calibration against a simulated unit and pedal, with a recording view in place of
 * the dialog. The fixture first stores a hand-made calibration on both sides and keeps a snapshot
 * of it. A test sets the pedal's voltages, creates a tuner, and makes the unit produce log frames
 * that the tuner then takes in, which moves it from one state to the next. A completed run must
 * leave the measured values and one undo step, and a run that fails or is given up must leave the
 * snapshot's values in the project and the unit.
 */
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Tables/MapTable.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "Simulator/UnitPedal.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Tuners/ApsTunerController.h"

namespace
{
using testing::ElementsAre;
using testing::HasSubstr;

// Stands in for the dialog: records what it was asked to show, one line a view.
class eRecordingApsView : public eIAPSTunerView
{
public:
    // Holds the views in the order they came, so a test can compare the whole sequence or look for
    // one entry. Live values, progress and the waiting and pressed stages are left out, as they
    // would bury the steps that matter.
    std::vector<std::string> shown;
    bool closed = false;
    std::string lastFailure;

    // Looks for the whole text, so "prompt" does not match "prompt again".
    bool wasShown(const std::string& view) const { return std::ranges::count(shown, view) > 0; }

    // Nothing to keep: the tests call the controller themselves instead of going through buttons
    // of the view.
    void setController(eAPSTunerController* /*controller*/) override {}
    void initSensorView(const eTunerSensorParams& /*sensor*/) override { shown.push_back("init"); }
    void showFirmwareTooOld() override { shown.push_back("firmware too old"); }
    void showThrottlesTypeMissing() override { shown.push_back("throttles type missing"); }
    void showMainInputMissing() override { shown.push_back("main input missing"); }
    void showCheckInputMissing() override { shown.push_back("check input missing"); }
    void showMissingSymbol(const wxString& message) override { shown.push_back(message.utf8_string()); }
    void showStageWaiting() override {}
    void showStagePressed() override {}
    void onConnectionLost() override { shown.push_back("connection lost"); }
    void showStartPrompt(bool again, bool calibrated) override
    {
        // The two flags add to the text, so a prompt after an aborted run reads "prompt again".
        shown.push_back(std::string("prompt") + (again ? " again" : "") + (calibrated ? " calibrated" : ""));
    }
    void updateLiveValues(const ePositionSensorAndThrottleBlobData& /*record*/, const wxString& status) override
    {
        lastStatus = status.utf8_string();
    }
    void showEngineRunning(bool /*again*/, bool /*applyEnabled*/, bool failedDuringCalibration) override
    {
        shown.push_back(failedDuringCalibration ? "engine running: FAILED" : "engine running");
    }
    void showRestMeasured(double mainVolts, double checkVolts) override
    {
        shown.push_back("rest");
        rest = {mainVolts, checkVolts};
    }
    void showPedalInstruction(bool /*holding*/, int progress) override { lastProgress = progress; }
    void showMinVoltageFailure(double value, double, double, double, double) override
    {
        shown.push_back("Calibration FAILED: min");
        lastFailure = wxString::Format("%.3f", value).utf8_string();
    }
    void showMaxVoltageFailure(double value, double, double, double, double) override
    {
        shown.push_back("Calibration FAILED: max");
        lastFailure = wxString::Format("%.3f", value).utf8_string();
    }
    // Keeps the main signal's two voltages. Those of the check signal are tested through the
    // stored table instead.
    void showSuccess(double main0, double main100, double, double) override
    {
        shown.push_back("Calibration SUCCESSFUL");
        success = {main0, main100};
    }
    void showWriteFailure(const wxString& what) override { shown.push_back("write failed: " + what.utf8_string()); }
    void closeView() override { closed = true; }

    std::pair<double, double> rest;
    std::pair<double, double> success;
    std::string lastStatus;
    int lastProgress = 0;
};

// The pedal's calibration as the user set it by hand before the tuner ran.
struct eApsCalibration
{
    double main0 = 0;
    double main100 = 0;
    double validMin = 0;
    double validMax = 0;
    double checkTolerance = 0;
    std::vector<int32_t> checkCells;

    // Compares the voltages exactly. This works because both snapshots are scaled from stored raw
    // values in the same way, so equal bytes give equal numbers.
    bool operator==(const eApsCalibration&) const = default;
};

// The test library picks this up by its name and prints both calibrations in full when they
// differ.
void PrintTo(const eApsCalibration& c, std::ostream* out)
{
    *out << c.main0 << " " << c.main100 << " [" << c.validMin << ", " << c.validMax << "] tolerance "
         << c.checkTolerance << " cells";
    for (const int32_t cell : c.checkCells)
        *out << " " << cell;
}

class ApsTunerRun : public eWindowed<eConnectedTest>
{
protected:
    ApsTunerRun()
    {
        // The pedal is wired: both signals on their inputs, and the throttles are driven by wire.
        setField("throttlesType", 1);
        setField("mainInput", 11);
        setField("checkInput", 12);
        // By hand: a calibration that differs from the defaults, and an edited expected-voltage table.
        setScaled("main0PercVoltage", 0.7);
        // These values are unlike what the tuner writes, whether defaults or measurements, so a
        // run that failed to restore them would show.
        setScaled("main100PercVoltage", 3.3);
        setScaled("mainValidVoltageMin", 0.4);
        table().setRawCell(0, 0, 1234);
        table().setRawCell(1, 0, 567);
        // Makes the unit hold the same image as the project, which the later checks of the unit
        // take as their starting point.
        EXPECT_TRUE(sendAllDataToQARNO());
        // Read back from the image instead of copied from the numbers above, so it already
        // includes the rounding to raw counts.
        handEdited = calibration();
        // Undo steps counted later then stem from the tuner alone.
        theUndoHistory->clear();
        pedal().release();
    }

    static const eStructDef& apsStruct() { return *theMemoryMap->findVarChecked("sensors/aps").getStruct(); }
    static uint8_t* apsBytes() { return getValuePointer(theMemoryMap->findVarChecked("sensors/aps").offset); }
    static eMapTable& table()
    {
        const eMapVariable& aps = theMemoryMap->findVarChecked("sensors/aps");
        // The tables of a structure lie together in the common list, so its own table is found at
        // the variable's first table plus the index within the structure.
        return theMemoryMap->tables[aps.tableBase + apsStruct().indexOfTable("checkExpectedVoltage")];
    }
    // Writes to the project's image alone; the unit learns of it when the data is sent.
    static void setField(const char* id, int32_t raw) { apsStruct().findField(id)->setRawValue(apsBytes(), raw); }
    static void setScaled(const char* id, double value)
    {
        apsStruct().findField(id)->setScaledValue(apsBytes(), value);
    }
    static double scaled(const char* id) { return apsStruct().findField(id)->getScaledValue(apsBytes()); }

    static eApsCalibration calibration()
    {
        return {scaled("main0PercVoltage"),    scaled("main100PercVoltage"),
                scaled("mainValidVoltageMin"), scaled("mainValidVoltageMax"),
                scaled("checkErrorTolerance"), {table().getRawCell(0, 0), table().getRawCell(1, 0)}};
    }

    eUnitPedal& pedal() { return device()->feature<eUnitPedal>(); }

    // The next packet that writes a table is refused, as by a unit that cannot take it.
    void refuseNextTableWrite()
    {
        device()->refuses = [refused = false](eItem item, eByteSpan) mutable {
            // The flag is reached just for table writes, so other packets do not use up the
            // refusal. The first table write finds it false, sets it and is refused; the next
            // finds it true and is accepted.
            return item == eItem::writeTables && !std::exchange(refused, true);
        };
    }

    // The unit makes log frames, and the tuner gets their blobs.
    void receive(eAPSTunerController& tuner, int frames)
    {
        receiveFrames(frames);
        // The frames are only queued for the tuner until its session is drained, so its state is
        // not up to date before this.
        tuner.session().drain();
    }

    // START with the pedal at rest, then the pedal pressed for as many blobs as the tuner wants.
    void runWithPedalPressed(eAPSTunerController& tuner, int pressedFrames = 80)
    {
        // The tuner needs some frames with the pedal at rest before it is ready to start.
        receive(tuner, 3);
        ASSERT_EQ(tuner.state(), eAPSTunerState::Ready);
        tuner.start();
        // These frames carry the resting voltages. With the pedal pressed before them, the pressed
        // voltage would be taken for the rest.
        receive(tuner, 2);
        pedal().press();
        // The default of 80 frames is enough to finish the measurement, while 20 leave the tuner
        // in the middle of it with the pedal still held.
        receive(tuner, pressedFrames);
    }

    eRecordingApsView view;
    eApsCalibration handEdited;
};
} // namespace

TEST_F(ApsTunerRun, APedalFromHalfAVoltToFourVoltsIsCalibratedAndTheUnitHoldsIt)
{
    {
        // The inner block ends the tuner's life before the checks that the stream has stopped and
        // the listener is gone.
        eAPSTunerController tuner{view};
        EXPECT_TRUE(device()->feature<eUnitPedal>().isStreaming());
        runWithPedalPressed(tuner);
        ASSERT_EQ(tuner.state(), eAPSTunerState::Calibrated) << testing::PrintToString(view.shown);
        EXPECT_EQ(view.lastProgress, eAPSTunerController::holdBlobs);
        EXPECT_NEAR(view.rest.first, 0.5, 0.002);
        EXPECT_NEAR(view.rest.second, 0.25, 0.002);
        EXPECT_NEAR(view.success.first, 0.5, 0.002);
        EXPECT_NEAR(view.success.second, 4.0, 0.002);
        // The valid window reaches 0.2 V beyond each measured end: 0.5 - 0.2 = 0.3 and 4.0 + 0.2 =
        // 4.2. The check signal's upper limit follows from its 2.0 V in the same way.
        EXPECT_NEAR(scaled("mainValidVoltageMin"), 0.3, 0.002);
        EXPECT_NEAR(scaled("mainValidVoltageMax"), 4.2, 0.002);
        EXPECT_NEAR(scaled("checkValidVoltageMin"), 0.05, 0.002) << "0.25 V is below 0.25 + a count";
        EXPECT_NEAR(scaled("checkValidVoltageMax"), 2.2, 0.002);
        EXPECT_NEAR(table().getCellValue(0, 0), 0.25, 0.002);
        EXPECT_NEAR(table().getCellValue(1, 0), 2.0, 0.002);
        EXPECT_EQ(scaled("checkErrorTolerance"), 250) << "The tolerance keeps the default it got at START.";
        EXPECT_TRUE(deviceHoldsImage());

        tuner.onApply();
        EXPECT_TRUE(view.closed);
    }
    EXPECT_FALSE(device()->feature<eUnitPedal>().isStreaming()) << "Closing stops the stream.";
    EXPECT_EQ(theLogStore->blobListener(), nullptr);
    // Writing the defaults and then the measured values still leaves a single step for the user to
    // undo.
    ASSERT_EQ(theUndoHistory->count(), 1);
    EXPECT_EQ(theUndoHistory->stepName(0), "APS tuner");
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_THAT(view.shown, ElementsAre("init", "prompt", "rest", "Calibration SUCCESSFUL"));
}

TEST_F(ApsTunerRun, EveryFailedOrAbandonedRunLeavesTheCalibrationAsItWas)
{
    // Each case names the entry that the view must have shown and whether the run ends with the
    // view closed.
    struct eCase
    {
        const char* name;
        std::function<void(eAPSTunerController&)> run;
        const char* view;
        bool closes;
    };
    const eCase cases[] = {
        {"resting at 0.08 V",
         [this](eAPSTunerController& tuner) {
             pedal().mainRestVolts = 0.08;
             runWithPedalPressed(tuner);
         },
         "Calibration FAILED: min", false},
        {"pressed to 4.95 V",
         [this](eAPSTunerController& tuner) {
             pedal().mainPressedVolts = 4.95;
             runWithPedalPressed(tuner);
         },
         "Calibration FAILED: max", false},
        {"engine started during the measurement",
         [this](eAPSTunerController& tuner) {
             runWithPedalPressed(tuner, 20);
             pedal().engineRunning = true;
             receive(tuner, 3);
         },
         "engine running: FAILED", false},
        {"ABORT while the pedal is held",
         [this](eAPSTunerController& tuner) {
             runWithPedalPressed(tuner, 20);
             tuner.abort();
         },
         "prompt again", false},
        {"Escape while the pedal is held",
         [this](eAPSTunerController& tuner) {
             runWithPedalPressed(tuner, 20);
             tuner.onEscapeKey();
         },
         "prompt again", false},
        {"closed while the pedal is held",
         [this](eAPSTunerController& tuner) {
             runWithPedalPressed(tuner, 20);
             tuner.onClose();
         },
         "rest", true},
        {"Cancel after success",
         [this](eAPSTunerController& tuner) {
             // The measured values are already stored on both sides at this point, so the cancel
             // has to take back a complete calibration.
             runWithPedalPressed(tuner);
             ASSERT_EQ(tuner.state(), eAPSTunerState::Calibrated);
             tuner.onCancel();
         },
         "Calibration SUCCESSFUL", true},
        {"the unit refuses the new check signal table",
         [this](eAPSTunerController& tuner) {
             runWithPedalPressed(tuner, 20);
             // Armed after START has written the defaults, so the refusal meets the table of the
             // measured calibration. The 60 frames that follow complete the 80 that a full run
             // takes.
             refuseNextTableWrite();
             receive(tuner, 60);
         },
         "write failed: the check signal's calibration", false},
        {"the unit refuses the defaults at START",
         [this](eAPSTunerController& tuner) {
             receive(tuner, 3);
             // Armed before START, so the refusal meets the defaults, the first table that the run
             // writes.
             refuseNextTableWrite();
             tuner.start();
             receive(tuner, 2);
         },
         "write failed: the default calibration", false},
    };
    for (const eCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The view and the pedal are shared by the cases, so both start afresh, without the
        // entries, voltages or running engine of the case before.
        view = {};
        pedal() = eUnitPedal{};
        pedal().release();
        // A refused write makes the link let the unit go at its next tick, as the user must decide which side is
        // right.
        theCommManager->tick();
        if (!theCommManager->isConnected())
        {
            ASSERT_TRUE(connectClient());
        }
        // Brings both sides to the same image again, which a new connection after a refused write
        // does not by itself ensure here.
        ASSERT_TRUE(sendAllDataToQARNO());
        {
            eAPSTunerController tuner{view};
            c.run(tuner);
            EXPECT_TRUE(view.wasShown(c.view)) << testing::PrintToString(view.shown);
            // Only the case that cancels after success may have reported one; in the others such
            // an entry would mean that the failure came too late.
            EXPECT_FALSE(view.wasShown("Calibration SUCCESSFUL") && std::string(c.view) != "Calibration SUCCESSFUL");
            EXPECT_EQ(view.closed, c.closes);
            if (!c.closes)
            {
                EXPECT_EQ(tuner.state(), eAPSTunerState::Failed);
            }
            // Checked while the tuner exists and again once it is gone, so neither the failure nor
            // the tuner's destruction may alter the calibration.
            EXPECT_EQ(calibration(), handEdited);
            EXPECT_TRUE(deviceHoldsImage());
            EXPECT_EQ(theUndoHistory->count(), 0) << "The run takes its own step back and leaves no redo.";
        }
        EXPECT_EQ(calibration(), handEdited);
        EXPECT_TRUE(deviceHoldsImage());
    }
}

TEST_F(ApsTunerRun, AnAbortBeforeTheRestBlobAndTheChecksOfTheConfiguration)
{
    {
        eAPSTunerController tuner{view};
        receive(tuner, 2);
        tuner.start();
        // No frame arrives between START and the abort, so the tuner has no resting voltages yet.
        // The frames after it must not let the run go on.
        tuner.abort();
        EXPECT_EQ(tuner.state(), eAPSTunerState::Failed);
        EXPECT_EQ(theUndoHistory->count(), 0) << "Nothing was pushed, so nothing is undone.";
        receive(tuner, 3);
        EXPECT_EQ(calibration(), handEdited);
    }
    const std::pair<const char*, const char*> missing[] = {
        {"checkInput", "check input missing"},
        {"mainInput", "main input missing"},
        {"throttlesType", "throttles type missing"},
    };
    // The fields stay at zero from one pass to the next, so the last pass has all three missing.
    // Since each pass expects its own message, this also fixes which is reported first: the
    // throttles' type, then the main input, then the check input.
    for (const auto& [field, message] : missing)
    {
        setField(field, 0);
        view = {};
        eAPSTunerController tuner{view};
        EXPECT_EQ(tuner.state(), eAPSTunerState::MissingConfiguration);
        EXPECT_TRUE(view.wasShown(message)) << testing::PrintToString(view.shown);
        // A start must be ignored in this state, even when frames keep coming.
        tuner.start();
        receive(tuner, 3);
        EXPECT_EQ(tuner.state(), eAPSTunerState::MissingConfiguration);
    }
}

TEST(ApsValidVoltage, TheWindowLeavesRoomAboveAndBelowTheMeasuredExtremes)
{
    EXPECT_EQ(validVoltageMinFor(0.099), 0);
    EXPECT_EQ(validVoltageMinFor(0.1), 0.05);
    EXPECT_EQ(validVoltageMinFor(0.2), 0.05);
    // Compared with a tolerance, as the subtraction is not exact in binary; the limits that are
    // fixed numbers are compared exactly.
    EXPECT_DOUBLE_EQ(validVoltageMinFor(0.3), 0.3 - 0.2);
    EXPECT_EQ(validVoltageMaxFor(4.9011), 5.0);
    EXPECT_EQ(validVoltageMaxFor(4.8999), 4.95);
    EXPECT_EQ(validVoltageMaxFor(4.75), 4.95);
    EXPECT_DOUBLE_EQ(validVoltageMaxFor(4.0), 4.2);
}
