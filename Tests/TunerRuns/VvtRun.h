// A camshaft tuner run against the simulated unit's camshafts, with a view that records what the dialog would show.
#pragma once

#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Undo/UndoHistory.h"
#include "Simulator/UnitVvt.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Tuners/VvtTunerCalibration.h"

#include <string>

// Stands in for the dialog: keeps the texts it was given.
class eRecordingVvtView : public eIVVTTunerView
{
public:
    void setButtons(const eTunerButtons& shown) override { buttons = shown; }
    void setInstruction(const wxString& text, bool, bool) override { instruction = text.utf8_string(); }
    void setStatusLine(const wxString& text, bool, bool) override { status = text.utf8_string(); }
    void setStageLabel(const wxString& text) override { stage = text.utf8_string(); }
    // Both log methods append to one string in call order and drop the style, so tests search the
    // whole text for a fragment.
    void logResultLine(const wxString& text, eVvtLogStyle) override { log += text.utf8_string(); }
    void logText(const wxString& text, eVvtLogStyle) override { log += text.utf8_string(); }
    void clearLog() override { log.clear(); }
    void setProgress(int value) override { progress = value; }
    void setStepProgress(int value) override { stepProgress = value; }
    void showProgress(bool) override {}
    void setDutyCycle(int16_t dutyCycle, const wxString&) override { duty = dutyCycle; }
    void setDutyCycleRange(int, int) override {}
    void setPosition(int16_t, const wxString&) override {}
    void setPositionRange(int minimum, int maximum) override { positionRange = {minimum, maximum}; }
    void showPositionSlider(bool) override {}
    void enableCamshaftChoice(bool enabled) override { camshaftChoice = enabled; }
    // Sets the same flag as closeView(): `closed` tells that the dialog would be gone, not why.
    void onConnectionLost() override { closed = true; }
    void closeView() override { closed = true; }

    eTunerButtons buttons;
    std::string instruction;
    std::string status;
    std::string stage;
    std::string log;
    int progress = 0;
    int stepProgress = 0;
    int duty = 0;
    std::pair<int, int> positionRange;
    bool camshaftChoice = true;
    bool closed = false;
};

class VvtTunerRun : public eWindowed<eConnectedTest>
{
protected:
    // The order counts: the fields are set in the image and sent to the unit, then the bytes are
    // kept for comparison, and last the undo history is emptied so that later counts hold the
    // tuner's steps alone.
    VvtTunerRun()
    {
        // Intake camshaft 1 on one solenoid, with its sensor and output, and gains that the user set by hand.
        field("timing", "intakeCamsCount").setRaw(1);
        field("position", "sensorInput").setRaw(36);
        field("solenoid", "output").setRaw(20);
        field("solenoid", "dutyCycleMin").setRaw(200);
        field("solenoid", "dutyCycleMax").setRaw(900);
        field("solenoid", "pidProportionalGain").setRaw(1111);
        field("solenoid", "pidIntegralGain").setRaw(222);
        // In tenths of a percent, so 33.3 %. It differs from the 400 that a run finds, which makes
        // an overwritten value visible.
        field("solenoid", "steadyStateDC").setRaw(333);
        // EXPECT and not ASSERT, since a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(sendAllDataToQARNO());
        handEdited = timingBytes();
        theUndoHistory->clear();
    }

    // A field's description with the address of the struct that holds it. The value is looked up
    // in the image at each call, so an eField shows later changes too.
    struct eField
    {
        const eMapItem* item;
        int address;
        int32_t raw() const { return item->getRawValue(getValuePointer(address)); }
        void setRaw(int32_t value) const { item->setRawValue(getValuePointer(address), value); }
    };

    // A field of "vvt/timing", of intake camshaft 1, or of its position or solenoid.
    static eField field(const std::string& holder, const char* id)
    {
        const eMapVariable& timing = theMemoryMap->findVarChecked("vvt/timing");
        if (holder == "timing")
            return {timing.getStruct()->findField(id), timing.offset};
        const eMapItem& camshaft = *timing.getStruct()->findField("intakeCam0");
        const eMapItem& part = *camshaft.getStruct()->findField(holder);
        // Adds up the offsets of the variable, the camshaft in it and the part in the camshaft.
        // The field's own offset is left out: getRawValue() and setRawValue() are given the start
        // of the enclosing struct.
        return {part.getStruct()->findField(id), timing.offset + camshaft.offset + part.offset};
    }

    // Copies the whole variable, not just camshaft 1, so a comparison also finds stray writes to
    // its other fields.
    static eBytes timingBytes()
    {
        const eMapVariable& timing = theMemoryMap->findVarChecked("vvt/timing");
        const uint8_t* start = getValuePointer(timing.offset);
        return {start, start + timing.getStorageSize()};
    }

    // A reference into the simulated unit: what a test assigns here takes effect during a run.
    eUnitVvt& camshafts() { return device()->feature<eUnitVvt>(); }

    // Receiving alone does not move a run on, because the session holds the blobs back until it is
    // drained.
    void receive(eVVTTunerCalibration& tuner, int frames)
    {
        receiveFrames(frames);
        tuner.session().drain();
    }

    // Frames until the run has ended, at most `frames`.
    void runToEnd(eVVTTunerCalibration& tuner, int frames = 800)
    {
        // Works in batches of 10, so 800 frames are at most 80 rounds and a remainder below 10 is
        // dropped. Reaching the limit is not reported: callers check the tuner's state afterwards.
        for (int i = 0; i < frames / 10 && tuner.isRunning(); ++i)
            receive(tuner, 10);
    }

    std::array<int32_t, 3> gains() const
    {
        return {field("solenoid", "pidProportionalGain").raw(), field("solenoid", "pidIntegralGain").raw(),
                field("solenoid", "pidDerivativeGain").raw()};
    }

    eRecordingVvtView view;
    // The bytes as the user left them, which a cancelled or failed run has to bring back.
    eBytes handEdited;
};
