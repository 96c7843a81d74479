// The step to version 81: air conditioning, the vehicle's CAN stream and the speed limiter.
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// Builds three structures under vehicle for version 81: the air conditioning, which comes over
// from outputs, the CAN stream and the speed limiter. Each block creates its structure, moves the
// fields in and, where an old node is left, deletes it last. The guard asks for vehicle only, not
// for outputs/ac. The channel clutchIsActive has no successor of its own, so it is redirected to
// vehicle/ac/state before outputs/ac goes. In the speed limiter a retard cell of 6 becomes a
// correction of -6 and a spark cut cell of 100 becomes 20; both are converted before their moves,
// which end the old paths. The retard is moved twice, first to ignAngleCorrectionBase and then to
// ignAngleCorrection, and that order decides which node goes where.
constexpr eProjectEdit vehicleEdits[] = {
    onlyWith("vehicle"),

    newStructure("vehicle/ac", "eVehicleAc"),
    moveNode("outputs/ac/operatingMode", "vehicle/ac/mode"),
    moveNode("outputs/ac/state", "vehicle/ac/state"),
    moveNode("outputs/ac/clutchOutput", "vehicle/ac/clutchOutput"),
    moveNode("outputs/ac/clutchOutputInvert", "vehicle/ac/clutchInvertOutput"),
    moveNode("outputs/ac/clutchEngageDelay", "vehicle/ac/clutchEngageDelay"),
    moveNode("outputs/ac/minRPM", "vehicle/ac/rpmMin"),
    moveNode("outputs/ac/maxRPM", "vehicle/ac/rpmMax"),
    moveNode("outputs/ac/minPressure", "vehicle/ac/pressureMin"),
    moveNode("outputs/ac/maxPressure", "vehicle/ac/pressureMax"),
    moveNode("outputs/ac/pressureHysteresis", "vehicle/ac/pressureHysteresis"),
    moveNode("outputs/ac/maxTPS", "vehicle/ac/tpsMax"),
    moveNode("outputs/ac/maxCLT", "vehicle/ac/cltMax"),
    moveNode("outputs/ac/recoveryDelay", "vehicle/ac/recoveryDelay"),
    moveNode("outputs/ac/requestedFanSpeed", "vehicle/ac/requestedFanSpeed"),
    redirectChannel("outputs/ac/clutchIsActive", "vehicle/ac/state"),
    deleteNode("outputs/ac"),

    newStructure("vehicle/canStream", "eVehicleCanStream"),
    moveNode("vehicle/specificCanStream", "vehicle/canStream/type"),
    moveNode("vehicle/specificCanChannelId", "vehicle/canStream/canBus"),
    moveNode("vehicle/vwVehicleCanVersion", "vehicle/canStream/vwCanVersion"),
    moveNode("vehicle/vwEngineCode", "vehicle/canStream/vwEngineCode"),
    moveNode("vehicle/vwGearboxCode", "vehicle/canStream/vwGearboxCode"),

    newStructure("vehicle/speedLimiter", "eVehicleSpeedLimiter"),
    moveNode("vehicle/maxSpeedLimit/enable", "vehicle/speedLimiter/enable"),
    moveNode("vehicle/maxSpeedLimit/active", "vehicle/speedLimiter/state"),
    moveNode("vehicle/maxSpeedLimit/minimumErrorToEnable", "vehicle/speedLimiter/targetErrorMin"),
    moveNode("vehicle/maxSpeedLimit/speedLimitError", "vehicle/speedLimiter/targetError"),
    moveNode("vehicle/maxSpeedLimit/speedLimit", "vehicle/speedLimiter/target"),
    moveNode("vehicle/maxSpeedLimit/throttlePos", "vehicle/speedLimiter/dbwTargetLimit"),
    scaleCells("vehicle/maxSpeedLimit/ignitionRetard", negate),
    flipAxes("vehicle/maxSpeedLimit/ignitionRetard"),
    moveQuietly("vehicle/maxSpeedLimit/ignitionRetard", "vehicle/speedLimiter/ignAngleCorrectionBase"),
    moveNode("vehicle/maxSpeedLimit/ignitionRetard", "vehicle/speedLimiter/ignAngleCorrection"),
    moveNode("vehicle/maxSpeedLimit/rampIgnAngle", "vehicle/speedLimiter/ignAngleCorrRateMax"),
    moveNode("vehicle/maxSpeedLimit/sparkCutType", "vehicle/speedLimiter/cylinderCutType"),
    scaleAxes("vehicle/maxSpeedLimit/sparkCut", divideBy5),
    scaleCells("vehicle/maxSpeedLimit/sparkCut", divideBy5),
    moveNode("vehicle/maxSpeedLimit/sparkCut", "vehicle/speedLimiter/cylinderCutBase"),
    moveNode("vehicle/maxSpeedLimit/sparkCutRestoreRate", "vehicle/speedLimiter/cylinderCutRateMax"),
    deleteNode("vehicle/maxSpeedLimit"),
};

}

// The list also empties and deletes outputs/ac, a branch that the edits for the outputs leave
// alone, so the two tables may be applied in either order.
const eEditTable eProjectUpgrader::upgradeVehicle81{vehicleEdits};
