#include "Simulator/EngineModel.h"

#include "Common/Numbers.h"

#include <cmath>

namespace
{
constexpr double tickSeconds = 0.002;
constexpr double atmosphere = 100;

// Values of the description's enumerations.
constexpr int engineRunning = 2;
constexpr int engineOverrun = 4;
constexpr int triggerSynced = 3;

// The default engine: four cylinders, a crank wheel of 60 teeth with 2 missing, one camshaft pulse a cycle.
constexpr int cylinders = 4;
constexpr int wheelTeeth = 60;
constexpr int missingTeeth = 2;
constexpr int referenceTooth = 9;

constexpr const char* efficiencyTable = "engine/volumetricEff/base";
constexpr const char* manifoldSensor = "sensors/map/sensor";

// The tables of a rail's injectors are also channels: their values at the present operating point.
struct eRail
{
    const char* deadTime;
    const char* shortPulseAdder;
    const char* effectivePulse;
    const char* pulseWidth;
};

constexpr eRail rails[] = {
    {"fuel/rail1/injSetup/deadTime", "fuel/rail1/injSetup/shortPulseAdder", "fuel/rail1/injSetup/effectivePulse",
     "fuel/rail1/injPulseWidthAvg"},
    {"fuel/rail2/injSetup/deadTime", "fuel/rail2/injSetup/shortPulseAdder", "fuel/rail2/injSetup/effectivePulse",
     "fuel/rail2/injPulseWidthAvg"},
    {"fuel/rail3/injSetup/deadTime", "fuel/rail3/injSetup/shortPulseAdder", "fuel/rail3/injSetup/effectivePulse",
     "fuel/rail3/injPulseWidthAvg"},
};
constexpr const char* meterChannels[] = {"ecu/metersOdometer", "ecu/metersDistanceMeter", "ecu/metersEngWorkingHours",
                                         "ecu/metersEngHoursAtLoad"};
}

eEngineModel::eEngineModel(const eUnitDescription& description, eMutableByteSpan fuelTrims)
    : m_description{description}, m_defaults{description}, m_trueEfficiency{calibration(m_defaults, efficiencyTable)},
      m_fuelTrims{fuelTrims}, m_sensors{description}
{
}

std::optional<bool> eEngineModel::applyItem(eItem item, eByteReader& payload)
{
    if (item != eItem::setMeter)
        return std::nullopt;
    const size_t meter = payload.u8();
    if (meter >= m_meters.size())
        return false;
    const auto channel = m_description.channels.find(meterChannels[meter]);
    m_meters[meter] = payload.u32() / (channel != m_description.channels.end() ? channel->second.rawPerUnit : 1);
    return true;
}

eEngineModel::eCalibration eEngineModel::calibration(const eUnitMemory& memory, const std::string& name) const
{
    const auto table = m_description.tables.find(name);
    if (table == m_description.tables.end())
        return {};
    return {eUnitTable{memory.tableBlock(table->second.index)}, table->second.rawPerUnit};
}

double eEngineModel::lookUp(const eCalibration& calibration, const eChannelValues& values) const
{
    return calibration.table.lookUp(values, m_description) / calibration.rawPerUnit;
}

double eEngineModel::get(const eChannelValues& values, const char* name) const
{
    const auto channel = m_description.channels.find(name);
    return channel == m_description.channels.end()
               ? 0
               : values[channel->second.id] / channel->second.rawPerUnit + channel->second.offset;
}

// A channel that the description lacks is left out.
void eEngineModel::set(eChannelValues& values, const char* name, double value)
{
    const auto [entry, isNew] = m_channels.try_emplace(name);
    if (isNew && m_description.channels.contains(name))
        entry->second = &m_description.channels.at(name);
    if (const auto* channel = entry->second)
        values[channel->id] =
            std::clamp(roundTo((value - channel->offset) * channel->rawPerUnit), channel->minRaw, channel->maxRaw);
}

double eEngineModel::noise(double amplitude)
{
    return std::uniform_real_distribution{-amplitude, amplitude}(m_random);
}

void eEngineModel::beginFrame(const eUnitMemory& memory)
{
    m_efficiency = calibration(memory, efficiencyTable);
    m_lambdaTarget = calibration(memory, "fuel/lambdaTarget/base1");
    m_ignition = calibration(memory, "ignition/angle/base1");
    m_boostTarget = calibration(memory, "boost/target/base1");
    m_speedLimit = calibration(memory, "engine/rpmLimiter/targetBase");
    for (size_t rail = 0; rail < std::size(rails); ++rail)
    {
        m_deadTimes[rail] = calibration(memory, rails[rail].deadTime);
        m_shortPulseAdders[rail] = calibration(memory, rails[rail].shortPulseAdder);
    }
    m_fuelTrims.readSettings(memory);
    m_sensors.beginFrame(memory);
}

void eEngineModel::tick(eChannelValues& values)
{
    m_car.step(tickSeconds);
    measureDriving(values);
    measureCombustion(values);
    measureHealth(values);
    turnTrigger(values);
    limitSpeed(values);
    runMeters(values);
}

// What the firmware works out from its sensors' voltages and its own tables, after the measurements.
void eEngineModel::compute(eChannelValues& values)
{
    m_sensors.compute(values);
    // The load is what the manifold pressure sensor reads.
    const double pressure = get(values, manifoldSensor);
    set(values, "sensors/map", pressure);
    set(values, "engine/efficiencyLoad", pressure);
    set(values, "boost/pressure", pressure);
    injectFuel(values);
}

// A pulse is the effective one that meters the fuel, the dead time that the injector takes to open at the battery's
// voltage, and the adder that makes a short pulse linear. Only the first rail injects.
void eEngineModel::injectFuel(eChannelValues& values)
{
    for (size_t rail = 0; rail < std::size(rails); ++rail)
    {
        // The adder's table reads the effective pulse from its channel, and the dead time's the battery's voltage.
        const double effective = rail == 0 ? m_effectivePulseMs : 0;
        set(values, rails[rail].effectivePulse, effective);
        const double deadTime = lookUp(m_deadTimes[rail], values);
        const double adder = lookUp(m_shortPulseAdders[rail], values);
        set(values, rails[rail].deadTime, deadTime);
        set(values, rails[rail].shortPulseAdder, adder);
        set(values, rails[rail].pulseWidth, effective > 0 ? effective + deadTime + adder : 0);
    }
}

void eEngineModel::measureDriving(eChannelValues& values)
{
    const double pressure = m_car.manifoldPressure + noise(0.4);
    const double speed = m_car.speed * 3.6;
    set(values, "engine/rpm", m_car.rpm + noise(6));
    set(values, "engine/state", m_car.throttle < 0.01 ? engineOverrun : engineRunning);
    set(values, "trigger/syncState", triggerSynced);
    m_sensors.sense(values, manifoldSensor, pressure);
    m_sensors.sense(values, "sensors/baroPress", atmosphere);
    set(values, "sensors/tps1", 100 * m_car.throttle);
    set(values, "sensors/aps", 100 * m_car.throttle);
    set(values, "sensors/gear", m_car.gear);
    set(values, "sensors/vehicleSpeed", speed);
    set(values, "sensors/gps/speed", speed);
    set(values, "sensors/gps/latitude", m_car.latitude());
    set(values, "sensors/gps/longitude", m_car.longitude());
    set(values, "drivetrain/torqueEstimation/engineTorque", m_car.torque);
    set(values, "sport/lapNumber", m_car.lap);
    set(values, "sport/lapTime", m_car.lapTime);
    set(values, "sport/lapDistance", m_car.lapDistance);
}

// The unit meters fuel for the air that its table claims; the engine takes the air that it takes.
void eEngineModel::measureCombustion(eChannelValues& values)
{
    const double claimed = std::max(lookUp(m_efficiency, values), 1.0);
    const double actual = lookUp(m_trueEfficiency, values) * (1 + 0.03 * std::sin(m_car.rpm / 700));
    const double target = std::max(lookUp(m_lambdaTarget, values), 0.5);
    const double trim =
        m_fuelTrims.learn(m_efficiency.table.placeOf(values, m_description), 100 * (actual / claimed - 1), tickSeconds);
    const double fuelled = claimed * (1 + trim / 100);
    approach(m_lambda, std::clamp(target * actual / fuelled, 0.5, 2.0), 0.06, tickSeconds);

    set(values, "engine/volumetricEff", claimed);
    set(values, "fuel/longTermTrim/correction", trim);
    set(values, "fuel/lambdaTarget", target);
    m_effectivePulseMs = 0.0006 * fuelled * m_car.manifoldPressure / target;
    m_sensors.sense(values, "sensors/lambda1", m_lambda + noise(0.004));
    m_sensors.sense(values, "sensors/lambda2", m_lambda + noise(0.004));
    // The unit corrects nothing here: the angle is the base angle of its table, for each cylinder alike.
    const double ignition = lookUp(m_ignition, values);
    set(values, "ignition/angle/base", ignition);
    set(values, "ignition/angle", ignition);
    for (const char* cylinder : {"ignition/angle/cylinder1", "ignition/angle/cylinder2", "ignition/angle/cylinder3",
                                 "ignition/angle/cylinder4"})
        set(values, cylinder, ignition);
    set(values, "boost/target", lookUp(m_boostTarget, values));
}

void eEngineModel::measureHealth(eChannelValues& values)
{
    const double load = m_car.manifoldPressure / atmosphere;
    approach(m_coolant, 80 + 9 * load, 12, tickSeconds);
    approach(m_oil, 85 + 16 * load, 30, tickSeconds);
    approach(m_intakeAir, 22 + 14 * load, 4, tickSeconds);
    approach(m_exhaust, 420 + 230 * load + 500 * (m_lambda - 0.85), 1.5, tickSeconds);

    m_sensors.sense(values, "sensors/clt", m_coolant);
    m_sensors.sense(values, "sensors/oilTemp", m_oil);
    m_sensors.sense(values, "sensors/iat", m_intakeAir);
    set(values, "sensors/egt1", m_exhaust);
    set(values, "sensors/egt2", m_exhaust - 12);
    set(values, "sensors/egtMax", m_exhaust);
    m_sensors.sense(values, "sensors/oilPress", std::min(120 + 0.07 * m_car.rpm, 560.0) + noise(4));
    m_sensors.sense(values, "sensors/fuelPress", 200 + m_car.manifoldPressure + noise(2));
    const double battery = 13.9 + noise(0.03);
    set(values, "ecu/batteryVoltage", battery);
    set(values, "ecu/batteryVoltageUnfiltered", battery);
    set(values, "ecu/boardTemperature", m_coolant / 2);
    set(values, "ecu/maxStackSize8", 936);
}

// The trigger's counters move with the crankshaft; a healthy wheel gives no unexpected gaps or spikes.
void eEngineModel::turnTrigger(eChannelValues& values)
{
    m_revolutions += m_car.rpm / 60 * tickSeconds;
    const double revolution = std::floor(m_revolutions);
    const double cycle = std::fmod(m_revolutions, 2); // Of two revolutions.
    constexpr double counterRange = 65536;
    set(values, "trigger/primary/samples",
        std::fmod(std::floor(m_revolutions * (wheelTeeth - missingTeeth)), counterRange));
    set(values, "trigger/primary/fullCycleTooth", std::floor(cycle * wheelTeeth));
    set(values, "trigger/primary/rotationToggle", std::fmod(revolution, 2));
    set(values, "trigger/primary/missingToothPosition", wheelTeeth - missingTeeth);
    set(values, "trigger/secondary/samples", std::fmod(std::floor(m_revolutions / 2), counterRange));
    set(values, "trigger/secondary/syncs", 1);
    set(values, "trigger/secondary/syncFullCycleTooth", referenceTooth);
    set(values, "trigger/ignitionEvent", std::floor(cycle * cylinders / 2));
    // A spark and an injection for each of the next cylinders wait in the queue.
    const double queued = 4 + std::floor(std::fmod(cycle * cylinders, 1) * 2);
    set(values, "trigger/queueSize", queued);
    set(values, "trigger/queueSizeMax", 6);
}

// The car shifts before the soft limit, which the coolant temperature sets, so the limiter never cuts.
void eEngineModel::limitSpeed(eChannelValues& values)
{
    const double limit = lookUp(m_speedLimit, values);
    set(values, "engine/rpmLimiter/targetBase", limit);
    set(values, "engine/rpmLimiter/targetError", m_car.rpm - limit);
}

void eEngineModel::runMeters(eChannelValues& values)
{
    const double kilometres = m_car.speed * tickSeconds / 1000;
    const double hours = tickSeconds / 3600;
    const double gains[] = {kilometres, kilometres, hours, m_car.manifoldPressure > atmosphere ? hours : 0};
    for (size_t meter = 0; meter < m_meters.size(); ++meter)
        set(values, meterChannels[meter], m_meters[meter] += gains[meter]);
}
