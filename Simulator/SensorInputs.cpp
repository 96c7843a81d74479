/*
 * Converts between physical quantities, sensor voltages and the raw values of a unit's channels.
 * The constructor pairs calibration tables with their value and voltage channels, and beginFrame
 * then takes the tables and wiring from the working memory. After that, sense finds a voltage by
 * searching the default curve backwards, and compute reads voltages through the unit's own table.
 * Until beginFrame has run, no sensor counts as wired and quantities go straight to the value
 * channels.
 */
#include "Simulator/SensorInputs.h"

#include "Common/Numbers.h"

#include <algorithm>

namespace
{
// The voltage channels count millivolts, from 0 to 5 V.
constexpr int32_t highestMillivolts = 5000;
constexpr int halvings = 13; // 2^13 > 5000.

// Values of the description's enumerations.
constexpr int32_t sourceInput = 1;
constexpr int32_t firstLambdaController = 41; // The inputs of a lambda sensor below it are analog ones.

int32_t readVariable(const eUnitMemory& memory, const std::string& name)
{
    const eByteSpan bytes = memory.variable(name);
    eByteReader in{bytes};
    // A variable that is missing, or neither one nor two bytes long, reads as 0.
    return bytes.size() == 1 ? in.u8() : bytes.size() == 2 ? in.u16() : 0;
}

bool isWired(const eUnitMemory& memory, const std::string& path)
{
    // A source setting decides alone where there is one; the input number is looked at only
    // without it. A sensor with neither is not wired.
    if (!memory.variable(path + "/source").empty())
        return readVariable(memory, path + "/source") == sourceInput;
    return !memory.variable(path + "/input").empty() && readVariable(memory, path + "/input") < firstLambdaController;
}

int32_t toRaw(const eUnitDescription::eChannel& channel, double value)
{
    // With an offset of -40 and 10 raw steps per unit, 25 becomes (25 + 40) * 10 = 650, which is
    // then held within the channel's range.
    return std::clamp(roundTo((value - channel.offset) * channel.rawPerUnit), channel.minRaw, channel.maxRaw);
}
}

eSensorInputs::eSensorInputs(const eUnitDescription& description) : m_description{description}, m_defaults{description}
{
    // Every sensor whose calibration table reads its voltage.
    for (const auto& [name, table] : description.tables)
    {
        constexpr std::string_view suffix = "/calibration";
        if (!name.ends_with(suffix))
            continue;
        const std::string path = name.substr(0, name.size() - suffix.size());
        const auto value = description.channels.find(path);
        const auto voltage = description.channels.find(path + "/voltage");
        if (value == description.channels.end() || voltage == description.channels.end())
            continue;
        // The channel pointers lead into the description, which must therefore outlive this
        // object.
        m_sensors.push_back({path,
                             &value->second,
                             &voltage->second,
                             eUnitTable{m_defaults.tableBlock(table.index)},
                             {},
                             table.rawPerUnit});
    }
}

void eSensorInputs::beginFrame(const eUnitMemory& memory)
{
    for (eSensor& sensor : m_sensors)
    {
        sensor.calibration = eUnitTable{memory.tableBlock(m_description.tables.at(sensor.path + "/calibration").index)};
        sensor.wired = isWired(memory, sensor.path);
    }
}

eSensorInputs::eSensor* eSensorInputs::find(const std::string& path)
{
    const auto sensor = std::ranges::find(m_sensors, path, &eSensor::path);
    return sensor != m_sensors.end() ? &*sensor : nullptr;
}

void eSensorInputs::sense(eChannelValues& values, const std::string& path, double quantity)
{
    const eSensor* sensor = find(path);
    const auto value = m_description.channels.find(path);
    if (sensor && sensor->wired)
        values[sensor->voltage->id] = voltageFor(*sensor, values, quantity);
    else if (value != m_description.channels.end())
        values[value->second.id] = toRaw(value->second, quantity);
}

// The sensor's curve runs one way from 0 to 5 V; a quantity beyond its ends gives the voltage of the nearer end.
int32_t eSensorInputs::voltageFor(const eSensor& sensor, eChannelValues& values, double quantity) const
{
    // The table reads its input from the channel values, so the search uses the voltage's own slot
    // for its trials. The caller then overwrites the last trial with the result.
    int32_t& voltage = values[sensor.voltage->id];
    const auto valueAt = [&](int32_t millivolts) {
        voltage = millivolts;
        return sensor.sensorCurve.lookUp(values, m_description) / sensor.rawPerUnit;
    };
    const bool rising = valueAt(highestMillivolts) >= valueAt(0);
    int32_t low = 0;
    int32_t high = highestMillivolts;
    // On a rising curve this finds the lowest voltage whose value reaches the quantity, on a
    // falling one the lowest whose value is below it. At 1 unit per 1000 mV, a quantity of 2.5
    // tries 2500, then 1250, and closes in on 2500. If no trial gets there, low ends at 5000.
    for (int step = 0; step < halvings && low < high; ++step)
    {
        const int32_t middle = (low + high) / 2;
        if ((valueAt(middle) < quantity) == rising)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void eSensorInputs::compute(eChannelValues& values) const
{
    // Unwired sensors are left out, so the values that sense gave them directly survive.
    for (const eSensor& sensor : m_sensors)
        if (sensor.wired)
            values[sensor.value->id] =
                toRaw(*sensor.value, sensor.calibration.lookUp(values, m_description) / sensor.rawPerUnit);
}
