// The step to version 81: boost control.
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// The id boost/target can become a structure because the step to 73 renamed the channel of that
// name to targetFinal. The structure is created first, since all the moves lead into it. Most
// values lose the prefix that the structure now expresses: targetLimitEgt becomes target/limitEgt.
constexpr eProjectEdit targetEdits[] = {
    newStructure("boost/target", "eBoostTarget"),
    moveNode("boost/targetFinal", "boost/target/^"),
    moveNode("boost/targetSource", "boost/target/source"),
    moveNode("boost/targetBase", "boost/target/base"),
    moveNode("boost/targetBase1", "boost/target/base1"),
    moveNode("boost/targetBase2", "boost/target/base2"),
    moveTableAndChannel("boost/targetBlend", "boost/target/blend"),
    moveNode("boost/targetCorrValue", "boost/target/corrValue"),
    moveNode("boost/targetCorrSource", "boost/target/corrSource"),
    moveNode("boost/targetCorrClt", "boost/target/corrClt"),
    moveNode("boost/targetCorrFlexFuel", "boost/target/corrFlexFuel"),
    moveNode("boost/targetCorrGear", "boost/target/corrGear"),
    moveNode("boost/targetCorrVss", "boost/target/corrVss"),
    moveNode("boost/targetCorrUser", "boost/target/corrUser"),
    moveNode("boost/targetLimitSource", "boost/target/limitSource"),
    moveNode("boost/targetLimitClt", "boost/target/limitClt"),
    moveNode("boost/targetLimitOilPress", "boost/target/limitOilPress"),
    moveNode("boost/targetLimitOilTemp", "boost/target/limitOilTemp"),
    moveNode("boost/targetLimitEgt", "boost/target/limitEgt"),
    moveNode("boost/targetLimitUser", "boost/target/limitUser"),
};

// The old channel and the new structure share the id pressure, so the channel steps aside as
// pressureTmp until the structure exists, and then moves into it. The response delay is fetched
// from boost/pid here, which has to happen before actuatorEdits deletes that node.
constexpr eProjectEdit pressureEdits[] = {
    renameNode("boost/pressure", "pressureTmp"),
    newStructure("boost/pressure", "eBoostPressure"),
    moveNode("boost/pressureTmp", "boost/pressure/^"),
    moveNode("boost/filterFreq", "boost/pressure/filterFreq"),
    moveNode("boost/pid/responseDelay", "boost/pressure/responseDelay"),
    moveNode("boost/pressurePredicted", "boost/pressure/predicted"),
    moveNode("boost/pressCalcMethod", "boost/pressure/calcMethod"),
};

// Both duty cycle limits are doubled while they still stand at their old paths, so a minimum of 50
// arrives as 100. The old structure is deleted last, because whatever has not been moved by then
// goes with it. This list expects boost/actuator to exist and is therefore included from
// actuatorEdits.
constexpr eProjectEdit solenoidEdits[] = {
    newStructure("boost/actuator/solenoid", "eBoostActuatorSolenoid"),
    moveNode("boost/solenoidConfig/solenoidOutput", "boost/actuator/solenoid/output"),
    moveNode("boost/solenoidConfig/solenoidInvert", "boost/actuator/solenoid/invertOutput"),
    moveNode("boost/solenoidConfig/solenoidFreq", "boost/actuator/solenoid/freq"),
    scaleValue("boost/solenoidConfig/solenoidMinDC", multiplyBy2),
    moveNode("boost/solenoidConfig/solenoidMinDC", "boost/actuator/solenoid/dcMin"),
    scaleValue("boost/solenoidConfig/solenoidMaxDC", multiplyBy2),
    moveNode("boost/solenoidConfig/solenoidMaxDC", "boost/actuator/solenoid/dcMax"),
    deleteNode("boost/solenoidConfig"),
};

// Parents come before children: first actuator, then control inside it, and the solenoid structure
// with the included list. Deleting boost/pid has to stay at the end, after the gains, limits and
// terms have been taken out of it; a new move from boost/pid belongs above that line.
constexpr eProjectEdit actuatorEdits[] = {
    newStructure("boost/actuator", "eBoostActuator"),
    newStructure("boost/actuator/control", "eBoostActuatorControl"),
    moveNode("boost/actuatorType", "boost/actuator/type"),
    moveNode("boost/minMAP", "boost/actuator/minMAP"),
    moveNode("boost/minEngineRPM", "boost/actuator/minEngineRPM"),
    moveNode("boost/marginBelow", "boost/actuator/marginBelow"),
    moveNode("boost/marginAbove", "boost/actuator/marginAbove"),
    moveNode("boost/marginHysteresis", "boost/actuator/marginHysteresis"),
    // The channel lands beside the structure of the same id, not in it.
    moveNode("boost/actuatorDcFinal", "boost/actuator/control"),
    moveTableAndChannel("boost/actuatorDcFF", "boost/actuator/control/base"),
    moveNode("boost/pid/enable", "boost/actuator/control/pidEnable"),
    moveNode("boost/pid/output", "boost/actuator/control/pidOutput"),
    moveNode("boost/pid/pGain", "boost/actuator/control/pidPGain"),
    moveNode("boost/pid/iGain", "boost/actuator/control/pidIGain"),
    moveNode("boost/pid/dGain", "boost/actuator/control/pidDGain"),
    moveNode("boost/pid/outMin", "boost/actuator/control/pidOutMin"),
    moveNode("boost/pid/outMax", "boost/actuator/control/pidOutMax"),
    moveNode("boost/pid/integralTLimitMin", "boost/actuator/control/pidIntegralLimitMin"),
    moveNode("boost/pid/integralTLimitMax", "boost/actuator/control/pidIntegralLimitMax"),
    moveNode("boost/pid/integralTMaxRate", "boost/actuator/control/pidIntegralRateMax"),
    moveNode("boost/pid/debugPTerm", "boost/actuator/control/pidProportionalTerm"),
    moveNode("boost/pid/debugITerm", "boost/actuator/control/pidIntegralTerm"),
    moveNode("boost/pid/debugDTerm", "boost/actuator/control/pidDerivativeTerm"),
    moveNode("boost/pid/resetMargin", "boost/actuator/control/pidResetMargin"),
    include(solenoidEdits),
    deleteNode("boost/pid"),
};

// Without a boost node nothing is created. The pressure edits run before the actuator edits
// because both take values from boost/pid and the latter delete it.
constexpr eProjectEdit boostEdits[] = {
    onlyWith("boost"),
    include(targetEdits),
    include(pressureEdits),
    include(actuatorEdits),
};

}

// This table covers boost only; the throttles and the drivetrain have tables of their own for the
// same version.
const eEditTable eProjectUpgrader::upgradeTo81Boost{boostEdits};
