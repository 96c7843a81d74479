/*
 * Keeps the ordered list of edit tables and runs those that lie between the project's version and
 * the target. When the target is the version of the loaded description, the run is enclosed by two
 * passes over the document. The first notes on each value where it stands, and the second uses
 * these notes to drop what the steps left at a path that the description does not read.
 */
#include "Model/Upgrade/ProjectUpgrader.h"

#include "Model/Image/MemoryMap.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Upgrade/EditInterpreter.h"
#include "Model/Upgrade/UnplacedValues.h"

std::span<const eUpgradeStep> eProjectUpgrader::steps()
{
    // The entries refer to the edit tables instead of copying them, so the list can be constexpr
    // although the tables are only declared here.
    static constexpr eUpgradeStep table[] = {
        {66, upgradeTo66},
        {67, upgradeTo67},
        {68, upgradeTo68},
        {69, upgradeTo69},
        {70, upgradeTo70},
        {71, upgradeTo71},
        {73, upgradeTo73},
        {74, upgradeTo74},
        {76, upgradeTo76},
        {77, upgradeTo77},
        {78, upgradeTo78},
        {79, upgradeTo79},
        {81, upgradeTo81Boost},
        {81, upgradeTo81Communication},
        {81, upgradeTo81Dbw},
        {81, upgradeTo81Drivetrain},
        {81, upgradeTo81Ecu},
        {81, upgradeTo81Engine},
        {81, upgradeTo81Cranking},
        {81, upgradeOverrun81},
        {81, upgradeTo81Fuel},
        {81, upgradeTo81Idle},
        {81, upgradeTo81Ignition},
        // Deletes "engine/trigger", so it follows engine, fuel and ignition, which take settings from there.
        {81, upgradeTrigger81},
        {81, upgradeTo81Knock},
        {81, upgradeTo81Logger},
        {81, upgradeTo81Als},
        {81, upgradeTo81LaunchControl},
        {81, upgradePitLimiter81},
        {81, upgradeSwitchDiagnostics81},
        {81, upgradeTo81Nitrous},
        {81, upgradeTractionControl81},
        {81, upgradeTo81TorqueReduction},
        {81, upgradeTo81CylinderCut},
        {81, upgradeSensorDiagnostics81},
        {81, upgradeTo81Outputs},
        {81, upgradeVehicle81},
        {81, upgradeVvtTiming81},
        {82, upgradeTo82},
        {83, upgradeTo83},
        {84, upgradeTo84},
        {85, upgradeTo85},
        {86, upgradeTo86},
        {90, upgradeTo90},
    };
    return table;
}

void eProjectUpgrader::upgrade(eProjectConversion& conversion, wxXmlNode* scopes, int targetVersion)
{
    // Only the loaded description tells where a value is read; the steps towards another version are not checked.
    const bool isUpgrade = conversion.projectVersion() < targetVersion;
    const bool isChecked = isUpgrade && targetVersion == theMemoryMap->configurationVersion;
    // This has to come before the first step, because a moved value no longer shows its old path.
    if (isChecked)
        markOldValues(scopes);
    for (const eUpgradeStep& step : steps())
    {
        // A project of version 79 with target 81 skips the entries up to 79, runs each 81 entry in
        // list order and leaves out 82 and above. The project's version must not change during the
        // loop, or the remaining entries of the same version would be skipped.
        if (conversion.projectVersion() < step.version && step.version <= targetVersion)
            applyEdits(step.edits, conversion, scopes);
    }
    if (isChecked)
        dropUnplacedValues(conversion, scopes);
}
