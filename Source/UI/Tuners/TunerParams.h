// A throttle's output and control settings and its two tables, as the throttle tuner reads and rewrites them, on top
// of its position sensor's binding. Every write changes the working image and then sends what it changed in one
// packet, and answers whether the unit acknowledged it. A description that lacks a field, a table or the variable
// refuses the binding (eMissingSymbol). Nothing here owns what it binds to.
#pragma once

#include "Model/Tuners/DbwCalibration.h"
#include "UI/Tuners/TunerSensorParams.h"

#include <cstdint>
#include <map>
#include <vector>

class eMapVariable;

class eTunerThrottleParams : public eTunerSensorParams
{
public:
    static constexpr int s65Output = 101;

    // Throws eMissingSymbol.
    eTunerThrottleParams(uint8_t throttleIndex, const wxString& dbwVariableName, const wxString& sensorVariableName,
                         const wxString& channelName);

    uint8_t throttleIndex() const { return m_index; }
    int outputValue() const { return m_output.raw(); }
    wxString outputName() const { return m_output.valueName(); }
    bool isS65Output() const;
    bool isOutputValid() const;
    bool isOutputDuplicated() const;
    double limpVoltage() const { return m_tpsLimpVoltage.value(); }
    bool setLimpVoltage(double volts);
    bool setGainsAboveLimp(double kP, double kI, double kD);
    bool setGainsBelowLimp(double kP, double kI, double kD);
    bool setFrictionAndSpringBase(double frictionAbove, double frictionBelow, const eSpringCells& cells);
    // The throttle's settings but its output, both tables, then the sensor's main and check signal: firmware defaults.
    bool resetDbwSettings();

    // Duty in tenths of a percent, sent with invertMotor in one packet.
    bool sendDcOverride(int dutyTenths, bool invertMotor);
    bool sendTargetOverride(int targetTenths, bool useNegativeForce, bool measureOscillation);
    bool setLimpOverride();
    bool clearOverride();

    // What a run of this throttle writes: its two variables, whole.
    const eMapVariable* dbwVariable() const { return m_dbwVariable; }
    const eMapVariable* sensorVariable() const { return m_sensorVariable; }
    const eMapTable* springBaseDc() const { return m_springBaseDc; }
    const eMapTable* frictionCorrection() const { return m_frictionCorrection; }

private:
    eTunerThrottleParams(uint8_t throttleIndex, const eBound& dbw, const wxString& dbwVariableName,
                         const wxString& sensorVariableName, const wxString& channelName);
    bool setGains(const eTunerField& kP, const eTunerField& kI, const eTunerField& kD, double p, double i, double d);

    uint8_t m_index = 0;
    const eMapVariable* m_dbwVariable = nullptr;
    const eMapVariable* m_sensorVariable = nullptr;
    eTunerField m_output, m_tpsLimpVoltage, m_invertMotor;
    eTunerField m_kPAboveLimp, m_kIAboveLimp, m_kDAboveLimp, m_frictionAboveLimpBase;
    eTunerField m_kPBelowLimp, m_kIBelowLimp, m_kDBelowLimp, m_frictionBelowLimpBase;
    std::vector<eTunerField> m_resetFields; // Every DBW field but output, in the order they are reset.
    eMapTable* m_springBaseDc = nullptr;
    eMapTable* m_frictionCorrection = nullptr;
};
