// The simulated unit's channels agree with each other as a real unit's do: each wired sensor's value is its voltage
// through the calibration table that the client shows, and the injector channels of a rail follow the rail's own
// tables. The reference is the client's picture of the tables, read here bin by bin.
#include "Model/Channels/LogMap.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/DeviceLink.h"
#include "Model/Image/ItemAddress.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Log/LogRequestBlock.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ConnectedTest.h"
#include "Support/TestLog.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
// The sensors whose quantities the engine makes. All but the manifold pressure's are on no input by default.
constexpr const char* sensors[] = {"sensors/map/sensor", "sensors/clt",       "sensors/iat",      "sensors/oilTemp",
                                   "sensors/oilPress",   "sensors/fuelPress", "sensors/baroPress"};
constexpr int32_t sourceInput = 1;
// The samples that the tests look at: the last ones, when the request has long taken effect.
constexpr size_t samplesLooked = 100;

// Between bins a table is read on the straight line between their cells, and beyond its ends as its end cells.
double readTable(const eMapTable& table, double x)
{
    const eMapTableAxis axis = table.xAxis();
    const int last = axis.bins() - 1;
    if (x <= axis.getBinValue(0))
        return table.getCellValue(0, 0);
    for (int bin = 0; bin < last; ++bin)
        if (x < axis.getBinValue(bin + 1))
        {
            const double fraction = (x - axis.getBinValue(bin)) / (axis.getBinValue(bin + 1) - axis.getBinValue(bin));
            return std::lerp(table.getCellValue(bin, 0), table.getCellValue(bin + 1, 0), fraction);
        }
    return table.getCellValue(last, 0);
}

class SimulatedReadings : public eConnectedTest
{
protected:
    // At 50 Hz in both profiles, and nothing else.
    void logChannels(const std::vector<wxString>& names)
    {
        eLogRequestBlock block = workingLogSettings();
        block.resetFrequencies();
        for (const wxString& name : names)
            for (const int profile : {0, 1})
                block.setChannelProfileFrequency(channelNamed(name), profile, eLogFrequency::hz50);
        ASSERT_TRUE(prepareLogRequestsToQARNO(block) && sendLogRequestsToQARNO(block));
    }

    // In the channel's units, the newest last.
    static std::vector<double> samples(const wxString& name)
    {
        const uint16_t id = channelNamed(name);
        std::vector<int32_t> raw = loggedSamples(id);
        EXPECT_GE(raw.size(), samplesLooked) << name;
        raw.erase(raw.begin(), raw.end() - std::min(raw.size(), samplesLooked));
        std::vector<double> values;
        for (const int32_t sample : raw)
            values.push_back(theLogMap->getChannelDef(id).rawToValue(sample));
        return values;
    }

    // One raw step of the channel, and a little for the rounding of the table's own steps.
    static double toleranceOf(const wxString& name)
    {
        const eChannelDef& channel = theLogMap->getChannelDef(channelNamed(name));
        return 1.01 * std::abs(channel.rawToValue(1) - channel.rawToValue(0));
    }

    static void wireSensors()
    {
        for (const wxString sensor : sensors)
        {
            auto* source = dynamic_cast<ePProperty*>(theProjectStructure->findItemByPath(sensor + "/source", true));
            ASSERT_TRUE(source) << sensor;
            source->item->setRawValue(getValuePointer(source->base), sourceInput);
            ePacketBuilder packet;
            prepareSingleField(packet, *source->item, source->base);
            ASSERT_TRUE(deviceLink().sendPacket(packet)) << sensor;
        }
    }

    void expectEachValueIsItsVoltageThroughItsCalibration()
    {
        for (const wxString sensor : sensors)
        {
            const std::vector<double> values = samples(sensor);
            const std::vector<double> voltages = samples(sensor + "/voltage");
            const eMapTable& calibration = tableAt(sensor + "/calibration");
            ASSERT_EQ(values.size(), voltages.size()) << sensor;
            for (size_t i = 0; i < values.size(); ++i)
            {
                EXPECT_NEAR(values[i], readTable(calibration, voltages[i]), toleranceOf(sensor))
                    << sensor << " at " << voltages[i] << " V";
                // A sensor whose voltage sits at an end of its calibration would tell nothing.
                EXPECT_GT(voltages[i], calibration.xAxis().getBinValue(0)) << sensor;
                EXPECT_LT(voltages[i], calibration.xAxis().getBinValue(calibration.xAxis().bins() - 1)) << sensor;
            }
        }
    }

    static std::vector<wxString> sensorChannels()
    {
        std::vector<wxString> names{"sensors/map", "engine/efficiencyLoad"};
        for (const wxString sensor : sensors)
        {
            names.push_back(sensor);
            names.push_back(sensor + "/voltage");
        }
        return names;
    }
};

TEST_F(SimulatedReadings, eachSensorIsItsVoltageThroughItsCalibrationAndTheLoadIsWhatTheManifoldSensorReads)
{
    wireSensors();
    logChannels(sensorChannels());
    receiveFrames(150);

    expectEachValueIsItsVoltageThroughItsCalibration();
    const std::vector<double> sensor = samples("sensors/map/sensor");
    EXPECT_EQ(samples("sensors/map"), sensor);
    EXPECT_EQ(samples("engine/efficiencyLoad"), sensor);
    // The engine's coolant warms towards 80 to 89 °C.
    const std::vector<double> coolant = samples("sensors/clt");
    EXPECT_GT(*std::ranges::min_element(coolant), 70);
    EXPECT_LT(*std::ranges::max_element(coolant), 95);
}

// The sensor stays what it is: an edit of its calibration changes what the unit reads from its voltage, which is still
// that of the engine's coolant at 70 to 95 °C.
TEST_F(SimulatedReadings, anEditedCalibrationChangesTheValueAndNotTheVoltage)
{
    wireSensors();
    logChannels(sensorChannels());
    eMapTable& calibration = tableAt("sensors/clt/calibration");
    for (int bin = 0; bin < calibration.xAxis().bins(); ++bin)
        calibration.setCellValue(bin, 0, calibration.getCellValue(bin, 0) + 10);
    ASSERT_TRUE(theCommManager->writeWholeTable(calibration));
    settleQueuedEdits();
    receiveFrames(150);

    expectEachValueIsItsVoltageThroughItsCalibration();
    const std::vector<double> coolant = samples("sensors/clt");
    EXPECT_GT(*std::ranges::min_element(coolant), 80);
    EXPECT_LT(*std::ranges::max_element(coolant), 105);
}

struct eInjectorChannels
{
    std::vector<double> battery, deadTime, effective, adder, pulse;

    static eInjectorChannels read(auto samples)
    {
        return {samples("ecu/batteryVoltage"), samples("fuel/rail1/injSetup/deadTime"),
                samples("fuel/rail1/injSetup/effectivePulse"), samples("fuel/rail1/injSetup/shortPulseAdder"),
                samples("fuel/rail1/injPulseWidthAvg")};
    }
};

constexpr const char* injectorChannels[] = {"ecu/batteryVoltage", "fuel/rail1/injSetup/deadTime",
                                            "fuel/rail1/injSetup/effectivePulse", "fuel/rail1/injSetup/shortPulseAdder",
                                            "fuel/rail1/injPulseWidthAvg"};

// A pulse is the effective pulse, the dead time at the battery's voltage, and the adder for the effective pulse.
TEST_F(SimulatedReadings, theInjectorChannelsFollowTheRailsTablesAndAddUpToThePulse)
{
    const eMapTable& deadTime = tableAt("fuel/rail1/injSetup/deadTime");
    const eMapTable& adder = tableAt("fuel/rail1/injSetup/shortPulseAdder");
    const double microsecond = 0.001;
    const auto expectAgreement = [&] {
        const eInjectorChannels channels = eInjectorChannels::read([this](const char* name) { return samples(name); });
        ASSERT_EQ(channels.pulse.size(), channels.battery.size());
        for (size_t i = 0; i < channels.pulse.size(); ++i)
        {
            EXPECT_NEAR(channels.deadTime[i], readTable(deadTime, channels.battery[i]), microsecond)
                << channels.battery[i] << " V";
            EXPECT_NEAR(channels.adder[i], readTable(adder, channels.effective[i]), microsecond);
            EXPECT_GT(channels.effective[i], 0.5);
            EXPECT_NEAR(channels.pulse[i], channels.effective[i] + channels.deadTime[i] + channels.adder[i],
                        3 * microsecond);
        }
    };
    logChannels({std::begin(injectorChannels), std::end(injectorChannels)});
    receiveFrames(50);
    expectAgreement();

    // The unit reads the dead time from the table that it holds now, at the voltage that it reads now.
    eMapTable& table = tableAt("fuel/rail1/injSetup/deadTime");
    table.setCellValue(0, 0, 3.5);
    ASSERT_TRUE(theCommManager->writeWholeTable(table));
    settleQueuedEdits();
    // Below the table's first bin.
    const int32_t sevenVolts = theLogMap->getChannelDef(channelNamed("ecu/batteryVoltage")).valueToRaw(7);
    device()->driveChannel(channelNamed("ecu/batteryVoltage"), [=](int64_t) { return sevenVolts; });
    receiveFrames(50);
    expectAgreement();
    EXPECT_EQ(samples("fuel/rail1/injSetup/deadTime").back(), 3.5);
}
} // namespace
