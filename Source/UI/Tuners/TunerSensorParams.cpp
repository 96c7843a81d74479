/*
 * Binds the names of a sensor's fields and tables to their places in the working image, then reads
 * and rewrites the calibration through those bindings. Binding happens in the constructors, which
 * throw eMissingSymbol for a required field or table that the firmware description lacks, so later
 * calls need not check for it. Reads go to the image each time and nothing is cached. Writes
 * follow one path: set the values in the image, prepare them into a packet, send it. A packet that
 * is not acknowledged gives false, but the image keeps the new values.
 */
#include "UI/Tuners/TunerSensorParams.h"

#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Tables/TableContent.h"
#include "Model/Tables/TableMemory.h"
#include "Protocol/PacketBuilder.h"

#include <cmath>

namespace
{
// Table cells hold volts times this factor: 2 V is stored as 1638.
constexpr double countsPerVolt = 819;
// X bins hold tenths of a percent: a bin of 505 stands for 50.5 %.
constexpr double tenthsPerPercent = 10;
constexpr int32_t lowByte = 0xFF;
const wxString invalidName = "Invalid";
const wxString wrongFirmware = "<WRONG-FIRMWARE>";
} // namespace

// what() carries the bare symbol in UTF-8, while message() carries the sentence to show to the
// user.
eMissingSymbol::eMissingSymbol(const wxString& symbol)
    : std::runtime_error{symbol.utf8_string()}, m_message{wxString::Format("Symbol '%s' is not part of your firmware.",
                                                                           symbol)}
{
}

eTunerField::eTunerField(const eStructDef& structure, const eInstance& instance, const char* id, const wxString& path)
    : m_item{structure.findField(id)}, m_instance{instance}
{
    // The full path goes into the exception, for example "sensors/tps0/mainInput", so the message
    // names the exact symbol that is absent.
    if (!m_item)
        throw eMissingSymbol{path + "/" + id};
}

// The number as stored, without scaling; value() reads the same bytes in the field's unit.
int32_t eTunerField::raw() const
{
    return m_item->getRawValue(getValuePointer(m_instance.address));
}

double eTunerField::value() const
{
    return m_item->getScaledValue(getValuePointer(m_instance.address));
}

// Const because the object itself stays the same: the image changes. The unit learns of it once
// the field is prepared and the packet is sent.
void eTunerField::setValue(double value) const
{
    m_item->setScaledValue(getValuePointer(m_instance.address), value);
}

void eTunerField::resetToDefault() const
{
    m_item->resetToDefault(m_instance);
}

void eTunerField::prepare(ePacketBuilder& builder) const
{
    prepareSingleField(builder, *m_item, m_instance.address);
}

wxString eTunerField::valueName() const
{
    const eParamList* list = m_item->getParamList();
    // Only the low 8 bits select the name: a raw value of 0x0167 gives 0x67, which is entry 103,
    // and -1 gives entry 255.
    return list ? list->getValueName(raw() & lowByte, invalidName) : wrongFirmware;
}

bool sendTunerPacket(ePacketBuilder& builder)
{
    return deviceLink().sendPacket(builder);
}

// --- The check signal

eTunerCheckSignalParams::eTunerCheckSignalParams(const eStructDef& structure, const eInstance& instance,
                                                 const wxString& path)
    : m_checkInput{structure, instance, "checkInput", path}, m_checkValidVoltageMin{structure, instance,
                                                                                    "checkValidVoltageMin", path},
      m_checkValidVoltageMax{structure, instance, "checkValidVoltageMax", path}, m_checkErrorTolerance{
                                                                                     structure, instance,
                                                                                     "checkErrorTolerance", path}
{
    const int index = structure.indexOfTable("checkExpectedVoltage");
    // The index counts within the structure, and the instance says where its own tables begin in
    // the memory map: with a first table of 40 and an index of 2, this is table 42.
    const size_t tableIndex = static_cast<size_t>(instance.tableIndex + index);
    // The sign of the index is tested by itself, because -1 added to a first table of 40 gives 39,
    // a valid place that belongs to another table.
    if (index < 0 || tableIndex >= theMemoryMap->tables.size())
        throw eMissingSymbol{path + "/checkExpectedVoltage"};
    // Points into the memory map's own list, so this object relies on that list staying in place.
    m_checkExpectedVoltage = &theMemoryMap->tables[tableIndex];
}

bool eTunerCheckSignalParams::setCheckErrorTolerance(double value) const
{
    m_checkErrorTolerance.setValue(value);
    ePacketBuilder builder;
    m_checkErrorTolerance.prepare(builder);
    return sendTunerPacket(builder);
}

eTunerCurve eTunerCheckSignalParams::expectedVoltageCurve() const
{
    eTunerCurve curve;
    eTableContent content;
    // An unreadable table gives an empty curve, which callers have to expect.
    if (!content.loadFromTable(*m_checkExpectedVoltage))
        return curve;
    // Stops at the shorter of cells and bins. The position is computed from the raw bin, while
    // getCellValue already gives volts. emplace ignores a position that is present already, so of
    // two columns at 50 % the left one counts.
    for (int column = 0; column < content.columns() && column < content.xAxis.count(); ++column)
        curve.emplace(content.xAxis.bins[column] / tenthsPerPercent, m_checkExpectedVoltage->getCellValue(column, 0));
    return curve;
}

bool eTunerCheckSignalParams::setExpectedVoltageCurve(const eTunerCurve& curve, double validMin, double validMax) const
{
    eMapTable& table = *m_checkExpectedVoltage;
    const int columns = static_cast<int>(curve.size());
    // Asked first, so that a table area without room keeps the table the user had.
    m_lackedRoom = !checkFreeTableMemory(table, columns, 0, table.getUserName(), "Check signal Expected voltage");
    if (m_lackedRoom)
        return false;
    eTableContent content;
    // The defaults are loaded as the starting content, which is then resized and overwritten with
    // the curve. lackedRoom() stays false when this fails, so the caller can tell it from a want
    // of room.
    if (!table.resetToDefaults() || !content.loadFromTable(table))
        return false;
    content.resize(columns, 1);
    int column = 0;
    for (const auto& [position, volts] : curve)
    {
        // The map hands out positions in ascending order, so the bins ascend as well.
        content.xAxis.setBinValue(column, static_cast<float>(position));
        // content takes raw counts, unlike the table's setCellValue, which takes volts. The cast
        // cuts the fraction off: 2.5 V is 2047.5 counts and is stored as 2047.
        content.cell(column, 0) = static_cast<int32_t>(volts * countsPerVolt);
        ++column;
    }
    // The valid window is written after the table is stored, so a refused store leaves the old
    // window in the image and sends nothing.
    if (!content.storeToTable(table))
        return false;
    m_checkValidVoltageMin.setValue(validMin);
    m_checkValidVoltageMax.setValue(validMax);
    ePacketBuilder builder;
    m_checkValidVoltageMin.prepare(builder);
    m_checkValidVoltageMax.prepare(builder);
    prepareWholeTable(builder, table);
    return sendTunerPacket(builder);
}

// Relies on the default table having a column for 0 % and one for 100 %, since only cells are set
// here and no bins. It leaves lackedRoom() as the last setExpectedVoltageCurve set it.
bool eTunerCheckSignalParams::setTwoPointCurve(double at0, double at100, double validMin, double validMax) const
{
    eMapTable& table = *m_checkExpectedVoltage;
    if (!table.resetToDefaults())
        return false;
    table.setCellValue(0, 0, at0);
    table.setCellValue(1, 0, at100);
    m_checkValidVoltageMin.setValue(validMin);
    m_checkValidVoltageMax.setValue(validMax);
    ePacketBuilder builder;
    m_checkValidVoltageMin.prepare(builder);
    m_checkValidVoltageMax.prepare(builder);
    prepareWholeTable(builder, table);
    return sendTunerPacket(builder);
}

bool eTunerCheckSignalParams::restoreDefaults() const
{
    const bool reset = m_checkExpectedVoltage->resetToDefaults();
    m_checkValidVoltageMin.resetToDefault();
    m_checkValidVoltageMax.resetToDefault();
    m_checkErrorTolerance.resetToDefault();
    ePacketBuilder builder;
    m_checkValidVoltageMin.prepare(builder);
    m_checkValidVoltageMax.prepare(builder);
    m_checkErrorTolerance.prepare(builder);
    prepareWholeTable(builder, *m_checkExpectedVoltage);
    // The packet comes first in the condition: with `reset` in front, a failed table reset would
    // skip sending the three fields, which have their defaults by now.
    return sendTunerPacket(builder) && reset;
}

// --- The sensor

eTunerSensorParams::eBound eTunerSensorParams::bindVariable(const wxString& scope, const wxString& variableName)
{
    const eMapVariable* variable = theMemoryMap->findVar(scope, variableName);
    const eStructDef* structure = variable ? variable->getStruct() : nullptr;
    // A variable that is not found and one that is no structure end in the same exception.
    if (!structure)
        throw eMissingSymbol{scope + "/" + variableName};
    return {structure, variable->instanceIn()};
}

eTunerSensorParams::eTunerSensorParams(const wxString& variableName, const wxString& channelName)
    : eTunerSensorParams{bindVariable("sensors", variableName), variableName, channelName}
{
}

eTunerSensorParams::eTunerSensorParams(const eBound& bound, const wxString& variableName, const wxString& channelName)
    : checkSignal{*bound.structure, bound.instance, "sensors/" + variableName},
      m_instance{bound.instance}, m_main{bindMainSignal(*bound.structure, bound.instance, "sensors/" + variableName)}
{
    // Asked for beforehand because eTunerField throws when a field is missing, and a sensor may do
    // without this one.
    if (bound.structure->findField("throttlesType"))
        m_throttlesType.emplace(*bound.structure, bound.instance, "throttlesType", "sensors/" + variableName);
    // The channel has its own name: the variable "tps0" goes with the channel "tps1".
    m_diagnostics = &theLogMap->getChannelDef(theLogMap->findChannel("sensors/" + channelName + "/diagnostics"));
}

eTunerSensorParams::eMainSignal eTunerSensorParams::bindMainSignal(const eStructDef& structure,
                                                                   const eInstance& instance, const wxString& path)
{
    // The values fill eMainSignal by position, so this order has to follow the order of its
    // members. Swapping two lines would compile and exchange, say, the voltages at 0 % and at 100
    // %.
    return {{structure, instance, "mainInput", path},
            {structure, instance, "main0PercVoltage", path},
            {structure, instance, "main100PercVoltage", path},
            {structure, instance, "mainValidVoltageMin", path},
            {structure, instance, "mainValidVoltageMax", path}};
}

// The four values travel in one packet. The selected input is not part of the calibration and
// stays as it is.
bool eTunerSensorParams::setMainSignalCalibration(double at0, double at100, double validMin, double validMax) const
{
    m_main.at0.setValue(at0);
    m_main.at100.setValue(at100);
    m_main.validMin.setValue(validMin);
    m_main.validMax.setValue(validMax);
    ePacketBuilder builder;
    for (const eTunerField* field : {&m_main.at0, &m_main.at100, &m_main.validMin, &m_main.validMax})
        field->prepare(builder);
    return sendTunerPacket(builder);
}

bool eTunerSensorParams::restoreMainSignalDefaults() const
{
    ePacketBuilder builder;
    for (const eTunerField* field : {&m_main.at0, &m_main.at100, &m_main.validMin, &m_main.validMax})
    {
        field->resetToDefault();
        field->prepare(builder);
    }
    return sendTunerPacket(builder);
}

bool eTunerSensorParams::restoreDefaults() const
{
    // Both results are taken before they are combined, so the check signal is reset and sent even
    // when the main signal's packet was not acknowledged.
    const bool main = restoreMainSignalDefaults();
    const bool check = checkSignal.restoreDefaults();
    return main && check;
}

bool eTunerSensorParams::isThrottlesTypeZero() const
{
    // An absent field gives false, and so does a low byte other than 0: 0x0100 counts as zero,
    // 0x0001 does not.
    return m_throttlesType && (m_throttlesType->raw() & lowByte) == 0;
}

wxString eTunerSensorParams::diagnosticsText(uint8_t code) const
{
    const eParamList* list = m_diagnostics->getLogParamList();
    // The code is looked up as a signed number, unlike in eTunerField::valueName: 0xFF asks for
    // entry -1, not 255.
    return list ? list->getValueName(static_cast<int8_t>(code), invalidName) : wrongFirmware;
}
