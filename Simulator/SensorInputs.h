#pragma once

#include "Simulator/UnitMemory.h"
#include "Simulator/UnitTable.h"

#include <string>
#include <vector>

// The unit's analog sensors. A sensor wired to an input gives the voltage that its default calibration (the sensor as
// it is made) has for what it senses, and the unit reads the voltage through its own calibration table, as a real one
// does: an edit of a calibration changes the value shown, never the voltage. A sensor on no input gives its value
// as it is.
class eSensorInputs
{
public:
    explicit eSensorInputs(const eUnitDescription& description);

    void beginFrame(const eUnitMemory& memory);
    // What the sensor at this path (whose value is the channel of the path) senses, in the value's units.
    void sense(eChannelValues& values, const std::string& path, double quantity);
    // The values of the wired sensors, from their voltages: those sensed, or those that a test drives.
    void compute(eChannelValues& values) const;

private:
    struct eSensor
    {
        std::string path;
        const eUnitDescription::eChannel* value;
        const eUnitDescription::eChannel* voltage;
        eUnitTable sensorCurve; // Of the default memory.
        eUnitTable calibration; // Of the working memory.
        double rawPerUnit = 1;  // Of the calibration's cells.
        bool wired = false;
    };

    eSensor* find(const std::string& path);
    int32_t voltageFor(const eSensor& sensor, eChannelValues& values, double quantity) const;

    const eUnitDescription& m_description;
    const eUnitMemory m_defaults;
    std::vector<eSensor> m_sensors;
};
