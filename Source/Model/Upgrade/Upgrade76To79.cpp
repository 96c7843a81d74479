// The steps to versions 76 to 79.
#include "Model/Upgrade/NodeValues.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/TableXml.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// The calculation method is added at the top level of boost, where the step to 81 picks it up and
// moves it to boost/pressure/calcMethod.
constexpr eProjectEdit editsTo76[] = {
    setId("vvt/inletTarget", "inletTargetBase"),
    setId("vvt/exhaustTarget", "exhaustTargetBase"),
    newValue("boost/pressCalcMethod", "1", "eBoostPressureCalcMethod"),
};

void convertMinTps(int& position)
{
    constexpr int fullThrottle = 200;
    // The position goes from a scale of 1000 to one of 200: 1000 gives 200 and 503 gives 100 after
    // truncation. Larger values are held at 200.
    position = limitUnsigned(position / 5, fullThrottle);
}

// The gear cut path exists only since the step to 73 moved cutActiveUpMinTPS there.
constexpr eProjectEdit editsTo77[] = {
    setId("vvt/rpmLockout", "minRpm"),
    setId("vvt/cltLockout", "minClt"),
    rewriteValue("drivetrain/gearCut/activeUpMinTPS", convertMinTps),
};

// On these throttles the sensor that was the main one only checks a new main input, and its calibration becomes the
// table of the voltages to expect.
void upgradeTo78ThrottleSensor(wxXmlNode* throttle, wxXmlNode* sensor, const wxString& mainValueChannel)
{
    constexpr const char* outputCode = "101";
    constexpr const char* outputCodeInConflict = "229";
    constexpr const char* newMainInput = "103";
    constexpr const char* sensorSettings[] = {"Input", "VoltageRef", "MinValidVoltage", "MaxValidVoltage"};

    const wxString output = readVariableValue(throttle, "output");
    if (!sensor || (output != outputCode && output != outputCodeInConflict))
        return;
    // This is written ahead of the checks below, so output 229 becomes 101 even when the sensor
    // lacks the values for the rest of the conversion.
    writeVariableValue(throttle, "output", outputCode);

    // All values needed later are checked before the first node is deleted, so a sensor is
    // converted completely or not at all.
    if (!findVariable(sensor, "main0PercVoltage") || !findVariable(sensor, "main100PercVoltage"))
        return;
    for (const wxString setting : sensorSettings)
    {
        if (!findVariable(sensor, "main" + setting))
            return;
    }

    deleteXmlNode(findProjectNode("checkExpectedVoltage", sensor));
    for (const wxString setting : sensorSettings)
    {
        // The old check setting has to go first, or the renamed main setting would meet one with
        // the same id.
        deleteXmlNode(findProjectNode("check" + setting, sensor));
        setProjectNodeId("main" + setting, sensor, eChannelNodes::skipped, "check" + setting);
    }
    // The loop has renamed mainInput away, so the new one is made as a copy of checkInput and then
    // given its own input code. The former main input stays in checkInput.
    copyProjectNode(sensor, "checkInput", "mainInput", eChannelNodes::skipped);
    writeVariableValue(sensor, "mainInput", newMainInput);

    constexpr int wideOpen = 1000;
    // The table has two points: a position of 0 expects the old 0 percent voltage and 1000 the old
    // 100 percent voltage. With a calibration of 500 and 4500 it runs from 500 to 4500.
    addTable1D(
        sensor, "checkExpectedVoltage", "u12", mainValueChannel, false,
        {{0, readVariableInt(sensor, "main0PercVoltage")}, {wideOpen, readVariableInt(sensor, "main100PercVoltage")}});
}

void upgradeThrottleSensors(wxXmlNode* scopes)
{
    for (const wxString number : {"1", "2"})
    {
        const wxString sensor = "sensors/tps" + number;
        upgradeTo78ThrottleSensor(findProjectNode("dbw/throttles" + number, scopes), findProjectNode(sensor, scopes),
                                  sensor + "/mainValue");
    }
}

constexpr eProjectEdit editsTo78[] = {
    editNode("", upgradeThrottleSensors),
};

constexpr int atmosphere = 1000;

void makeBoostLimitAbsolute(int& limit)
{
    constexpr int highestLimit = 7000;
    // The limit gains one atmosphere and is held at 7000: 1500 gives 2500, while 6500 gives 7000.
    // The addition is done in 64 bits so that it cannot overflow.
    limit = limitUnsigned(int64_t{limit} + atmosphere, highestLimit);
}

// The limit is converted under its old id and renamed afterwards.
constexpr eProjectEdit editsTo79[] = {
    rewriteValue("boost/protectLimitAbsolute", makeBoostLimitAbsolute, atmosphere),
    setId("boost/protectLimitAbsolute", "protectMAPLimit"),
    setId("switches/paddleGearUp", "paddleShiftUp"),
    setId("switches/paddleGearDown", "paddleShiftDown"),
};

}

const eEditTable eProjectUpgrader::upgradeTo76{editsTo76};
const eEditTable eProjectUpgrader::upgradeTo77{editsTo77};
const eEditTable eProjectUpgrader::upgradeTo78{editsTo78};
const eEditTable eProjectUpgrader::upgradeTo79{editsTo79};
