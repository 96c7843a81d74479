// The settings that the throttle and pedal tuners read and rewrite while they run: a position sensor's main and check
// signal, its diagnostics channel, and a throttle's output and control settings with its two tables. Each class binds
// once to the loaded description's variables, fields and tables; every write changes the working image and then sends
// what it changed in one packet, and answers whether the unit acknowledged it.
//
// A description that lacks a field, a table or the variable leaves the binding unbound: `bindingError` names the first
// missing symbol, and a tuner refuses to run on it. Nothing here owns what it binds to.
#pragma once

#include "Model/Tuners/CheckSignalCurve.h"

#include <wx/string.h>

#include <cstdint>
#include <map>

class eChannelDef;
class eMapItem;
class eMapTable;
class eMapVariable;
class ePacketBuilder;

// Part of one binding: the first symbol that the description lacks.
class eTunerBinding
{
public:
    bool isBound() const { return m_missing.empty(); }
    // "Symbol '%s' is not part of your firmware."; empty when bound.
    wxString bindingError() const;

protected:
    const eMapItem* field(const eMapVariable* variable, const char* id);
    eMapTable* table(const eMapVariable* variable, const char* id);
    void missing(const wxString& symbol);

    wxString m_missing;
};

// The name of an input or output value: its entry of the field's enumeration, "Invalid", or "<WRONG-FIRMWARE>".
wxString tunerResourceName(const eMapItem* field, int32_t raw);

class eTunerCheckSignalParams
{
public:
    int checkInput() const;
    wxString checkInputName() const;
    double checkErrorTolerance() const;
    bool setCheckErrorTolerance(double value);
    // The table as position % -> volts; of two equal positions the first column's.
    eCheckPoints expectedVoltageCurve() const;
    // Rebuilds the table from the curve, when there is room for it; a refusal leaves the table as it was, and
    // `lackedRoom` then tells it from a packet that the unit did not acknowledge.
    bool setExpectedVoltageCurve(const eCheckPoints& curve, double validMin, double validMax);
    bool lackedRoom() const { return m_lackedRoom; }
    // The default table with its two cells at column 0 and 1.
    bool setTwoPointCurve(double voltsAt0, double voltsAt100, double validMin, double validMax);
    bool restoreDefaults();

    const eMapTable* expectedVoltageTable() const { return m_table; }
    const eMapItem* checkErrorToleranceField() const { return m_checkErrorTolerance; }

private:
    friend class eTunerSensorParams;
    void bind(eTunerBinding& binding, const eMapVariable* variable, const eMapItem* checkInput, int location);
    void queueValidWindow(ePacketBuilder& builder, double validMin, double validMax);

    int m_location = 0;
    const eMapItem* m_checkInput = nullptr;
    const eMapItem* m_checkValidVoltageMin = nullptr;
    const eMapItem* m_checkValidVoltageMax = nullptr;
    const eMapItem* m_checkErrorTolerance = nullptr;
    eMapTable* m_table = nullptr;
    bool m_lackedRoom = false;
};

class eTunerSensorParams : public eTunerBinding
{
public:
    // The variable of scope "sensors" ("tps0", "aps") and the channel name of its diagnostics ("tps1", "aps").
    eTunerSensorParams(const wxString& variableName, const wxString& channelName);

    int mainInput() const;
    wxString mainInputName() const;
    bool isMainInputS65Can() const;
    double main0PercVoltage() const;
    double main100PercVoltage() const;
    bool setMainSignalCalibration(double voltsAt0, double voltsAt100, double validMin, double validMax);
    bool restoreMainSignalDefaults();
    // The main and then the check signal, in two packets.
    bool restoreDefaults();
    bool isThrottlesTypeZero() const;
    // The signed diagnostics code of a blob as the log description names it.
    wxString diagnosticsText(int8_t code) const;

    const eMapVariable* sensorVariable() const { return m_variable; }
    int sensorLocation() const { return m_location; }

    eTunerCheckSignalParams checkSignal;

protected:
    const eMapVariable* m_variable = nullptr;
    int m_location = 0;
    const eMapItem* m_mainInput = nullptr;
    const eMapItem* m_main0PercVoltage = nullptr;
    const eMapItem* m_main100PercVoltage = nullptr;
    const eMapItem* m_mainValidVoltageMin = nullptr;
    const eMapItem* m_mainValidVoltageMax = nullptr;
    const eMapItem* m_throttlesType = nullptr;
    const eChannelDef* m_diagnostics = nullptr;
};

// Cell index of springBaseDc -> duty cycle %.
using eSpringCells = std::map<int, double>;

class eTunerThrottleParams : public eTunerSensorParams
{
public:
    static constexpr int s65Output = 101;
    static constexpr int s65CanInput = 103;

    eTunerThrottleParams(uint8_t throttleIndex, const wxString& dbwVariableName, const wxString& sensorVariableName,
                         const wxString& channelName);

    uint8_t throttleIndex() const { return m_index; }
    int outputValue() const;
    wxString outputName() const;
    bool isS65Output() const;
    bool isOutputValid() const;
    bool isOutputDuplicated() const;
    double limpVoltage() const;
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

    const eMapVariable* dbwVariable() const { return m_dbw; }
    const eMapTable* springBaseDc() const { return m_springBaseDc; }
    const eMapTable* frictionCorrection() const { return m_frictionCorrection; }

private:
    bool setGains(const eMapItem* kP, const eMapItem* kI, const eMapItem* kD, double p, double i, double d);

    uint8_t m_index = 0;
    const eMapVariable* m_dbw = nullptr;
    int m_dbwLocation = 0;
    const eMapItem* m_output = nullptr;
    const eMapItem* m_tpsLimpVoltage = nullptr;
    const eMapItem* m_invertMotor = nullptr;
    const eMapItem* m_kPAboveLimp = nullptr;
    const eMapItem* m_kIAboveLimp = nullptr;
    const eMapItem* m_kDAboveLimp = nullptr;
    const eMapItem* m_frictionAboveLimpBase = nullptr;
    const eMapItem* m_kPBelowLimp = nullptr;
    const eMapItem* m_kIBelowLimp = nullptr;
    const eMapItem* m_kDBelowLimp = nullptr;
    const eMapItem* m_frictionBelowLimpBase = nullptr;
    std::vector<const eMapItem*> m_resetFields; // Every DBW field but output, in the order they are reset.
    eMapTable* m_springBaseDc = nullptr;
    eMapTable* m_frictionCorrection = nullptr;
};

// Duty or target in % to tenths, halves away from zero, as the 16-bit value of an override.
uint16_t overrideTenths(double percent);
