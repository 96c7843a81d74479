/*
 * Lets the user calibrate a pressure sensor as a line through two points of voltage and pressure,
 * and writes it into a table of two columns and one row. The constructor fills the edited values
 * from the table, from the first predefined sensor or from the defaults, and the rows then edit
 * those members in place. Each edit passes through onPropertyChanged, which keeps the chosen
 * sensor, the locked rows and the units in step. On OK the values are checked and stored as one
 * undo step, and only then sent to the device.
 */
#include "UI/Sensors/PressureSensorWizard.h"

#include "Common/Prompter.h"
#include "Core/BackgroundExchanges.h"
#include "Model/Channels/ChannelDef.h"
#include "Model/DeviceLink.h"
#include "Model/Image/Upload.h"
#include "Model/Sensors/CalibrationManager.h"
#include "Model/Tables/TableContent.h"
#include "Model/Tables/TableMemory.h"
#include "Protocol/PacketBuilder.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Sensors/SensorWizardHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr double maxVoltage = 5;
// Serves twice: as the step of the voltage rows and as the resolution by which a table's voltages
// are matched to a predefined sensor.
constexpr double voltageStep = 0.01;
constexpr double maxPressure = 10000;
constexpr double pressureStep = 10;
constexpr uint8_t decimals = 2;
constexpr int columns = 2;

// Their sensors must measure against vacuum: the engine's load and the correction for the air's density rest on them.
constexpr std::array absoluteOnlyTables{"sensors/map/sensor/calibration", "sensors/baroPress/calibration"};

// The start of the wizard without predefined sensors.
constexpr ePressureSensorType defaultType = ePressureSensorType::gauge;
// These four values remain only if the table cannot be read as two points and no sensors are
// predefined.
constexpr double defaultVoltage1 = 0.5;
constexpr double defaultVoltage2 = 4.5;
constexpr double defaultPressure1 = 0;
constexpr double defaultPressure2 = 7.0;

const std::vector<ePressureSensorCal>& definitions()
{
    return theCalibrationManager->pressureSensors;
}

// Equal to within half the step in which the table or the row keeps it.
bool sameSetting(double a, double b, double step)
{
    // With a step of 0.01 the tolerance is 0.005: 0.504 matches 0.5, but 0.506 does not.
    return std::abs(a - b) <= step / 2;
}

wxString pointLabel(const char* format, int point)
{
    return wxString::Format(format, point);
}
} // namespace

ePressureWizard::ePressureWizard(wxWindow* parent, const wxString& title, eMapTable& table,
                                 const eSensorWizardInfo& sensor)
    : ePropertyWindow{parent, title}, m_table{table}, m_sensor{sensor},
      selectedSensor{definitions().empty() ? userDefinedSensor : 0}, m_type{static_cast<int>(defaultType)},
      m_voltage1{defaultVoltage1}, m_voltage2{defaultVoltage2}, m_pressure1{defaultPressure1}, m_pressure2{
                                                                                                   defaultPressure2}
{
    bindDialogHelp(this, eHelpTopic::pressureWizard);
    // It opens on what OK would overwrite: the predefined sensor that the table holds, or its own points as user
    // defined. A table that is not a sensor's two points starts at the first predefined sensor.
    if (readTable())
    {
        // The type and both points must all agree, since two sensors may share their points and
        // differ only in type.
        const auto holds = [this](const ePressureSensorCal& sensor) {
            return static_cast<int>(sensor.type) == m_type && sameSetting(sensor.voltage1, m_voltage1, voltageStep) &&
                   sameSetting(sensor.voltage2, m_voltage2, voltageStep) &&
                   sameSetting(sensor.value1, m_pressure1, pressureResolution()) &&
                   sameSetting(sensor.value2, m_pressure2, pressureResolution());
        };
        // If several definitions fit, the first one is selected.
        const auto held = std::ranges::find_if(definitions(), holds);
        selectedSensor = held == definitions().end() ? userDefinedSensor
                                                     : static_cast<int>(std::distance(definitions().begin(), held));
    }
    else if (!definitions().empty())
        applySensor(definitions().front());
    addItems();
    // Takes the same path as a choice by the user, so the rows are locked and the units set from
    // the start. For a matched sensor it also replaces the values read, which carry the table's
    // rounding, with the definition's exact ones.
    onPropertyChanged(&m_sensorItem);
}

double ePressureWizard::pressureResolution() const
{
    // The pressure that one raw count stands for: multiplier 1 and divider 10 give 0.1. The cast
    // prevents an integer division, which would give 0, and without abs a negative scale would
    // make a tolerance that nothing meets.
    return std::abs(m_table.multiplier / static_cast<double>(m_table.divider));
}

// Returns false before any member is changed, so the caller can still rely on the initial values.
bool ePressureWizard::readTable()
{
    eTableContent content;
    if (!content.loadFromTable(m_table) || content.columns() != columns || content.rows() != 1 ||
        content.xAxis.count() != columns)
        return false;
    const eChannelDef& axis = axisChannelDef(content.xAxis.channel);
    m_voltage1 = axis.rawToValue(content.xAxis.bins[0]);
    m_voltage2 = axis.rawToValue(content.xAxis.bins[1]);
    // Raw to pressure: a cell of 1013 with multiplier 1 and divider 10 reads as 101.3.
    m_pressure1 = content.cell(0, 0) * static_cast<double>(m_table.multiplier) / m_table.divider;
    m_pressure2 = content.cell(1, 0) * static_cast<double>(m_table.multiplier) / m_table.divider;
    // The clamp keeps a stored number beyond the known types from leaving the type row without a
    // matching choice. A sensor without a type field keeps the default type.
    if (m_sensor.sensorTypeField)
        m_type = std::clamp(m_sensor.sensorTypeField->getRawValueAt(m_sensor.location), 0,
                            static_cast<int>(ePressureSensorType::gaugeSealed));
    return true;
}

void ePressureWizard::addItems()
{
    m_sensorItem.initEnum("Predefined sensors",
                          predefinedChoices(
                              definitions(), [](const ePressureSensorCal& sensor) { return sensor.name; }, true),
                          &selectedSensor);
    m_typeItem.initEnum("Sensor type", {{"Absolute", 0}, {"Gauge", 1}, {"Gauge sealed", 2}}, &m_type);
    m_voltage1Item.initDouble(pointLabel("Point %d - Voltage", 1), &m_voltage1, 0, maxVoltage, voltageStep, decimals);
    m_pressure1Item.initDouble(pointLabel("Point %d - Pressure", 1), &m_pressure1, 0, maxPressure, pressureStep,
                               decimals);
    m_voltage2Item.initDouble(pointLabel("Point %d - Voltage", 2), &m_voltage2, 0, maxVoltage, voltageStep, decimals);
    m_pressure2Item.initDouble(pointLabel("Point %d - Pressure", 2), &m_pressure2, 0, maxPressure, pressureStep,
                               decimals);
    for (ePropertyItem* item :
         {&m_sensorItem, &m_typeItem, &m_voltage1Item, &m_pressure1Item, &m_voltage2Item, &m_pressure2Item})
        addItem(item);
}

// Changes only the members; once the rows exist, the caller must refresh them.
void ePressureWizard::applySensor(const ePressureSensorCal& definition)
{
    m_voltage1 = definition.voltage1;
    m_voltage2 = definition.voltage2;
    m_pressure1 = definition.value1;
    m_pressure2 = definition.value2;
    m_type = static_cast<int>(definition.type);
}

// Only the label follows the type. The pressures are not converted: 100 stays 100 when the type
// goes from absolute to gauge.
void ePressureWizard::showUnits()
{
    m_voltage1Item.units = m_voltage2Item.units = "  [V]";
    m_pressure1Item.units = m_pressure2Item.units =
        m_type == static_cast<int>(ePressureSensorType::absolute) ? "  [kPa]" : "  [kPa g]";
    for (ePropertyItem* item : {&m_voltage1Item, &m_pressure1Item, &m_voltage2Item, &m_pressure2Item})
        refreshItem(item);
}

void ePressureWizard::onPropertyChanged(ePropertyItem* item)
{
    ePropertyWindow::onPropertyChanged(item);
    const std::array pointRows{&m_typeItem, &m_voltage1Item, &m_pressure1Item, &m_voltage2Item, &m_pressure2Item};
    if (item == &m_sensorItem)
    {
        // Any index outside the list counts as user defined, so the list is never read out of
        // bounds.
        const bool predefined = selectedSensor >= 0 && static_cast<size_t>(selectedSensor) < definitions().size();
        if (predefined)
        {
            applySensor(definitions()[static_cast<size_t>(selectedSensor)]);
            for (ePropertyItem* row : pointRows)
                refreshItem(row);
        }
        // Choosing user defined unlocks the rows and leaves the last values in them as a starting
        // point.
        for (ePropertyItem* row : pointRows)
            enableItem(row, !predefined);
    }
    else
    {
        selectedSensor = userDefinedSensor;
        refreshItem(&m_sensorItem);
        // Units depend on the type alone, so an edited voltage or pressure needs nothing more.
        if (item != &m_typeItem)
            return;
    }
    showUnits();
}

// Returns the text to show the user, or an empty string if the values can be stored.
wxString ePressureWizard::findRefusal() const
{
    // Voltages must rise strictly from point 1 to point 2, as they become the axis bins. Pressure
    // may fall, such as 700 at 0.5 V and 0 at 4.5 V, but equal pressures would make a flat line.
    if (m_voltage1 >= m_voltage2 || m_pressure1 == m_pressure2)
        return "Wrong values entered";
    const bool absoluteOnly = std::ranges::any_of(absoluteOnlyTables, [&](const char* id) { return m_table.id == id; });
    if (absoluteOnly && m_type != static_cast<int>(ePressureSensorType::absolute))
        return "The 'Absolute' sensor type is required for this measurement.";

    // The table's limits are raw counts and are scaled like its cells: a max of 4000 with
    // multiplier 1 and divider 10 allows up to 400.0.
    const double low = m_table.min * static_cast<double>(m_table.multiplier) / m_table.divider;
    const double high = m_table.max * static_cast<double>(m_table.multiplier) / m_table.divider;
    wxString outside = "Pressure value at Point 1 is outside of the calibration range [%.1f..%.1f].";
    if (m_pressure1 < low || m_pressure1 > high)
        return wxString::Format(outside, low, high);
    // Replaced before formatting, while the text still has its placeholders for the limits.
    outside.Replace("Point 1", "Point 2");
    if (m_pressure2 < low || m_pressure2 > high)
        return wxString::Format(outside, low, high);
    return {};
}

void ePressureWizard::onOK()
{
    if (const wxString refusal = findRefusal(); !refusal.empty())
    {
        showMessageBox(refusal);
        return;
    }

    eTableContent content;
    content.clear();
    content.resize(columns, 1);
    // The axis keeps the channel it has in the table; only its bins are new.
    content.setXAxisChannel(m_table.xAxis().channelId());
    content.xAxis.setBinValue(0, static_cast<float>(m_voltage1));
    content.xAxis.setBinValue(1, static_cast<float>(m_voltage2));
    // Raw cells scale as every value of the table does, so a multiplier other than 1 is honoured too.
    content.cell(0, 0) = scaleToRaw(m_pressure1, m_table.divider, m_table.multiplier);
    content.cell(1, 0) = scaleToRaw(m_pressure2, m_table.divider, m_table.multiplier);
    if (!checkFreeTableMemory(m_table, columns, 0, {}, "Create table"))
        return;
    // One packet, so that the device never works with the new cells and the old type or the other way round.
    ePacketBuilder builder;
    // The type is set only after the table has been stored, so a failed store leaves the old type
    // beside the old cells.
    const bool stored = changeAsUndoStep(m_table, GetTitle(), [&] {
        if (!content.storeToTable(m_table))
            return false;
        if (m_sensor.sensorTypeField)
            m_sensor.sensorTypeField->setRawValueAt(m_type, m_sensor.location, builder);
        return true;
    });
    if (!stored)
    {
        showMessageBox("Not enough free table memory for Create table.", wxOK | wxICON_EXCLAMATION);
        return;
    }
    // Joins the type change already in the builder, so both leave together.
    prepareWholeTable(builder, m_table);
    sendBehindProgress(GetTitle(), "Sending the table to the device...", builder);
    ePropertyWindow::onOK();
}

// Blocks until the dialog closes, then tells whether the user accepted it.
bool runPressureWizard(wxWindow* parent, eMapTable& table, const eSensorWizardInfo& sensor)
{
    ePressureWizard wizard{parent, "Pressure sensor wizard", table, sensor};
    wizard.showModal(wizardWidth);
    return wizard.accepted();
}
