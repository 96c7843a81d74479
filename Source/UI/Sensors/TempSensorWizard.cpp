/*
 * Turns three pairs of temperature and resistance, taken from a predefined sensor or typed, into
 * the columns of a calibration table. The rows work on the wizard's members, and
 * onPropertyChanged() keeps the sensor choice, the points and the enabled rows in step. OK builds
 * the curve into a separate content object, checks the free memory, and then stores the content
 * through changeAsUndoStep(). The cell count travels in the shared temperatureCellCount, which OK
 * sets before the build and puts back when it fails.
 */
#include "UI/Sensors/TempSensorWizard.h"

#include "Common/Prompter.h"
#include "Model/Sensors/CalibrationManager.h"
#include "Model/Sensors/TempSensorCurve.h"
#include "Model/Tables/TableContent.h"
#include "Model/Tables/TableMemory.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Sensors/SensorWizardHelpers.h"

#include <algorithm>

namespace
{
constexpr int minPullUp = 100;
constexpr int maxPullUp = 20000;
constexpr int minPointTemperature = -40;
constexpr int maxPointTemperature = 120;
constexpr int minResistance = 50;
constexpr int maxResistance = 131070;
constexpr int resistanceStep = 2;
// The usable range of the best fit, degrees Celsius.
constexpr int lowestMinUsable = -40;
constexpr int highestMinUsable = 100;
constexpr int lowestMaxUsable = 0;
constexpr int highestMaxUsable = 200;
constexpr uint16_t wizardCellScale = 10; // Tenths of a degree.

const std::vector<eTempSensorCal>& definitions()
{
    // The manager's own list, not a copy. The values in the sensor row are positions in it, so its
    // order must not change while a wizard is open.
    return theCalibrationManager->tempSensors;
}
} // namespace

eTemperatureWizard::eTemperatureWizard(wxWindow* parent, const wxString& title, eMapTable& table, uint16_t scale)
    : ePropertyWindow{parent, title}, m_table{table}, cellScale{scale},
      selectedSensor{definitions().empty() ? userDefinedSensor : 0}, cellCount{temperatureCellCount}
{
    bindDialogHelp(this, eHelpTopic::temperatureWizard);
    // Without predefined sensors the points start where a definition without values would.
    const eTempSensorCal defaults;
    m_temperatures = {defaults.temperature1, defaults.temperature2, defaults.temperature3};
    m_resistances = {defaults.value1, defaults.value2, defaults.value3};
    minUsable = defaults.temperature1;
    maxUsable = defaults.temperature3;

    addItems();
    // Runs the handler as if the user had just chosen the sensor: it loads the first definition,
    // if there is one, and sets which rows are enabled. It needs the rows that addItems() has
    // added.
    onPropertyChanged(&m_sensorItem);
}

void eTemperatureWizard::addItems()
{
    m_sensorItem.initEnum("Predefined sensors",
                          predefinedChoices(
                              definitions(), [](const eTempSensorCal& sensor) { return sensor.name; }, true),
                          &selectedSensor);
    m_pullUpItem.initInt("Rx value (pullup) [Ohm]", &pullUp, minPullUp, maxPullUp);
    m_bestFitItem.initBool("Use table best fit for a sensor", &bestFit);
    m_cellCountItem.initInt("Number of X axis cells", &cellCount, minTempCurveCells, maxTempCurveCells);
    m_minUsableItem.initInt("Min usable temperature [°C]", &minUsable, lowestMinUsable, highestMinUsable);
    m_maxUsableItem.initInt("Max usable temperature [°C]", &maxUsable, lowestMaxUsable, highestMaxUsable);
    for (ePropertyItem* item :
         {&m_sensorItem, &m_pullUpItem, &m_bestFitItem, &m_cellCountItem, &m_minUsableItem, &m_maxUsableItem})
        addItem(item);

    for (int i = 0; i < pointCount; ++i)
    {
        m_temperatureItems[i].initInt(wxString::Format("Point %d - Temperature [°C]", i), &m_temperatures[i],
                                      minPointTemperature, maxPointTemperature);
        m_resistanceItems[i].initInt(wxString::Format("Point %d - Sensor resistance [Ohm]", i), &m_resistances[i],
                                     minResistance, maxResistance, resistanceStep);
        addItem(&m_temperatureItems[i]);
        addItem(&m_resistanceItems[i]);
    }
}

// A row is recognised by its address, since the items are members of the wizard and are added by
// pointer.
bool eTemperatureWizard::isPointRow(const ePropertyItem* item) const
{
    const auto holds = [item](const auto& items) {
        return std::ranges::any_of(items, [item](const ePropertyItem& row) { return &row == item; });
    };
    return holds(m_temperatureItems) || holds(m_resistanceItems);
}

void eTemperatureWizard::enablePointRows(bool enable)
{
    for (int i = 0; i < pointCount; ++i)
    {
        enableItem(&m_temperatureItems[i], enable);
        enableItem(&m_resistanceItems[i], enable);
    }
}

void eTemperatureWizard::applySensor(size_t index)
{
    const eTempSensorCal& sensor = definitions()[index];
    m_temperatures = {sensor.temperature1, sensor.temperature2, sensor.temperature3};
    m_resistances = {sensor.value1, sensor.value2, sensor.value3};
    // The outer points double as the usable range, so a sensor with points at -10, 25 and 80 °C
    // starts with -10 to 80. The user can still change that range while best fit is on.
    minUsable = sensor.temperature1;
    maxUsable = sensor.temperature3;
    for (int i = 0; i < pointCount; ++i)
    {
        refreshItem(&m_temperatureItems[i]);
        refreshItem(&m_resistanceItems[i]);
    }
    refreshItem(&m_minUsableItem);
    refreshItem(&m_maxUsableItem);
}

void eTemperatureWizard::onPropertyChanged(ePropertyItem* item)
{
    ePropertyWindow::onPropertyChanged(item);
    if (item == &m_sensorItem)
    {
        // userDefinedSensor is 255, so with 12 definitions it fails the size test: the points keep
        // their values and their rows open for typing.
        const bool predefined = selectedSensor >= 0 && static_cast<size_t>(selectedSensor) < definitions().size();
        if (predefined)
            applySensor(static_cast<size_t>(selectedSensor));
        enablePointRows(!predefined);
    }
    else if (isPointRow(item))
    {
        selectedSensor = userDefinedSensor;
        refreshItem(&m_sensorItem);
    }

    // The cell count and the usable range serve only the best fit.
    for (ePropertyItem* row : {&m_cellCountItem, &m_minUsableItem, &m_maxUsableItem})
        enableItem(row, bestFit);
}

void eTemperatureWizard::onOK()
{
    // The points at full width: a resistance above 65535 or a temperature above 127 stays what it is. A negative
    // resistance from a definition is no resistance, and gives no curve.
    eTempSensorPoints points;
    for (int i = 0; i < pointCount; ++i)
    {
        points.temperatures[i] = m_temperatures[i];
        points.resistances[i] = static_cast<uint32_t>(std::max(m_resistances[i], 0));
    }

    // The shared count must be set before the curve is built, so the old one is kept here. Each of
    // the three failing paths below puts it back; a new failing path must do so too, or a refused
    // wizard would change the column count that the registry reports.
    const uint8_t previousCount = temperatureCellCount;
    // With limits of 2 and 32, a count of 33 becomes fixedTempCurveCells; it is not cut to 32.
    const bool countFits = cellCount >= minTempCurveCells && cellCount <= maxTempCurveCells;
    temperatureCellCount = static_cast<uint8_t>(countFits ? cellCount : fixedTempCurveCells);

    eTempSensorCurve curve;
    curve.minVoltage = minVoltage;
    curve.maxVoltage = maxVoltage;
    eTableContent content;
    if (!curve.buildContent(points, m_table, bestFit, static_cast<float>(pullUp), cellScale, minUsable, maxUsable,
                            content))
    {
        temperatureCellCount = previousCount;
        showCalibrationError(this);
        return;
    }
    // The opener checked the room for the cell count that the wizard started with; the user may have chosen more.
    if (!checkFreeTableMemory(m_table, content.columns(), 0, {}, "Create table"))
    {
        temperatureCellCount = previousCount;
        return;
    }
    // The columns are ready by now, so the step holds just the store. A failed store returns
    // before ePropertyWindow::onOK(), as the refusals above do, so the wizard is not accepted.
    if (!changeAsUndoStep(m_table, GetTitle(), [&] { return content.storeToTable(m_table); }))
    {
        temperatureCellCount = previousCount;
        showMessageBox("Not enough free table memory for Create table.", wxOK | wxICON_EXCLAMATION);
        return;
    }
    ePropertyWindow::onOK();
}

bool runTemperatureWizard(wxWindow* parent, eMapTable& table)
{
    eTemperatureWizard wizard{parent, "Temperature sensor wizard", table, wizardCellScale};
    wizard.showModal(wizardWidth);
    return wizard.accepted();
}
