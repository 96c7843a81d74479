/*
 * Runs a wizard's table change, with or without an undo step, and passes back its success; also
 * shows the window that refuses a calibration.
 */
#include "UI/Sensors/SensorWizardHelpers.h"

#include "Model/Image/MemoryMap.h"
#include "Model/Undo/UndoHistory.h"
#include "UI/wx/ErrorWindow.h"
#include "UI/wx/WindowPrompter.h"

void showCalibrationError(wxWindow* parent)
{
    eErrorWindow window{parent, "Error!", {540, 380}};
    window.setText("Cannot generate sensor calibration. Please check entered values!");
    showModalPaused(window);
}

bool changeAsUndoStep(const eMapTable& table, const wxString& stepName, const std::function<bool()>& change)
{
    if (theMemoryMap->indexOfTable(table) < 0)
        return change();
    return theUndoHistory->record(stepName, nullptr, change);
}
