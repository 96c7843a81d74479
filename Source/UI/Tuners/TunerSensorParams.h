// The calibration of one position sensor (a throttle's or the accelerator pedal's) in the configuration image, as
// the tuners read and rewrite it: its main and check signal settings, its check signal's expected-voltage table, its
// throttles type and the text of its diagnostics code. Each write changes the working image and sends what it
// changed in one packet. The descriptors belong to the memory map and the log map.
#pragma once

#include "Model/Image/MapItem.h"

#include <map>
#include <stdexcept>

class eMapTable;
class ePacketBuilder;
struct eChannelDef;
struct eStructDef;

// Volts by position in percent, ascending, one entry a position.
using eTunerCurve = std::map<double, double>;

// The firmware description lacks a variable, field or table that a tuner needs: "Symbol '%s' is not part of your
// firmware.".
class eMissingSymbol : public std::runtime_error
{
public:
    explicit eMissingSymbol(const wxString& symbol);
    const wxString& message() const { return m_message; }

private:
    wxString m_message;
};

// A field of the sensor's structure at the sensor's place in the image.
class eTunerField
{
public:
    eTunerField() = default;
    eTunerField(const eStructDef& structure, const eInstance& instance, const char* id, const wxString& path);

    const eMapItem& item() const { return *m_item; }
    int32_t raw() const;
    double value() const;
    void setValue(double value) const;
    void resetToDefault() const;
    void prepare(ePacketBuilder& builder) const;
    // The name of the low 8 bits in the field's enumeration, "Invalid" when it has no such entry, "<WRONG-FIRMWARE>"
    // when the field is no enumeration.
    wxString valueName() const;

private:
    const eMapItem* m_item = nullptr;
    eInstance m_instance;
};

class eTunerCheckSignalParams
{
public:
    eTunerCheckSignalParams(const eStructDef& structure, const eInstance& instance, const wxString& path);

    int checkInput() const { return m_checkInput.raw(); }
    wxString checkInputName() const { return m_checkInput.valueName(); }
    double checkErrorTolerance() const { return m_checkErrorTolerance.value(); }
    double checkValidVoltageMin() const { return m_checkValidVoltageMin.value(); }
    double checkValidVoltageMax() const { return m_checkValidVoltageMax.value(); }
    bool setCheckErrorTolerance(double value) const;
    eMapTable& table() const { return *m_checkExpectedVoltage; }
    const eMapItem& checkErrorToleranceItem() const { return m_checkErrorTolerance.item(); }

    // The expected-voltage table: X bins are tenths of a percent; the first column of a position stays.
    eTunerCurve expectedVoltageCurve() const;
    // Rebuilds the table from the curve (cells are volts x 819, truncated). When the table area has no room for it
    // the user is told and the table stays as it was. False also when the packet was not acknowledged.
    bool setExpectedVoltageCurve(const eTunerCurve& curve, double validMin, double validMax) const;
    // The last curve was refused for want of room, rather than not acknowledged.
    bool lackedRoom() const { return m_lackedRoom; }
    // The default table with the voltages at 0 % and at 100 % in its two columns, and the valid window.
    bool setTwoPointCurve(double at0, double at100, double validMin, double validMax) const;
    bool restoreDefaults() const;

private:
    eTunerField m_checkInput;
    eTunerField m_checkValidVoltageMin;
    eTunerField m_checkValidVoltageMax;
    eTunerField m_checkErrorTolerance;
    eMapTable* m_checkExpectedVoltage = nullptr;
    mutable bool m_lackedRoom = false;
};

class eTunerSensorParams
{
public:
    // "tps0" and "tps1" with channels "tps1" and "tps2", or "aps" with "aps". Throws eMissingSymbol.
    eTunerSensorParams(const wxString& variableName, const wxString& channelName);

    int mainInput() const { return m_main.input.raw(); }
    wxString mainInputName() const { return m_main.input.valueName(); }
    bool isMainInputS65Can() const { return mainInput() == s65CanInput; }
    double main0PercVoltage() const { return m_main.at0.value(); }
    double main100PercVoltage() const { return m_main.at100.value(); }
    double mainValidVoltageMin() const { return m_main.validMin.value(); }
    double mainValidVoltageMax() const { return m_main.validMax.value(); }
    bool setMainSignalCalibration(double at0, double at100, double validMin, double validMax) const;
    bool restoreMainSignalDefaults() const;
    // The main signal's, then the check signal's, in two packets. False when either was not acknowledged.
    bool restoreDefaults() const;
    // No DBW throttles selected; false for a sensor without the field.
    bool isThrottlesTypeZero() const;
    // The name of a diagnostics code of the blob, "Invalid" for one the channel's enumeration lacks.
    wxString diagnosticsText(uint8_t code) const;

    static constexpr int s65CanInput = 103;
    // The sensor variable's place in the image and its first table.
    const eInstance& instance() const { return m_instance; }

    eTunerCheckSignalParams checkSignal;

protected:
    // The sensor variable's structure and place; the other constructor's first step.
    struct eBound
    {
        const eStructDef* structure;
        eInstance instance;
    };
    eTunerSensorParams(const eBound& bound, const wxString& variableName, const wxString& channelName);
    static eBound bindVariable(const wxString& scope, const wxString& variableName);

    eInstance m_instance;

private:
    // The main signal's input, its voltages at 0 % and at 100 % and its valid window.
    struct eMainSignal
    {
        eTunerField input;
        eTunerField at0;
        eTunerField at100;
        eTunerField validMin;
        eTunerField validMax;
    };
    static eMainSignal bindMainSignal(const eStructDef& structure, const eInstance& instance, const wxString& path);

    eMainSignal m_main;
    const eChannelDef* m_diagnostics = nullptr;
    std::optional<eTunerField> m_throttlesType;
};

// Sends the packet; false when it was not acknowledged.
bool sendTunerPacket(ePacketBuilder& builder);
