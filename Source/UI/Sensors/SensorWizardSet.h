// Offers the temperature and pressure wizards on the calibration tables of the sensors that declare them.
#pragma once

class eSensorWizards;

void addSensorWizards(eSensorWizards& wizards);
