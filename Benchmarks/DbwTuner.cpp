// The GUI thread's share of a throttle calibration: the time the tuner spends on each blob, with the override that it
// sends and the unit's acknowledgement, against the 40 ms in which the unit sends the next blob.
#include "Bench.h"
#include "Core/CoreObjects.h"
#include "Core/Transport.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/Upload.h"
#include "Simulator/LogEncoder.h"
#include "Simulator/SimulatedUnit.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"
#include "UI/Tuners/DbwTunerController.h"
#include "UI/wx/ControlObjects.h"

#include <chrono>

namespace
{
constexpr double framePeriodSeconds = 0.040;

// Takes every call of the tuner and does nothing, so that the figure holds the tuner's own work
// and no drawing. One object serves as both the view and its chart.
struct eSilentView : eIDbwTunerView, eITpsChartView
{
    void setInfoText(const wxString&, eTunerTextStyle) override {}
    void setButtons(const eTunerButtons&) override {}
    void setThrottleChoiceEnabled(bool) override {}
    void selectThrottle(int) override {}
    void setStageText(const wxString&) override {}
    void showProgressRows(bool) override {}
    void setProgress(int) override {}
    void setSubProgress(int) override {}
    void appendLog(const wxString&, eTunerLogStyle) override {}
    void clearLog() override {}
    void showLiveValues(const eDbwLiveValues&) override {}
    void showDutyCycle(double) override {}
    void setDutyCycleEnabled(bool) override {}
    void showSensorSetup(const eDbwSensorSetup&) override {}
    eITpsChartView& chart() override { return *this; }
    void closeTuner() override {}
    void setMainCurve(const eTunerCurve&) override {}
    void setCheckCurve(const eTunerCurve&, bool) override {}
    void clearMainCurve() override {}
    void clearCheckCurve() override {}
    void setLimpPoint(double, double) override {}
};

// Writes the raw value straight into the working image, at the variable's offset; the unit sees it
// only with the next upload.
void setRaw(const wxString& variable, const char* id, int32_t raw)
{
    const eMapVariable& holder = variableAt(variable);
    holder.getStruct()->findField(id)->setRawValue(theMemoryMap->workingImage.data() + holder.offset, raw);
}

double measure()
{
    startToolkit();
    const eSandbox sandbox;
    const eControlObjects controls;
    const eModelObjects model;
    loadShippedDescription();
    eTestBus simulator;
    // From here the simulated time moves by advanceClock alone, one log frame per turn of the
    // loop, however long the tuner takes.
    simulator.stopClock();
    const eCoreObjects core;
    if (!connectClient())
        throw std::runtime_error("The client did not connect.");
    // These settings must be in the image before the upload below, which carries them to the unit
    // the tuner works with.
    setRaw("dbw/throttles0", "output", 52);
    setRaw("sensors/tps0", "checkInput", 15);
    setRaw("sensors/aps", "throttlesType", 1);
    if (!sendAllDataToQARNO())
        throw std::runtime_error("The upload failed.");

    // True once the client has nothing left to poll and the unit has no frame due. The lock is
    // held across both checks, so they describe the same moment.
    const auto frameFetched = [&] {
        const eAdapterLock lock;
        return theTransport->pollLogFrame() == eTransport::ePollResult::NothingReady &&
               !simulator.unit(0)->isLogFrameDue();
    };
    // Declared before the tuner that is given it, and so destroyed after it.
    eSilentView view;
    eDbwTunerController tuner{view};
    tuner.onStartButton();
    std::chrono::duration<double> busy{};
    int blobs = 0;
    // The cap ends a calibration that never finishes: 4000 blobs are 160 s of the unit's time.
    while (tuner.isCalibrating() && blobs < 4000)
    {
        simulator.advanceClock(logFrameMs);
        if (!tickUntil(frameFetched, 30))
            throw std::runtime_error("The unit sent no log frame.");
        // The clock starts only when the frame is in, so waiting for the simulator does not count;
        // the two ticks that handle the frame do.
        const auto start = std::chrono::steady_clock::now();
        theCommManager->tick();
        tuner.session().tick();
        busy += std::chrono::steady_clock::now() - start;
        ++blobs;
    }
    if (tuner.state() != 1)
        throw std::runtime_error("The calibration did not succeed.");
    // A mean over all blobs, not a best run: 1000 blobs that kept the thread busy for 4 s give 4 /
    // (1000 * 0.040) = 0.1. The limit of 0.25 thus allows 10 ms a blob.
    return busy.count() / (blobs * framePeriodSeconds);
}

const eBenchmark benchmark{"dbw-tuner-blobs", 0.25, measure};
} // namespace
