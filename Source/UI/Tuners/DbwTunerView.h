// What the throttle tuner's logic asks of its dialog: texts, buttons, the log, the live values and the chart. The
// dialog implements it; a test records it.
#pragma once

#include "Model/Tuners/CheckSignalCurve.h"
#include "UI/Tuners/TunerButtons.h"

#include <wx/string.h>

#include <optional>

enum class eTunerTextStyle
{
    normal,
    error,
    success,
};

enum class eTunerLogStyle
{
    plain,
    heading,   // bold
    indented,  // left indent 50
    error,     // red
    errorBold, // red, bold
    success,   // green, bold
};

// The sensor's live values as texts and slider positions.
struct eDbwLiveValues
{
    wxString mainText;
    int mainSlider = 0;
    wxString checkText;
    int checkSlider = 0;
    std::optional<wxString> positionText; // Nothing: keep what is shown.
    std::optional<wxString> statusText;
    wxString targetText = "--- [%]";
    int targetSlider = 0;
};

// What the dialog shows of the chosen throttle's configuration.
struct eDbwSensorSetup
{
    wxString mainInputName;
    wxString checkInputName;
    wxString outputName;
    wxString voltageHeader = "Voltage:";
    bool mainSliderShowsPosition = false; // 0...1000 in 0.1 % instead of millivolts
    eCheckPoints mainCurve;               // Empty for the S65 CAN input.
    std::optional<std::pair<double, double>> limpPoint;
    eCheckPoints checkCurve;
};

// The position against voltage chart (eTpsChart).
class eITpsChartView
{
public:
    virtual void setMainCurve(const eCheckPoints& curve) = 0;
    virtual void setCheckCurve(const eCheckPoints& curve, bool showLines) = 0;
    virtual void clearMainCurve() = 0;
    virtual void clearCheckCurve() = 0;
    virtual void setLimpPoint(double percent, double volts) = 0;

protected:
    ~eITpsChartView() = default;
};

class eIDbwTunerView
{
public:
    virtual void setInfoText(const wxString& text, eTunerTextStyle style) = 0;
    virtual void setButtons(const eTunerButtons& buttons) = 0;
    virtual void setThrottleChoiceEnabled(bool enabled) = 0;
    virtual void selectThrottle(int index) = 0;
    virtual void setStageText(const wxString& text) = 0;
    virtual void showProgressRows(bool shown) = 0;
    virtual void setProgress(int value) = 0;    // 0...56
    virtual void setSubProgress(int value) = 0; // 0...100; negative: moving, without a value
    virtual void appendLog(const wxString& text, eTunerLogStyle style) = 0;
    virtual void clearLog() = 0;
    virtual void showLiveValues(const eDbwLiveValues& values) = 0;
    virtual void showDutyCycle(double percent) = 0;
    virtual void setDutyCycleEnabled(bool enabled) = 0;
    virtual void showSensorSetup(const eDbwSensorSetup& setup) = 0;
    virtual eITpsChartView& chart() = 0;
    // Ends the dialog's modal run; the logic is destroyed after it.
    virtual void closeTuner() = 0;

protected:
    ~eIDbwTunerView() = default;
};
