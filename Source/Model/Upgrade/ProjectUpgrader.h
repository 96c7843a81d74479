// Rewrites the document of an older project, version by version, into the layout of the loaded firmware.
#pragma once

#include "Model/Upgrade/ProjectEdit.h"

struct eUpgradeStep
{
    int version; // What the project's version is afterwards. A large step takes several entries.
    const eEditTable& edits;
};

struct eProjectUpgrader
{
    // In the order in which they run.
    static std::span<const eUpgradeStep> steps();
    // Runs the steps above the project's version, up to `targetVersion`.
    static void upgrade(eProjectConversion& conversion, wxXmlNode* scopes, int targetVersion);

    static const eEditTable upgradeTo66, upgradeTo67, upgradeTo68, upgradeTo69, upgradeTo70, upgradeTo71;
    static const eEditTable upgradeTo73, upgradeTo74, upgradeTo76, upgradeTo77, upgradeTo78, upgradeTo79;

    static const eEditTable upgradeTo81Boost, upgradeTo81Communication, upgradeTo81Dbw, upgradeTo81Drivetrain;
    static const eEditTable upgradeTo81Ecu, upgradeTo81Engine, upgradeTo81Cranking, upgradeOverrun81;
    static const eEditTable upgradeTo81Fuel, upgradeTo81Idle, upgradeTo81Ignition, upgradeTrigger81, upgradeTo81Knock;
    static const eEditTable upgradeTo81Logger, upgradeTo81Als, upgradeTo81LaunchControl, upgradePitLimiter81;
    static const eEditTable upgradeSwitchDiagnostics81, upgradeTo81Nitrous, upgradeTractionControl81;
    static const eEditTable upgradeTo81TorqueReduction, upgradeTo81CylinderCut, upgradeSensorDiagnostics81;
    static const eEditTable upgradeTo81Outputs, upgradeVehicle81, upgradeVvtTiming81;

    static const eEditTable upgradeTo82, upgradeTo83, upgradeTo84, upgradeTo85, upgradeTo86, upgradeTo90;
};
