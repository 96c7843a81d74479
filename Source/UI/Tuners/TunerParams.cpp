/*
 * Binds a throttle's fields and tables in the memory map and writes them to the unit. The
 * constructor resolves every field and table up front, so the setters can use them without further
 * checks. A setter changes the working image first, then prepares the changed items into one
 * packet and sends it. Target and limp overrides go straight through theCommManager instead, while
 * the duty override shares a packet with the motor direction.
 */
#include "UI/Tuners/TunerParams.h"

#include "Core/Communication.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/ModelEvents.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>
#include <cmath>

namespace
{
// These are bits of one mode byte. Duty and limp are sent alone; target can be combined with the
// oscillation and negative force bits.
constexpr uint8_t modeDuty = 0x01;
constexpr uint8_t modeTarget = 0x02;
constexpr uint8_t modeMeasureOscillation = 0x04;
constexpr uint8_t modeNegativeForce = 0x08;
constexpr uint8_t modeLimp = 0x10;
constexpr int lowByte = 0xFF;
constexpr int duplicatedBit = 0x80;

eMapTable* tableOf(const eStructDef& structure, const eInstance& instance, const char* id, const wxString& path)
{
    const int index = structure.indexOfTable(id);
    // An instance's tables lie one after another from its tableIndex: with tableIndex 12, the
    // structure's table 1 is map table 13. A negative index is rejected before inMap is used. The
    // result points into theMemoryMap->tables, so it must not outlive that container's contents.
    const size_t inMap = static_cast<size_t>(instance.tableIndex + index);
    if (index < 0 || inMap >= theMemoryMap->tables.size())
        throw eMissingSymbol{path + "/" + id};
    return &theMemoryMap->tables[inMap];
}
} // namespace

// The throttle's variable is bound while the arguments are evaluated, before the sensor base class
// is built, so a missing throttle variable is reported first.
eTunerThrottleParams::eTunerThrottleParams(uint8_t throttleIndex, const wxString& dbwVariableName,
                                           const wxString& sensorVariableName, const wxString& channelName)
    : eTunerThrottleParams{throttleIndex, bindVariable("dbw", dbwVariableName), dbwVariableName, sensorVariableName,
                           channelName}
{
}

eTunerThrottleParams::eTunerThrottleParams(uint8_t throttleIndex, const eBound& dbw, const wxString& dbwVariableName,
                                           const wxString& sensorVariableName, const wxString& channelName)
    : eTunerSensorParams{sensorVariableName, channelName}, m_index{throttleIndex},
      m_dbwVariable{theMemoryMap->findVar("dbw", dbwVariableName)}, m_sensorVariable{theMemoryMap->findVar(
                                                                        "sensors", sensorVariableName)}
{
    const wxString path = "dbw/" + dbwVariableName;
    const auto field = [&](const char* id) { return eTunerField{*dbw.structure, dbw.instance, id, path}; };
    m_output = field("output");
    const eTunerField disableIfNoRPM = field("disableIfNoRPM");
    m_tpsLimpVoltage = field("tpsLimpVoltage");
    m_invertMotor = field("invertMotor");
    const eTunerField deadband = field("deadband");
    m_kPAboveLimp = field("kPAboveLimp");
    m_kIAboveLimp = field("kIAboveLimp");
    m_kDAboveLimp = field("kDAboveLimp");
    m_frictionAboveLimpBase = field("frictionAboveLimpBase");
    m_kPBelowLimp = field("kPBelowLimp");
    m_kIBelowLimp = field("kIBelowLimp");
    m_kDBelowLimp = field("kDBelowLimp");
    m_frictionBelowLimpBase = field("frictionBelowLimpBase");
    // Output is left out on purpose of the list, so a reset keeps the throttle on its configured
    // output. disableIfNoRPM and deadband are needed only here and have no members of their own.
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
                     field("integratorResetThreshold"),
                     field("filterStrength")};
    m_springBaseDc = tableOf(*dbw.structure, dbw.instance, "springBaseDc", path);
    m_frictionCorrection = tableOf(*dbw.structure, dbw.instance, "frictionCorrection", path);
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

bool eTunerThrottleParams::setLimpVoltage(double volts)
{
    ePacketBuilder builder;
    // The value must be in the image before prepare puts the field into the packet. A failed send
    // does not undo the change here.
    m_tpsLimpVoltage.setValue(volts);
    m_tpsLimpVoltage.prepare(builder);
    return sendTunerPacket(builder);
}

bool eTunerThrottleParams::setGains(const eTunerField& kP, const eTunerField& kI, const eTunerField& kD, double p,
                                    double i, double d)
{
    // All three gains travel in one packet, so the unit is not sent a half-changed set.
    ePacketBuilder builder;
    kP.setValue(p);
    kI.setValue(i);
    kD.setValue(d);
    kP.prepare(builder);
    kI.prepare(builder);
    kD.prepare(builder);
    return sendTunerPacket(builder);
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
    ePacketBuilder builder;
    m_frictionAboveLimpBase.setValue(frictionAbove);
    m_frictionBelowLimpBase.setValue(frictionBelow);
    m_frictionAboveLimpBase.prepare(builder);
    m_frictionBelowLimpBase.prepare(builder);
    for (const auto& [column, value] : cells)
        if (column >= 0 && column < m_springBaseDc->width())
            m_springBaseDc->setCellValue(column, 0, value);
    prepareWholeTable(builder, *m_springBaseDc);
    return sendTunerPacket(builder);
}

bool eTunerThrottleParams::resetDbwSettings()
{
    ePacketBuilder builder;
    for (const eTunerField& field : m_resetFields)
        field.resetToDefault();
    const bool tablesReset = m_springBaseDc->resetToDefaults() && m_frictionCorrection->resetToDefaults();
    for (const eTunerField& field : m_resetFields)
        field.prepare(builder);
    prepareWholeTable(builder, *m_springBaseDc);
    prepareWholeTable(builder, *m_frictionCorrection);
    const bool sent = sendTunerPacket(builder);
    // Runs even when the packet above failed, because its result is kept and combined only at the
    // end. The sensor's defaults are not part of that packet.
    const bool sensorReset = restoreDefaults();
    // Emitted once, after both resets and whatever their outcome, since the image has changed even
    // if the unit did not acknowledge it.
    theModelEvents->dataChanged.emit();
    return tablesReset && sent && sensorReset;
}

bool eTunerThrottleParams::sendDcOverride(int dutyTenths, bool invertMotor)
{
    ePacketBuilder builder;
    // This changes the setting in the working image, so the direction remains after the override
    // is cleared.
    m_invertMotor.setValue(invertMotor ? 1.0 : 0.0);
    m_invertMotor.prepare(builder);
    // The signed duty travels as its 16-bit two's complement: -255, or -25.5 %, becomes 0xFF01. It
    // must fit an int16_t.
    eCommunication::appendDbwOverride(builder, m_index, modeDuty,
                                      static_cast<uint16_t>(static_cast<int16_t>(dutyTenths)), 0);
    return sendTunerPacket(builder);
}

bool eTunerThrottleParams::sendTargetOverride(int targetTenths, bool useNegativeForce, bool measureOscillation)
{
    // Target with both options gives 0x02 | 0x04 | 0x08 = 0x0E. The target is sent unsigned, so it
    // must not be negative.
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
    // Takes no throttle index, unlike the calls that set an override.
    return theCommManager->clearDbwOverride();
}
