// The step to version 81: the electronic throttles.
#include "Model/Upgrade/ProjectUpgrader.h"

namespace
{

using namespace edits;

// The first three edits depend on their order. References to DC are turned to dc, the plain
// channel is removed, and only then does correctedDC take the id dc. The ids DC and dc differ in
// case alone, so the spelling matters.
constexpr eProjectEdit throttleEdits[] = {
    // The corrected duty cycle takes the place of the plain one.
    redirectChannel("dbw/throttles$/DC", "dbw/throttles$/dc"),
    deleteNode("dbw/throttles$/DC"),
    renameNode("dbw/throttles$/correctedDC", "dc"),
    renameNode("dbw/throttles$/springRef", "springBaseDc"),
    renameNode("dbw/throttles$/frictionChar", "frictionAdderDc"),
    twice(renameNode("dbw/throttles$/deltaError", "posErrorRate")),
    renameNode("dbw/throttles$/filter", "filterStrength"),
    renameNode("dbw/throttles$/error", "posError"),
    renameNode("dbw/throttles$/absError", "posAbsError"),
    renameNode("dbw/throttles$/debugPTerm", "pidProportionalTerm"),
    renameNode("dbw/throttles$/debugITerm", "pidIntegralTerm"),
    renameNode("dbw/throttles$/debugDTerm", "pidDerivativeTerm"),
};

// Both throttle structures must be present. The ids target and acceleratorTranslation are each
// used by an old node and by a new structure, so the old node waits under a Tmp name until the
// structure is there to receive it. The numbered translations moved here got their ids in the
// steps to 69 and 73.
constexpr eProjectEdit dbwEdits[] = {
    forNumbers(2, onlyWith("dbw/throttles$")),

    renameNode("dbw/target", "targetTmp"),
    newStructure("dbw/target", "eDbwTarget"),
    moveNode("dbw/targetTmp", "dbw/target/^"),
    moveNode("dbw/targetSource", "dbw/target/source"),
    moveNode("dbw/targetUnlimited", "dbw/target/unlimited"),
    moveNode("dbw/speedLimit", "dbw/target/rateMax"),

    renameNode("dbw/acceleratorTranslation", "acceleratorTranslationTmp"),
    newStructure("dbw/acceleratorTranslation", "eDbwAcceleratorTranslation"),
    moveNode("dbw/acceleratorTranslationTmp", "dbw/acceleratorTranslation/^"),
    moveNode("dbw/acceleratorTranslation2", "dbw/acceleratorTranslation/base2"),
    moveNode("dbw/acceleratorTranslation1", "dbw/acceleratorTranslation/base1"),
    moveTableAndChannel("dbw/translationBlendMap", "dbw/acceleratorTranslation/blend"),

    forNumbers(2, throttleEdits),
    renameNode("dbw/bmwS65/diagnostic", "diagnostics"),
    deleteNode("dbw/targetSrcComponents"),
};

}

const eEditTable eProjectUpgrader::upgradeTo81Dbw{dbwEdits};
