// The step to version 81: switches and sensors.
#include "Common/Xml.h"
#include "Model/Project/ProjectXml.h"
#include "Model/Upgrade/EditInterpreter.h"
#include "Model/Upgrade/ProjectUpgrader.h"

#include <array>

namespace
{

using namespace edits;

// Rewrites the switches and sensors of a project into their version 81 form, mostly through lists
// of edits applied from top to bottom. In a path, @ stands for a name from the list given to
// forEach and $ for a number from forNumbers. Paths use the id a node has at that moment, so the
// fields of a switch or sensor are edited under its old id before the node itself is renamed. The
// wheel-speed sensors are gathered by a function instead, which the sensor list calls at its end.
// The two tables at the bottom hand the lists to the upgrader.
constexpr eEditNames switches[] = {
    "acCycling",
    "brakeSwitch",
    "clutchSwitch",
    "handbrake",
    "neutral",
    "oilPressure",
    "powerSteering",
    "reverseGear",
    "vtecOilPress",
    "ac",
    "als",
    "ccSet",
    "ccRestore",
    "ccReset",
    "ccPlus",
    "ccMinus",
    "launchControl",
    "nitrous",
    "neutralSelectButton",
    "paddleShiftUp",
    "paddleShiftDown",
    "pitLimiter",
    "reverseSelectButton",
    "sport1",
    "sport2",
    "startEngine",
    "stopEngine",
    "tractionControlOff",
};

// The status fields must be renamed first, because the names in the list are the old ids: once
// brakeSwitch is brakeActive, switches/brakeSwitch/status no longer leads anywhere. Switches
// without a rename below, such as ccSet, keep their id and change only that field. The numbered
// user switches are reached by number, so userSwitch$ covers userSwitch1 to userSwitch8.
constexpr eProjectEdit switchEdits[] = {
    onlyWith("switches"),
    forEach(switches, renameNode("switches/@/status", "diagnostics")),
    forNumbers(8, renameNode("switches/userSwitch$/status", "diagnostics")),
    forNumbers(4, renameNode("switches/userRotarySwitch$/status", "diagnostics")),
    forNumbers(4, renameNode("switches/userLatchingSwitch$/status", "diagnostics")),

    renameNode("switches/brakeSwitch", "brakeActive"),
    renameNode("switches/clutchSwitch", "clutchDisengaged"),
    renameNode("switches/handbrake", "handbrakeActive"),
    renameNode("switches/neutral", "neutralGearEngaged"),
    renameNode("switches/oilPressure", "oilPressureLow"),
    renameNode("switches/powerSteering", "powerSteeringActive"),
    renameNode("switches/reverseGear", "reverseGearEngaged"),
    renameNode("switches/vtecOilPress", "vtecOilPressLow"),
    renameNode("switches/ac", "acActivation"),
    renameNode("switches/als", "alsActivation"),
    renameNode("switches/launchControl", "launchControlActivation"),
    renameNode("switches/nitrous", "nitrousActivation"),
    renameNode("switches/neutralSelectButton", "neutralSelectRequest"),
    renameNode("switches/pitLimiter", "pitLimiterActivation"),
    renameNode("switches/reverseSelectButton", "reverseSelectRequest"),
    renameNode("switches/sport1", "sport1ModeActivation"),
    renameNode("switches/sport2", "sport2ModeActivation"),

    forNumbers(4, renameNode("switches/userRotarySwitch$/minValidVoltage", "validVoltageMin")),
    forNumbers(4, renameNode("switches/userRotarySwitch$/maxValidVoltage", "validVoltageMax")),
};

// An entry is a path below sensors and may contain a slash: gear/gearPos turns sensors/@/status
// into sensors/gear/gearPos/status. Ids here are the old ones, so a sensor that sensorEdits
// renames later still stands under its former name.
constexpr eEditNames plainSensors[] = {
    "acPress",
    "acEvaporatorTemp",
    "ambientTemp",
    "baroPress",
    "brakePress",
    "centerDiffOilPress",
    "centerDiffOilTemp",
    "clutchPos",
    "coolantPress",
    "clt",
    "crankcasePress",
    "flexFuel",
    "fuelLevel",
    "fuelPress",
    "fuelTemp",
    "gear/gearPos",
    "gearLeverLoadCell",
    "gearShiftSystemAirPressure",
    "gearShiftActuatorAirPressure",
    "gearboxTemp",
    "iat",
    "map/sensor",
    "maf",
    "nitrousBottlePress",
    "oilPress",
    "oilTemp",
    "steeringAngle",
    "wheelSpeed/sensor1",
    "wheelSpeed/sensor2",
    "wheelSpeed/sensor3",
    "wheelSpeed/sensor4",
    "wheelSpeed/wheelFL",
    "wheelSpeed/wheelFR",
    "wheelSpeed/wheelRL",
    "wheelSpeed/wheelRR",
    "wheelSpeed/drivenAxle",
    "wheelSpeed/undrivenAxle",
};

// These have one voltage range, and a status for each axis.
constexpr eEditNames motionSensors[] = {"accelerometer", "gyro"};
// The status is found one level deeper than the voltage range: sensors/gyro/yaw/status, but
// sensors/gyro/minValidVoltage.
constexpr eEditNames motionAxes[] = {"accelerometer/longG", "accelerometer/latG", "accelerometer/vertG", "gyro/yaw",
                                     "gyro/roll",           "gyro/pitch"};

// These carry separate main and check voltage limits, so they take twoTrackEdits and must stay out
// of plainSensors, whose edits look for a single minimum and maximum.
constexpr eEditNames twoTrackSensors[] = {"aps", "tps1", "tps2"};

// Shared by the plain sensors, the motion axes and, through twoTrackEdits, the two-track sensors;
// a change here reaches all three.
constexpr eProjectEdit renameStatus = renameNode("sensors/@/status", "diagnostics");

constexpr eProjectEdit voltageRangeEdits[] = {
    renameNode("sensors/@/minValidVoltage", "validVoltageMin"),
    renameNode("sensors/@/maxValidVoltage", "validVoltageMax"),
};

constexpr eProjectEdit twoTrackEdits[] = {
    renameStatus,
    renameNode("sensors/@/mainMinValidVoltage", "mainValidVoltageMin"),
    renameNode("sensors/@/checkMinValidVoltage", "checkValidVoltageMin"),
    renameNode("sensors/@/mainMaxValidVoltage", "mainValidVoltageMax"),
    renameNode("sensors/@/checkMaxValidVoltage", "checkValidVoltageMax"),
};

// These nodes lie under resources, not sensors, yet they are edited as part of the sensor list and
// so come after its onlyWith guard.
constexpr eProjectEdit lambdaControllerEdits[] = {
    renameNode("resources/lambdaControllers$/status", "diagnostics"),
    renameNode("resources/lambdaControllers$/debugKP", "pidProportionalTerm"),
    renameNode("resources/lambdaControllers$/debugKI", "pidIntegralTerm"),
    renameNode("resources/lambdaControllers$/debugKD", "pidDerivativeTerm"),
};

// Applied once for each number. The new item has to come first, since the moves address it by that
// number: the first pass adds item 1 and fills it from turboshaft1, the second adds item 2 and
// fills it from turboshaft2. The old rpm goes to the item itself, written as ^, and not to a
// field.
constexpr eProjectEdit turboshaftItemEdits[] = {
    newItem("sensors/turboshaftSpeed"),
    moveNode("sensors/turboshaft$/rpm", "sensors/turboshaftSpeed$/^"),
    moveNode("sensors/turboshaft$/frequency", "sensors/turboshaftSpeed$/frequency"),
    moveNode("sensors/turboshaft$/input", "sensors/turboshaftSpeed$/input"),
    moveNode("sensors/turboshaft$/divider", "sensors/turboshaftSpeed$/divider"),
    moveNode("sensors/turboshaft$/multiplier", "sensors/turboshaftSpeed$/multiplier"),
};

// The array must exist before items are added to it, and the old node may go only after the moves
// have taken their fields out of it.
constexpr eProjectEdit turboshaftEdits[] = {
    forNumbers(2, onlyWith("sensors/turboshaft$")),
    newArray("sensors/turboshaftSpeed", "eSensorsTurboshaftSpeed"),
    forNumbers(2, turboshaftItemEdits),
    deleteNode("sensors/turboshaft"),
};

constexpr int wheelSpeedSensorCount = 4;

// Up to 80 the wheel-speed sensors are settings of their own, "sensor1" to "sensor4"; from 81 on they are the items of
// the array "sensor". Each becomes the item of its number, and an empty item holds the place of one that is missing.
// The array has no room for a sensor numbered beyond it, whose values are said to be dropped.
void gatherWheelSpeedSensors(eProjectConversion& conversion, wxXmlNode* scopes)
{
    // Nothing is done without a wheelSpeed node, or when it already has the array, so a second run
    // cannot build another one.
    wxXmlNode* wheelSpeed = findProjectNode("sensors/wheelSpeed", scopes);
    if (!wheelSpeed || findXmlChildById(wheelSpeed, "arrayVariable", "sensor"))
        return;
    // Slot n - 1 holds sensor n, and a null slot marks a missing number. The count ends as the
    // highest number found, not as how many were found: sensor1 and sensor3 give 3.
    std::array<wxXmlNode*, wheelSpeedSensorCount> sensors{};
    std::vector<wxXmlNode*> beyond;
    int count = 0;
    for (wxXmlNode* child : xmlChildren(wheelSpeed, "variable"))
    {
        // Formatting the number again and comparing it with the text admits only the plain
        // spelling: sensor3 passes, while sensor03 reads as 3 but formats as "3", not "03", and is
        // skipped.
        const wxString id = getXmlAttr(child, "id");
        unsigned long number = 0;
        if (!id.StartsWith("sensor") || !id.Mid(6).ToULong(&number) || id.Mid(6) != wxString::Format("%lu", number))
            continue;
        // With four slots, sensor7 is set aside to be dropped. sensor0 matches neither branch, nor
        // does a second node with a number already taken; both stay where they are.
        if (number > wheelSpeedSensorCount)
            beyond.push_back(child);
        else if (number >= 1 && !sensors[number - 1])
        {
            sensors[number - 1] = child;
            count = std::max(count, static_cast<int>(number));
        }
    }
    // Dropping happens after the search, and before the early return below, so it also takes place
    // when there is no sensor from 1 to 4.
    for (wxXmlNode* sensor : beyond)
        dropProjectNode(conversion, sensor, "sensors/wheelSpeed/" + getXmlAttr(sensor, "id"));
    if (count == 0)
        return;

    // For sensor1 and sensor3 this makes three items, the second empty, so that sensor3 still
    // becomes the third.
    wxXmlNode* array = addArrayVariable(wheelSpeed, "sensor", "eSpeedSensor");
    for (int index = 0; index < count; ++index)
    {
        wxXmlNode* item = addArrayItem(array);
        wxXmlNode* sensor = sensors[index];
        if (!sensor)
            continue;
        // The attribute is copied only if present; otherwise the item would gain an empty value
        // that the sensor never had.
        if (sensor->HasAttribute("value"))
            item->AddAttribute("value", sensor->GetAttribute("value"));
        for (wxXmlNode* field : xmlChildren(sensor))
            reparentXmlNode(field, item);
        // The fields have to be moved out first, because deleting a node takes its remaining
        // children with it.
        deleteXmlNode(sensor);
    }
}

// The two gear shift pressures are renamed after the lists that know them by their old ids. The
// wheel-speed sensors are gathered last: that function moves fields without renaming them, so
// status and the voltage limits must already have their new names.
constexpr eProjectEdit sensorEdits[] = {
    onlyWith("sensors"),
    forEach(plainSensors, renameStatus),
    forEach(plainSensors, voltageRangeEdits),
    forEach(motionAxes, renameStatus),
    forEach(motionSensors, voltageRangeEdits),
    forEach(twoTrackSensors, twoTrackEdits),
    forNumbers(2, lambdaControllerEdits),
    renameNode("sensors/clutchPos/failsafeValue", "failSafe"),
    forNumbers(2, renameNode("sensors/turboshaft$/status", "diagnostics")),
    include(turboshaftEdits),
    renameNode("sensors/vehicleSpeed/calcMode", "source"),
    renameNode("sensors/gearShiftSystemAirPressure", "gearShiftStorageTankPressure"),
    renameNode("sensors/gearShiftActuatorAirPressure", "gearShiftActuatorPressure"),
    newValue("sensors/aps/throttlesType", "1"),
    call(gatherWheelSpeedSensors),
};

}

const eEditTable eProjectUpgrader::upgradeSwitchDiagnostics81{switchEdits};
const eEditTable eProjectUpgrader::upgradeSensorDiagnostics81{sensorEdits};
