#include "UI/Tuners/TunerParams.h"

#include "Core/Communication.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/ParamList.h"
#include "Model/Image/Upload.h"
#include "Model/ModelEvents.h"
#include "Model/Tables/TableBlocks.h"
#include "Protocol/PacketBuilder.h"
#include "UI/Tables/TableMemory.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint8_t modeDuty = 0x01;
constexpr uint8_t modeTarget = 0x02;
constexpr uint8_t modeMeasureOscillation = 0x04;
constexpr uint8_t modeNegativeForce = 0x08;
constexpr uint8_t modeLimp = 0x10;
constexpr double countsPerVolt = 819;
constexpr double binsPerPercent = 10;
const wxString wrongFirmware = "<WRONG-FIRMWARE>";
const wxString checkCurveLabel = "Check signal Expected voltage";
constexpr int lowByte = 0xFF;
constexpr int duplicatedBit = 0x80;

uint8_t* at(int location)
{
    return theMemoryMap->workingImage.data() + location;
}

double scaled(const eMapItem* field, int location)
{
    return field ? field->getScaledValue(at(location)) : 0.0;
}

int32_t raw(const eMapItem* field, int location)
{
    return field ? field->getRawValue(at(location)) : 0;
}

void setScaled(ePacketBuilder& builder, const eMapItem* field, int location, double value)
{
    if (!field)
        return;
    field->setScaledValue(at(location), value);
    prepareSingleField(builder, *field, location);
}

void resetField(ePacketBuilder& builder, const eMapItem* field, int location)
{
    if (!field)
        return;
    field->resetToDefault(eInstance{location});
    prepareSingleField(builder, *field, location);
}

bool send(ePacketBuilder& builder)
{
    return deviceLink().sendPacket(builder);
}
} // namespace

wxString eTunerBinding::bindingError() const
{
    return m_missing.empty() ? wxString{} : wxString::Format("Symbol '%s' is not part of your firmware.", m_missing);
}

void eTunerBinding::missing(const wxString& symbol)
{
    if (m_missing.empty())
        m_missing = symbol;
}

const eMapItem* eTunerBinding::field(const eMapVariable* variable, const char* id)
{
    const eStructDef* structure = variable ? variable->getStruct() : nullptr;
    const eMapItem* found = structure ? structure->findField(id) : nullptr;
    if (!found)
        missing(variable ? variable->fullId + "/" + id : wxString{id});
    return found;
}

eMapTable* eTunerBinding::table(const eMapVariable* variable, const char* id)
{
    const eStructDef* structure = variable ? variable->getStruct() : nullptr;
    const int index = structure ? structure->findTableIndex(id) : -1;
    const size_t inMap = index < 0 ? 0 : static_cast<size_t>(variable->instanceIn().tableIndex + index);
    if (index < 0 || inMap >= theMemoryMap->tables.size())
    {
        missing(variable ? variable->fullId + "/" + id : wxString{id});
        return nullptr;
    }
    return &theMemoryMap->tables[inMap];
}

wxString tunerResourceName(const eMapItem* field, int32_t raw)
{
    const eParamList* names = field ? field->getParamList() : nullptr;
    if (!names)
        return wrongFirmware;
    return names->getValueName(raw & lowByte, "Invalid");
}

uint16_t overrideTenths(double percent)
{
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(percent * 10)));
}

// --- The check signal

void eTunerCheckSignalParams::bind(eTunerBinding& binding, const eMapVariable* variable, const eMapItem* checkInput,
                                   int location)
{
    struct eAccess : eTunerBinding
    {
        using eTunerBinding::field;
        using eTunerBinding::table;
    };
    auto& access = static_cast<eAccess&>(binding);
    m_location = location;
    m_checkInput = checkInput;
    m_checkValidVoltageMin = access.field(variable, "checkValidVoltageMin");
    m_checkValidVoltageMax = access.field(variable, "checkValidVoltageMax");
    m_checkErrorTolerance = access.field(variable, "checkErrorTolerance");
    m_table = access.table(variable, "checkExpectedVoltage");
}

int eTunerCheckSignalParams::checkInput() const
{
    return raw(m_checkInput, m_location);
}

wxString eTunerCheckSignalParams::checkInputName() const
{
    return tunerResourceName(m_checkInput, checkInput());
}

double eTunerCheckSignalParams::checkErrorTolerance() const
{
    return scaled(m_checkErrorTolerance, m_location);
}

bool eTunerCheckSignalParams::setCheckErrorTolerance(double value)
{
    ePacketBuilder builder;
    setScaled(builder, m_checkErrorTolerance, m_location, value);
    return m_checkErrorTolerance && send(builder);
}

eCheckPoints eTunerCheckSignalParams::expectedVoltageCurve() const
{
    eCheckPoints curve;
    if (!m_table || !m_table->isIntact())
        return curve;
    for (int column = 0; column < m_table->width(); ++column)
        curve.emplace(m_table->xAxis().getRawBin(column) / binsPerPercent, m_table->getCellValue(column, 0));
    return curve;
}

void eTunerCheckSignalParams::queueValidWindow(ePacketBuilder& builder, double validMin, double validMax)
{
    setScaled(builder, m_checkValidVoltageMin, m_location, validMin);
    setScaled(builder, m_checkValidVoltageMax, m_location, validMax);
}

bool eTunerCheckSignalParams::setExpectedVoltageCurve(const eCheckPoints& curve, double validMin, double validMax)
{
    m_lackedRoom = false;
    if (!m_table || curve.empty())
        return false;
    const int columns = static_cast<int>(curve.size());
    // Room first: a refusal must leave the user's table as it is.
    if (!checkFreeTableMemory(*m_table, columns, 0, m_table->getUserName(), checkCurveLabel))
    {
        m_lackedRoom = true;
        return false;
    }
    if (!m_table->resetToDefaults() || !setTableShape(*m_table, columns, 0, m_table->getUserName()))
        return false;
    int column = 0;
    for (const auto& [position, volts] : curve)
    {
        m_table->xAxis().setBinValue(column, static_cast<float>(position));
        m_table->setRawCell(column, 0, static_cast<int32_t>(std::trunc(volts * countsPerVolt)));
        ++column;
    }
    ePacketBuilder builder;
    queueValidWindow(builder, validMin, validMax);
    prepareWholeTable(builder, *m_table);
    return send(builder);
}

bool eTunerCheckSignalParams::setTwoPointCurve(double voltsAt0, double voltsAt100, double validMin, double validMax)
{
    if (!m_table || !m_table->resetToDefaults())
        return false;
    m_table->setCellValue(0, 0, voltsAt0);
    m_table->setCellValue(1, 0, voltsAt100);
    ePacketBuilder builder;
    queueValidWindow(builder, validMin, validMax);
    prepareWholeTable(builder, *m_table);
    return send(builder);
}

bool eTunerCheckSignalParams::restoreDefaults()
{
    if (!m_table || !m_table->resetToDefaults())
        return false;
    ePacketBuilder builder;
    resetField(builder, m_checkValidVoltageMin, m_location);
    resetField(builder, m_checkValidVoltageMax, m_location);
    resetField(builder, m_checkErrorTolerance, m_location);
    prepareWholeTable(builder, *m_table);
    return send(builder);
}

// --- The sensor

eTunerSensorParams::eTunerSensorParams(const wxString& variableName, const wxString& channelName)
{
    m_variable = theMemoryMap->findVar("sensors", variableName);
    if (!m_variable)
        missing("sensors/" + variableName);
    m_location = m_variable ? m_variable->offset : 0;
    if (m_variable && m_variable->getStruct())
        m_throttlesType = m_variable->getStruct()->findField("throttlesType");
    m_mainInput = field(m_variable, "mainInput");
    m_main0PercVoltage = field(m_variable, "main0PercVoltage");
    m_main100PercVoltage = field(m_variable, "main100PercVoltage");
    m_mainValidVoltageMin = field(m_variable, "mainValidVoltageMin");
    m_mainValidVoltageMax = field(m_variable, "mainValidVoltageMax");
    checkSignal.bind(*this, m_variable, field(m_variable, "checkInput"), m_location);
    const uint16_t id = theLogMap->findChannel("sensors/" + channelName + "/diagnostics");
    m_diagnostics = &theLogMap->getChannelDef(id);
}

int eTunerSensorParams::mainInput() const
{
    return raw(m_mainInput, m_location);
}

wxString eTunerSensorParams::mainInputName() const
{
    return tunerResourceName(m_mainInput, mainInput());
}

bool eTunerSensorParams::isMainInputS65Can() const
{
    return mainInput() == eTunerThrottleParams::s65CanInput;
}

double eTunerSensorParams::main0PercVoltage() const
{
    return scaled(m_main0PercVoltage, m_location);
}

double eTunerSensorParams::main100PercVoltage() const
{
    return scaled(m_main100PercVoltage, m_location);
}

bool eTunerSensorParams::setMainSignalCalibration(double voltsAt0, double voltsAt100, double validMin, double validMax)
{
    if (!isBound())
        return false;
    ePacketBuilder builder;
    setScaled(builder, m_main0PercVoltage, m_location, voltsAt0);
    setScaled(builder, m_main100PercVoltage, m_location, voltsAt100);
    setScaled(builder, m_mainValidVoltageMin, m_location, validMin);
    setScaled(builder, m_mainValidVoltageMax, m_location, validMax);
    return send(builder);
}

bool eTunerSensorParams::restoreMainSignalDefaults()
{
    if (!isBound())
        return false;
    ePacketBuilder builder;
    for (const eMapItem* item :
         {m_main0PercVoltage, m_main100PercVoltage, m_mainValidVoltageMin, m_mainValidVoltageMax})
        resetField(builder, item, m_location);
    return send(builder);
}

bool eTunerSensorParams::restoreDefaults()
{
    const bool main = restoreMainSignalDefaults();
    const bool check = isBound() && checkSignal.restoreDefaults();
    return main && check;
}

bool eTunerSensorParams::isThrottlesTypeZero() const
{
    return m_throttlesType && (raw(m_throttlesType, m_location) & lowByte) == 0;
}

wxString eTunerSensorParams::diagnosticsText(int8_t code) const
{
    const eParamList* names = m_diagnostics ? m_diagnostics->getLogParamList() : nullptr;
    if (!names)
        return wrongFirmware;
    return names->getValueName(code, "Invalid");
}

// --- The throttle

eTunerThrottleParams::eTunerThrottleParams(uint8_t throttleIndex, const wxString& dbwVariableName,
                                           const wxString& sensorVariableName, const wxString& channelName)
    : eTunerSensorParams{sensorVariableName, channelName}, m_index{throttleIndex}
{
    m_dbw = theMemoryMap->findVar("dbw", dbwVariableName);
    if (!m_dbw)
        missing("dbw/" + dbwVariableName);
    m_dbwLocation = m_dbw ? m_dbw->offset : 0;
    m_output = field(m_dbw, "output");
    const eMapItem* disableIfNoRPM = field(m_dbw, "disableIfNoRPM");
    m_tpsLimpVoltage = field(m_dbw, "tpsLimpVoltage");
    m_invertMotor = field(m_dbw, "invertMotor");
    const eMapItem* deadband = field(m_dbw, "deadband");
    m_kPAboveLimp = field(m_dbw, "kPAboveLimp");
    m_kIAboveLimp = field(m_dbw, "kIAboveLimp");
    m_kDAboveLimp = field(m_dbw, "kDAboveLimp");
    m_frictionAboveLimpBase = field(m_dbw, "frictionAboveLimpBase");
    m_kPBelowLimp = field(m_dbw, "kPBelowLimp");
    m_kIBelowLimp = field(m_dbw, "kIBelowLimp");
    m_kDBelowLimp = field(m_dbw, "kDBelowLimp");
    m_frictionBelowLimpBase = field(m_dbw, "frictionBelowLimpBase");
    const eMapItem* integratorResetThreshold = field(m_dbw, "integratorResetThreshold");
    const eMapItem* filterStrength = field(m_dbw, "filterStrength");
    m_resetFields = {disableIfNoRPM,
                     m_tpsLimpVoltage,
                     m_invertMotor,
                     deadband,
                     m_kPAboveLimp,
                     m_kIAboveLimp,
                     m_kDAboveLimp,
                     m_frictionAboveLimpBase,
                     m_kPBelowLimp,
                     m_kIBelowLimp,
                     m_kDBelowLimp,
                     m_frictionBelowLimpBase,
                     integratorResetThreshold,
                     filterStrength};
    m_springBaseDc = table(m_dbw, "springBaseDc");
    m_frictionCorrection = table(m_dbw, "frictionCorrection");
}

int eTunerThrottleParams::outputValue() const
{
    return raw(m_output, m_dbwLocation);
}

wxString eTunerThrottleParams::outputName() const
{
    return tunerResourceName(m_output, outputValue());
}

bool eTunerThrottleParams::isS65Output() const
{
    return (outputValue() & lowByte) == s65Output;
}

bool eTunerThrottleParams::isOutputValid() const
{
    constexpr int valid[] = {51, 52, 53, 54, 101, 102};
    return std::ranges::find(valid, outputValue() & lowByte) != std::end(valid);
}

bool eTunerThrottleParams::isOutputDuplicated() const
{
    return (outputValue() & duplicatedBit) != 0;
}

double eTunerThrottleParams::limpVoltage() const
{
    return scaled(m_tpsLimpVoltage, m_dbwLocation);
}

bool eTunerThrottleParams::setLimpVoltage(double volts)
{
    if (!isBound())
        return false;
    ePacketBuilder builder;
    setScaled(builder, m_tpsLimpVoltage, m_dbwLocation, volts);
    return send(builder);
}

bool eTunerThrottleParams::setGains(const eMapItem* kP, const eMapItem* kI, const eMapItem* kD, double p, double i,
                                    double d)
{
    if (!isBound())
        return false;
    ePacketBuilder builder;
    setScaled(builder, kP, m_dbwLocation, p);
    setScaled(builder, kI, m_dbwLocation, i);
    setScaled(builder, kD, m_dbwLocation, d);
    return send(builder);
}

bool eTunerThrottleParams::setGainsAboveLimp(double kP, double kI, double kD)
{
    return setGains(m_kPAboveLimp, m_kIAboveLimp, m_kDAboveLimp, kP, kI, kD);
}

bool eTunerThrottleParams::setGainsBelowLimp(double kP, double kI, double kD)
{
    return setGains(m_kPBelowLimp, m_kIBelowLimp, m_kDBelowLimp, kP, kI, kD);
}

bool eTunerThrottleParams::setFrictionAndSpringBase(double frictionAbove, double frictionBelow,
                                                    const eSpringCells& cells)
{
    if (!isBound())
        return false;
    ePacketBuilder builder;
    setScaled(builder, m_frictionAboveLimpBase, m_dbwLocation, frictionAbove);
    setScaled(builder, m_frictionBelowLimpBase, m_dbwLocation, frictionBelow);
    for (const auto& [column, value] : cells)
        if (column >= 0 && column < m_springBaseDc->width())
            m_springBaseDc->setCellValue(column, 0, value);
    prepareWholeTable(builder, *m_springBaseDc);
    return send(builder);
}

bool eTunerThrottleParams::resetDbwSettings()
{
    if (!isBound())
        return false;
    ePacketBuilder builder;
    for (const eMapItem* item : m_resetFields)
        item->resetToDefault(eInstance{m_dbwLocation});
    const bool tablesReset = m_springBaseDc->resetToDefaults() && m_frictionCorrection->resetToDefaults();
    for (const eMapItem* item : m_resetFields)
        prepareSingleField(builder, *item, m_dbwLocation);
    prepareWholeTable(builder, *m_springBaseDc);
    prepareWholeTable(builder, *m_frictionCorrection);
    const bool sent = send(builder);
    const bool sensorReset = restoreDefaults();
    theModelEvents->dataChanged.emit();
    return tablesReset && sent && sensorReset;
}

bool eTunerThrottleParams::sendDcOverride(int dutyTenths, bool invertMotor)
{
    if (!isBound())
        return false;
    ePacketBuilder builder;
    m_invertMotor->setBool(at(m_dbwLocation), invertMotor);
    prepareSingleField(builder, *m_invertMotor, m_dbwLocation);
    eCommunication::appendDbwOverride(builder, m_index, modeDuty,
                                      static_cast<uint16_t>(static_cast<int16_t>(dutyTenths)), 0);
    return send(builder);
}

bool eTunerThrottleParams::sendTargetOverride(int targetTenths, bool useNegativeForce, bool measureOscillation)
{
    const uint8_t mode = static_cast<uint8_t>(modeTarget | (measureOscillation ? modeMeasureOscillation : 0) |
                                              (useNegativeForce ? modeNegativeForce : 0));
    return theCommManager->setDbwOverride(m_index, mode, 0, static_cast<uint16_t>(targetTenths));
}

bool eTunerThrottleParams::setLimpOverride()
{
    return theCommManager->setDbwOverride(m_index, modeLimp, 0, 0);
}

bool eTunerThrottleParams::clearOverride()
{
    return theCommManager->clearDbwOverride();
}
