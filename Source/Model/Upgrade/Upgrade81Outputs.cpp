// The step to version 81: outputs.
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// Brings the outputs of a project to version 81: fields get new ids, loose settings are grouped
// into structures, and duty cycles change scale. One main list holds the edits of single outputs
// and pulls in the lists for the coolant fans, the custom outputs and the stepper motor. Edits run
// in order and find a node by its current id, so a scaling step written with the old id has to
// stand before the rename. The factor belongs to the field, not to duty cycles in general: a fan's
// minDC of 40 becomes 80, while a fuel pump's pwmMinDC of 200 becomes 40.
constexpr eProjectEdit coolantFanEdits[] = {
    renameNode("outputs/coolantFan$/isActive", "state"),
    scaleAxes("outputs/coolantFan$/outDC", divideBy5),
    renameNode("outputs/coolantFan$/outDC", "dc"),
    scaleAxes("outputs/coolantFan$/baseDC", multiplyBy2),
    scaleCells("outputs/coolantFan$/baseDC", multiplyBy2),
    twice(renameNode("outputs/coolantFan$/baseDC", "dcBase")),
    scaleValue("outputs/coolantFan$/minDC", multiplyBy2),
    renameNode("outputs/coolantFan$/minDC", "dcMin"),
    scaleValue("outputs/coolantFan$/maxDC", multiplyBy2),
    renameNode("outputs/coolantFan$/maxDC", "dcMax"),
    renameNode("outputs/coolantFan$/vssLimit", "vssMax"),
    renameNode("outputs/coolantFan$/turnOffWhenEngineNotRuning", "inactiveWhenEngineOff"),
    renameNode("outputs/coolantFan$/turnOffWhenCranking", "inactiveWhenCranking"),
    renameNode("outputs/coolantFan$/turnOnWhenACActive", "activateWhenACActive"),
    renameNode("outputs/coolantFan$/acActiveMinDC", "acActiveDcMin"),
    deleteNode("outputs/coolantFan$/isActiveSlow"),
};

// The letter is joined straight to the id, so customOutput@ becomes customOutputA and so on.
constexpr eEditNames customOutputs[] = {"A", "B", "C", "D", "E"};

// The path outDC is moved two times in a row, first to pwmDcBase and then to pwmDC, so two nodes
// share that id and the order decides which of them goes where. Swapping the lines would swap the
// two destinations.
constexpr eProjectEdit customOutputEdits[] = {
    renameNode("outputs/customOutput@/pin", "output"),
    renameNode("outputs/customOutput@/isActive", "state"),
    renameNode("outputs/customOutput@/freq", "pwmFreq"),
    moveQuietly("outputs/customOutput@/outDC", "outputs/customOutput@/pwmDcBase"),
    moveNode("outputs/customOutput@/outDC", "outputs/customOutput@/pwmDC"),
    renameNode("outputs/customOutput@/inactiveDC", "pwmDcInactive"),
    renameNode("outputs/customOutput@/channel", "activationChannel"),
};

// The outer structure is created before the configuration inside it, and both before any move into
// them. The enable flag, positions and target lie directly under outputs, so they are moved one by
// one and not along with the old configuration. pwmHoldDC is scaled after its move and therefore
// under its new path: 250 becomes 50. The old configuration is deleted last, when the fields to be
// kept have left it.
constexpr eProjectEdit stepperMotorEdits[] = {
    newStructure("outputs/customStepperMotor", "eOutputsCustomStepperMotor"),
    newStructure("outputs/customStepperMotor/configuration", "eStepperMotor"),
    moveNode("outputs/customStepperEnable", "outputs/customStepperMotor/enable"),
    moveNode("outputs/customStepperConfiguration/outputW1", "outputs/customStepperMotor/configuration/outputW1"),
    moveNode("outputs/customStepperConfiguration/outputW2", "outputs/customStepperMotor/configuration/outputW2"),
    moveNode("outputs/customStepperConfiguration/invertW1", "outputs/customStepperMotor/configuration/invertW1"),
    moveNode("outputs/customStepperConfiguration/invertW2", "outputs/customStepperMotor/configuration/invertW2"),
    moveNode("outputs/customStepperConfiguration/stepsCount", "outputs/customStepperMotor/configuration/stepsCount"),
    moveNode("outputs/customStepperConfiguration/stepFreq", "outputs/customStepperMotor/configuration/stepFreq"),
    moveNode("outputs/customStepperConfiguration/pwmFreq", "outputs/customStepperMotor/configuration/pwmHoldFreq"),
    moveNode("outputs/customStepperConfiguration/pwmHoldDC", "outputs/customStepperMotor/configuration/pwmHoldDC"),
    scaleValue("outputs/customStepperMotor/configuration/pwmHoldDC", divideBy5),
    moveNode("outputs/customStepperConfiguration/testing", "outputs/customStepperMotor/configuration/testing"),
    moveNode("outputs/customStepperConfiguration/testingMoveToStep",
             "outputs/customStepperMotor/configuration/testingMoveToStep"),
    moveNode("outputs/customStepperPositionPercent", "outputs/customStepperMotor/positionPercent"),
    moveNode("outputs/customStepperPositionSteps", "outputs/customStepperMotor/positionSteps"),
    twice(moveNode("outputs/customStepperTargetPosition", "outputs/customStepperMotor/positionTarget")),
    deleteNode("outputs/customStepperConfiguration"),
};

// There is no onlyWith guard for the list as a whole. For the fuel pump and the alternator each
// scaling step precedes the rename of the same field; an alternator baseDc of 12 becomes 60 and is
// then called dcBase. The tacho and speedometer settings lie loose under outputs, so their
// structures are made first and the settings moved in. acActiveMinDC of coolantFan1 must be
// doubled before coolantFanEdits runs, since that list renames it to acActiveDcMin and the old
// path would find nothing.
constexpr eProjectEdit outputEdits[] = {
    renameNode("outputs/mainRelay/isActive", "state"),
    renameNode("outputs/mainRelay/enableNoRpm", "enableEngineOff"),
    renameNode("outputs/starterRelay/autostartTime", "autostartTimeout"),
    renameNode("outputs/startLock/active", "state"),

    renameNode("outputs/fuelPump/isActive", "state"),
    renameNode("outputs/fuelPump/afterStartActivity", "primingTime"),
    renameNode("outputs/fuelPump/outDC", "dc"),
    renameNode("outputs/fuelPump/baseDC", "dcBase"),
    scaleValue("outputs/fuelPump/pwmMinDC", divideBy5),
    renameNode("outputs/fuelPump/pwmMinDC", "dcMin"),
    scaleValue("outputs/fuelPump/pwmMaxDC", divideBy5),
    renameNode("outputs/fuelPump/pwmMaxDC", "dcMax"),
    scaleValue("outputs/fuelPump/afterStartDC", divideBy5),
    renameNode("outputs/fuelPump/afterStartDC", "dcPriming"),
    scaleValue("outputs/fuelPump/engineOffDC", divideBy5),
    renameNode("outputs/fuelPump/engineOffDC", "dcEngineOff"),

    newStructure("outputs/tacho", "eOutputsTacho"),
    moveNode("outputs/tachoOutputIdx", "outputs/tacho/output"),
    moveNode("outputs/tachoMultiplier", "outputs/tacho/ratio"),
    newStructure("outputs/speedometer", "eOutputsSpeedometer"),
    moveNode("outputs/speedometerOutputIdx", "outputs/speedometer/output"),
    moveNode("outputs/speedometerMultiplier", "outputs/speedometer/ratio"),

    renameNode("outputs/alternator/outputDc", "dc"),
    scaleValue("outputs/alternator/baseDc", multiplyBy5),
    renameNode("outputs/alternator/baseDc", "dcBase"),
    renameNode("outputs/alternator/pGain", "pidPGain"),
    renameNode("outputs/alternator/iGain", "pidIGain"),
    renameNode("outputs/alternator/dGain", "pidDGain"),
    renameNode("outputs/alternator/outMin", "pidOutMin"),
    renameNode("outputs/alternator/outMax", "pidOutMax"),
    renameNode("outputs/alternator/integralTLimit", "pidIntegralTLimit"),
    renameNode("outputs/alternator/debugPTerm", "pidProportionalTerm"),
    renameNode("outputs/alternator/debugITerm", "pidIntegralTerm"),
    renameNode("outputs/alternator/debugDTerm", "pidDerivativeTerm"),
    renameNode("outputs/shiftLight/active", "state"),
    renameNode("outputs/shiftLight/maxRPM", "blinkingRPM"),

    // Of the first fan only.
    scaleValue("outputs/coolantFan1/acActiveMinDC", multiplyBy2),
    forNumbers(2, coolantFanEdits),
    forEach(customOutputs, customOutputEdits),
    include(stepperMotorEdits),
};

}

// The lists above are local to this source, so this member is the name by which the upgrader
// reaches them. Only outputEdits is given, and a further list takes effect only if it is included
// there.
const eEditTable eProjectUpgrader::upgradeTo81Outputs{outputEdits};
