// What the sensor wizards share: the choice list of predefined definitions and the window that refuses a calibration.
#pragma once

#include "UI/Properties/PropertyItem.h"

#include <functional>
#include <vector>

class wxWindow;
class eMapTable;

// The value of the last entry of a wizard's predefined list, which stands for the user's own points.
inline constexpr int userDefinedSensor = 255;
// Before scaling; the label column takes the window's default.
inline constexpr int wizardWidth = 450;

// One entry a definition, its index as value, then "User defined".
template <class Definitions, class NameOf>
std::vector<ePropertyChoice> predefinedChoices(const Definitions& definitions, NameOf nameOf, bool withUserDefined)
{
    std::vector<ePropertyChoice> choices;
    for (size_t i = 0; i < definitions.size(); ++i)
        choices.push_back({nameOf(definitions[i]), static_cast<int>(i)});
    if (withUserDefined)
        choices.push_back({"User defined", userDefinedSensor});
    return choices;
}

// Makes a wizard's change to the table as one undo step of its own, named `stepName`, kept only when `change` answers
// true. A table outside the device's image, a private copy, takes no step.
bool changeAsUndoStep(const eMapTable& table, const wxString& stepName, const std::function<bool()>& change);

// "Cannot generate sensor calibration. Please check entered values!", modally, over the wizard.
void showCalibrationError(wxWindow* parent);
