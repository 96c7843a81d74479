// The step to version 81: the unit itself, its buses and its logger.
#include "Model/Upgrade/ProjectUpgrader.h"

namespace
{

using namespace edits;

// Reached through forNumbers(2, ...) in communicationEdits, which replaces $ with the bus number.
// For bus 2, communication/can2.txErrors becomes communication/can2/transmissionErrors. The old
// names join bus and field with a dot, the new ones with a slash, so the structure has to be
// created before the moves can put anything inside it.
constexpr eProjectEdit canBusEdits[] = {
    newStructure("communication/can$", "eCommunicationCan$"),
    moveNode("communication/can$.state", "communication/can$/errors"),
    moveNode("communication/can$.txErrors", "communication/can$/transmissionErrors"),
    moveNode("communication/can$.rxErrors", "communication/can$/receptionErrors"),
};

// The per-bus edits must stay ahead of the moves that end in CAN2 names, because those moves land
// in communication/can2, and that structure exists only once forNumbers has run for number 2.
// speedCAN2, for example, ends as communication/can2/busSpeed. The OBD fields carry no bus number
// in their old names but belong to bus 2 as well. One source, ecu/errorFlags, lies outside the
// guarded scope, so this table also takes a node away from ecu.
constexpr eProjectEdit communicationEdits[] = {
    onlyWith("communication"),
    moveNode("communication/qarnoCanStreamEnable", "communication/dravikStreamEnable"),
    moveNode("ecu/errorFlags", "communication/dravikStreamErrorFlags"),
    moveNode("communication/qarnoCanStreamChannelId", "communication/dravikStreamCanBus"),
    moveNode("communication/qarnoCanStreamBaseID", "communication/dravikStreamBaseID"),
    forNumbers(2, canBusEdits),
    moveNode("communication/terminatorCAN2", "communication/can2/terminationRes"),
    moveNode("communication/speedCAN2", "communication/can2/busSpeed"),
    moveNode("communication/obd2CAN2", "communication/can2/obdEnable"),
    moveNode("communication/obdSensorErrorFlagsDetails1", "communication/can2/obdSensorErrorFlagsDetails1"),
    moveNode("communication/obdSensorErrorFlagsDetails2", "communication/can2/obdSensorErrorFlagsDetails2"),
    moveNode("communication/obdSystemDiagnostic1", "communication/can2/obdSystemDiagnostic1"),
    moveNode("communication/obdLambdaDiagnostics", "communication/can2/obdLambdaDiagnostics"),
    moveNode("communication/speedLIN", "communication/linBusSpeed"),
};

// Most moves stay within ecu, but the knock chip state and the two lambda chip states are fetched
// from knock and resources, while the guard tests just ecu. The numbered deletes expand from 1 up
// to the given count: forNumbers(28, ...) covers ecu/spc1 to ecu/spc28. A name without a number,
// such as ecu/testVariable, is not reached by the ecu/test$ pattern and needs an entry of its own.
constexpr eProjectEdit ecuEdits[] = {
    onlyWith("ecu"),
    moveNode("ecu/batteryVoltageRaw", "ecu/batteryVoltageUnfiltered"),
    moveNode("ecu/ext5VOutA", "ecu/fiveVoltSourceA"),
    moveNode("ecu/ext5VOutB", "ecu/fiveVoltSourceB"),
    moveNode("ecu/odometer", "ecu/metersOdometer"),
    moveNode("ecu/distanceMeter", "ecu/metersDistanceMeter"),
    moveNode("ecu/warmupCount", "ecu/metersEngWarmupCount"),
    moveNode("ecu/engineHours", "ecu/metersEngWorkingHours"),
    moveNode("ecu/hoursAtLoad", "ecu/metersEngHoursAtLoad"),
    moveNode("ecu/metersWriteCount", "ecu/metersMemoryWriteCount"),
    moveNode("ecu/INTADC1", "ecu/internalADC"),
    moveNode("ecu/extGpioStatus", "ecu/boardGpioState"),
    moveNode("knock/chipState", "ecu/knockChipState"),
    moveChannels(4, "ecu/injectorChip$State", "ecu/injChip$State"),
    moveChannels(2, "resources/lambdaControllers$/chipState", "ecu/lambdaChip$State"),
    forNumbers(2, deleteNode("ecu/fill$_u8")),
    forNumbers(10, deleteNode("ecu/filler$")),
    forNumbers(28, deleteNode("ecu/spc$")),
    deleteNode("ecu/testVariable"),
    forNumbers(2, deleteNode("ecu/test$")),
    deleteNode("ecu/two"),
    deleteNode("ecu/testTable1"),
    deleteNode("ecu/controlTrigger"),
};

// renameNode takes a bare new name and leaves the node under logger, whereas moveNode takes a full
// path and can change the parent. flashDrive has to be created before the block of moves that fill
// it. Two old states end up side by side there and must not be swapped: logger/usbState becomes
// flashDrive/state, while logger/state becomes flashDrive/diagState.
constexpr eProjectEdit loggerEdits[] = {
    onlyWith("logger"),
    deleteNode("logger/defaultCondition"),
    renameNode("logger/condition2Channel", "customProfileEnableChan"),
    renameNode("logger/maxLengthMinutes", "singleFileLenMax"),
    renameNode("logger/userError", "userMarker"),
    renameNode("logger/userErrorChannel", "userMarkerChannel"),

    newStructure("logger/flashDrive", "eLoggerFlashDrive"),
    moveNode("logger/usbState", "logger/flashDrive/state"),
    moveNode("logger/usbMaxBufferUsage", "logger/flashDrive/bufferUsageMax"),
    moveNode("logger/memoryPresent", "logger/flashDrive/memoryPresent"),
    moveNode("logger/memoryFull", "logger/flashDrive/memoryFull"),
    moveNode("logger/memoryTooSlow", "logger/flashDrive/memoryTooSlow"),
    moveNode("logger/sectorHi", "logger/flashDrive/sectorHi"),
    moveNode("logger/sectorLo", "logger/flashDrive/sectorLo"),
    moveNode("logger/state", "logger/flashDrive/diagState"),
    moveNode("logger/usedMilis", "logger/flashDrive/usedMilis"),
    moveNode("logger/maxUsedMilis", "logger/flashDrive/usedMilisMax"),
    moveNode("logger/deviceSample", "logger/flashDrive/deviceSample"),
    moveNode("logger/writeSectorCount", "logger/flashDrive/writeSectorCount"),
    moveNode("logger/readSectorCount", "logger/flashDrive/readSectorCount"),
    moveNode("logger/writeSectorTime", "logger/flashDrive/writeSectorTime"),
    moveNode("logger/readSectorTime", "logger/flashDrive/readSectorTime"),
    moveNode("logger/usbBufferDistance", "logger/flashDrive/bufferDistance"),
    moveNode("logger/usbBufferUsage", "logger/flashDrive/bufferUsage"),
    moveNode("logger/overruns", "logger/flashDrive/overruns"),
    moveNode("logger/overruns10", "logger/flashDrive/overruns10"),
    moveNode("logger/clusterSize", "logger/flashDrive/clusterSize"),
    moveNode("logger/sectorsPerFlush", "logger/flashDrive/sectorsPerFlush"),
    moveNode("logger/waitingSendPackets", "logger/flashDrive/waitingSendPackets"),
    moveNode("logger/waitingSendBuffers", "logger/flashDrive/waitingSendBuffers"),
};

}

// The arrays above have internal linkage, so other source files reach them through these members.
// Being constexpr, they are initialized before any dynamic initialization starts and live for the
// whole run. canBusEdits has no member of its own, since it is applied as part of this table.
const eEditTable eProjectUpgrader::upgradeTo81Communication{communicationEdits};
const eEditTable eProjectUpgrader::upgradeTo81Ecu{ecuEdits};
const eEditTable eProjectUpgrader::upgradeTo81Logger{loggerEdits};
