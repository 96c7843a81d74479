#include "UI/Sensors/SensorWizardHelpers.h"

#include "UI/wx/ErrorWindow.h"
#include "UI/wx/WindowPrompter.h"

void showCalibrationError(wxWindow* parent)
{
    eErrorWindow window{parent, "Error!", {540, 380}};
    window.setText("Cannot generate sensor calibration. Please check entered values!");
    showModalPaused(window);
}
