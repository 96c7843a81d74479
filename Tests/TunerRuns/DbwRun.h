// A throttle tuner run against the simulated unit's throttle, with a view that records what the dialog would show.
#pragma once

#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Simulator/UnitThrottle.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Tuners/DbwTunerController.h"

#include <string>
#include <vector>

// Holds what the tuner last showed. Each setter overwrites its field, so a test sees the latest
// state and not the sequence; the log is the exception, growing until clearLog(). Text styles, the
// sub-progress and the check curve's flag are dropped, so no test can assert on them through this
// view.
struct eRecordingDbwView : eIDbwTunerView, eITpsChartView
{
    void setInfoText(const wxString& text, eTunerTextStyle) override { info = text; }
    void setButtons(const eTunerButtons& shown) override { buttons = shown; }
    void setThrottleChoiceEnabled(bool enabled) override { choiceEnabled = enabled; }
    void selectThrottle(int index) override { selected = index; }
    void setStageText(const wxString& text) override { stage = text; }
    void showProgressRows(bool shown) override { progressShown = shown; }
    void setProgress(int value) override { progress = value; }
    void setSubProgress(int) override {}
    void appendLog(const wxString& text, eTunerLogStyle) override { log += text.utf8_string(); }
    void clearLog() override { log.clear(); }
    void showLiveValues(const eDbwLiveValues& values) override { live = values; }
    void showDutyCycle(double percent) override { duty = percent; }
    void setDutyCycleEnabled(bool enabled) override { dutyEnabled = enabled; }
    void showSensorSetup(const eDbwSensorSetup& shown) override { setup = shown; }
    // One object plays both the dialog and its chart, so curves drawn through chart() land in the
    // same record and `view = {}` resets both.
    eITpsChartView& chart() override { return *this; }
    void closeTuner() override { closed = true; }

    void setMainCurve(const eCheckPoints& curve) override { mainCurve = curve; }
    void setCheckCurve(const eCheckPoints& curve, bool) override { checkCurve = curve; }
    void clearMainCurve() override { mainCurve.clear(); }
    void clearCheckCurve() override { checkCurve.clear(); }
    void setLimpPoint(double percent, double volts) override { limp = {percent, volts}; }

    wxString info;
    eTunerButtons buttons;
    bool choiceEnabled = true;
    int selected = 0;
    wxString stage;
    bool progressShown = false;
    int progress = 0;
    std::string log;
    eDbwLiveValues live;
    double duty = 0;
    bool dutyEnabled = true;
    eDbwSensorSetup setup;
    bool closed = false;
    eCheckPoints mainCurve;
    eCheckPoints checkCurve;
    std::pair<double, double> limp{};
};

class eDbwRunTest : public eWindowed<eConnectedTest>
{
protected:
    eDbwRunTest();

    static const eMapItem& field(const wxString& variable, const wxString& id)
    {
        // The id must name a field of the struct, because the lookup result is dereferenced
        // without a check.
        return *variableAt(variable).getStruct()->findField(id);
    }
    static uint8_t* base(const wxString& variable)
    {
        // Start of the whole variable, not of a field: the field adds its own offset when it reads
        // or writes through this pointer.
        return theMemoryMap->workingImage.data() + variableAt(variable).offset;
    }
    // A reference to the live simulation, so a test can change the mechanics in the middle of a
    // run, or assign a fresh eUnitThrottle to reset it.
    eUnitThrottle& throttle() { return device()->feature<eUnitThrottle>(); }

    // Feeds the controller one log frame at a time, as the unit makes them, until `done` or `frames` have passed.
    // Returns the number of frames fed.
    int run(eDbwTunerController& tuner, const std::function<bool()>& done, int frames = 4000);
    // Until the run ends, well or badly.
    int runToEnd(eDbwTunerController& tuner, int frames = 4000);

    // A fixture member, so it outlives the controllers that test bodies create on it as locals.
    eRecordingDbwView view;
};
