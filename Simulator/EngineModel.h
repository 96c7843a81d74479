#pragma once

#include "Simulator/Car.h"
#include "Simulator/FuelTrimLearner.h"
#include "Simulator/SensorInputs.h"
#include "Simulator/UnitFeature.h"
#include "Simulator/UnitMemory.h"
#include "Simulator/UnitTable.h"

#include <random>

// What the unit measures while the car laps. The engine breathes a little differently from what the default
// volumetric-efficiency table says, so lambda shows how well the table is tuned.
class eEngineModel : public eUnitFeature
{
public:
    eEngineModel(const eUnitDescription& description, eMutableByteSpan fuelTrims);

    std::optional<bool> applyItem(eItem item, eByteReader& payload) override;
    void beginFrame(const eUnitMemory& memory) override;
    void tick(eChannelValues& values) override;
    void compute(eChannelValues& values) override;

private:
    struct eCalibration
    {
        eUnitTable table;
        double rawPerUnit = 1;
    };

    eCalibration calibration(const eUnitMemory& memory, const std::string& name) const;
    double lookUp(const eCalibration& calibration, const eChannelValues& values) const;
    void set(eChannelValues& values, const char* channel, double value);
    // In the channel's units; 0 for a channel that the description lacks.
    double get(const eChannelValues& values, const char* channel) const;
    double noise(double amplitude);

    void measureDriving(eChannelValues& values);
    void measureCombustion(eChannelValues& values);
    void measureHealth(eChannelValues& values);
    void turnTrigger(eChannelValues& values);
    void limitSpeed(eChannelValues& values);
    void runMeters(eChannelValues& values);
    void injectFuel(eChannelValues& values);

    const eUnitDescription& m_description;
    const eUnitMemory m_defaults;
    std::map<const char*, const eUnitDescription::eChannel*> m_channels; // By the address of the name.
    eCalibration m_trueEfficiency;
    eCalibration m_efficiency;
    eCalibration m_lambdaTarget;
    eCalibration m_ignition;
    eCalibration m_boostTarget;
    eCalibration m_speedLimit;
    std::array<eCalibration, 3> m_deadTimes;        // Of each rail.
    std::array<eCalibration, 3> m_shortPulseAdders; // Of each rail.
    eFuelTrimLearner m_fuelTrims;
    eSensorInputs m_sensors;

    eCar m_car;
    std::minstd_rand m_random;
    double m_lambda = 1;
    double m_coolant = 78;
    double m_oil = 82;
    double m_intakeAir = 30;
    double m_exhaust = 550;
    double m_revolutions = 0;         // Of the crankshaft since the unit started.
    double m_effectivePulseMs = 0;    // Of the first rail: what meters the fuel that the engine is given.
    std::array<double, 4> m_meters{}; // Kilometres twice, then hours twice.
};
