// The steps to versions 66 to 70.
#include "Common/Xml.h"
#include "Model/Upgrade/NodeValues.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/ValueConverters.h"

#include <algorithm>

namespace
{

using namespace edits;

// Each entry gives the full path of a variable and its new last part only, so
// qarnoCanStreamEnableCAN1 stays under communication.
constexpr eProjectEdit editsTo66[] = {
    setVariableId("communication/qarnoCanStreamEnableCAN1", "qarnoCanStreamEnable"),
    setVariableId("vehicle/specificCAN", "specificCanStream"),
};

void makeCoolantFanArray(wxXmlNode* outputs)
{
    wxXmlNode* fan = findVariable(outputs, "coolantFan1");
    if (!fan)
        return;
    // The element is renamed as well as moved because array members are looked up by the name
    // "item", as giveFansTheAcMinimumSpeed does later. Without a coolantFan1 no array is added.
    fan->SetName("item");
    reparentXmlNode(fan, addArrayVariable(outputs, "coolantFan", "eCoolantFan"));
}

constexpr eProjectEdit editsTo67[] = {
    editNode("outputs", makeCoolantFanArray),
};

// The second fan's table was bound to the first fan's error.
void bindSecondFanToItsOwnError(wxXmlNode* table)
{
    for (wxXmlNode* axis = table->GetChildren(); axis; axis = axis->GetNext())
    {
        // An axis bound to any other channel keeps its binding.
        if (axis->GetAttribute("channel") == "outputs/coolantFan1/targetError")
            setXmlAttr(axis, "channel", "outputs/coolantFan2/targetError");
    }
}

// The guard comes first: 1000 becomes 100, while a fail-safe value that differs from 1000 is left
// alone.
constexpr eProjectEdit baroFailSafeEdits[] = {
    onlyIfValue("sensors/baroPress/failSafe", "1000"),
    setValue("sensors/baroPress/failSafe", "100"),
};

// The second fan's axis is corrected while its table is still called errorDC. After the rename to
// baseDC that path would no longer find it.
constexpr eProjectEdit editsTo68[] = {
    setTableId("outputs/fuelPump/outDC", "baseDC"),
    editNode("outputs/coolantFan2/errorDC", bindSecondFanToItsOwnError),
    forNumbers(2, setTableId("outputs/coolantFan$/errorDC", "baseDC")),
    include(baroFailSafeEdits),
};

void halveRoundingUp(int& value)
{
    // Subtracting the truncated half rounds up without adding 1 first, which could overflow: 5
    // gives 5 - 2 = 3, 4 gives 2 and 1 stays 1. Negative values become 0.
    value = value < 0 ? 0 : value - value / 2;
}

void fixSwitchActiveHighLow(wxXmlNode* members)
{
    if (readVariableValue(members, "source") == switchSourceCustomChannel)
        writeVariableValue(members, "activeHighLow", "1");
}

void makeCustomSwitchesActiveHigh(wxXmlNode* switches)
{
    for (wxXmlNode* child = switches->GetChildren(); child; child = child->GetNext())
    {
        // The type is matched by prefix, so arrays of switches pass this test too and their items
        // are handled one by one below.
        if (!child->GetAttribute("type").StartsWith("eSwitch"))
            continue;
        if (child->GetName() == "variable")
            fixSwitchActiveHighLow(child);
        else if (child->GetName() == "arrayVariable")
            std::ranges::for_each(xmlChildren(child, "item"), fixSwitchActiveHighLow);
    }
}

void feedSwitchFromChannel(wxXmlNode* scopes, const wxString& switchPath, const wxString& channel, bool isInverted)
{
    wxXmlNode* members = findProjectNode(switchPath, scopes);
    // A switch that already has a source keeps it, and a channel equal to the switch's own path is
    // refused, since the switch would then feed itself.
    if (!channel.empty() && channel != switchPath && readVariableValue(members, "source") == switchSourceNone)
        setSwitchToCustomChannel(members, channel, !isInverted);
}

// The channels that drove the air conditioning become the sources of its switches.
void moveAcChannelsToSwitches(wxXmlNode* scopes)
{
    const wxXmlNode* ac = findProjectNode("outputs/ac", scopes);
    feedSwitchFromChannel(scopes, "switches/ac", readVariableValue(ac, "activationChannel"), false);
    // An inverted cycling channel makes its switch active low, so the inversion survives the move.
    feedSwitchFromChannel(scopes, "switches/acCycling", readVariableValue(ac, "cyclingSwChannel"),
                          readVariableValue(ac, "cyclingSwInvert") == "1");
}

void giveFansTheAcMinimumSpeed(wxXmlNode* outputs)
{
    const wxString minFanSpeed = readVariableValue(findVariable(outputs, "ac"), "minFanSpeed");
    const wxXmlNode* fans = findProjectNode("coolantFan", outputs);
    // Without an old minimum speed, or without the fan array that the step to 67 builds, the fans
    // stay as they are.
    if (minFanSpeed.empty() || !fans || fans->GetAttribute("type") != "eCoolantFan")
        return;
    for (wxXmlNode* fan : xmlChildren(fans, "item"))
    {
        // The spelling of this id matters: the step to 71 looks for exactly this name when it
        // renames the value to acActiveMinDC.
        addTypedValueVariable(fan, "minFanSpeedWenACActive", "u8", minFanSpeed);
        // Only a fan in mode 1 with a minimum other than 0 is also told to run with the air
        // conditioning. The others just receive the number.
        if (readVariableValue(fan, "mode") == "1" && minFanSpeed != "0")
            writeVariableValue(fan, "turnOnWhenACActive", "1");
    }
}

constexpr eEditNames boostCorrections[] = {"cltCorr", "flexFuelCorr", "gearCorr", "vssCorr", "userCorr"};

// The two flags are added only where a channel was entered, so a project without one gets neither.
constexpr eProjectEdit launchControlChannelEdits[] = {
    onlyUnlessValue("sport/launchControl/activationCustomChannel", ""),
    newValue("sport/launchControl/useCustomChannel", "1", "bool"),
    newValue("sport/launchControl/useLCSwitch", "0", "bool"),
};

constexpr eProjectEdit pitLimiterChannelEdits[] = {
    onlyUnlessValue("sport/pitLimiter/activationChannel", ""),
    newValue("sport/pitLimiter/useCustomChannel", "1", "bool"),
    newValue("sport/pitLimiter/usePitLimiterSwitch", "0", "bool"),
};

// Order matters for the switches. Existing custom switches are made active high before
// moveAcChannelsToSwitches creates new ones; the other way round, an inverted cycling switch would
// be set back to active high.
constexpr eProjectEdit editsTo69[] = {
    setTableId("dbw/pedalTranslation", "pedalTranslation1"),
    editNode("switches", makeCustomSwitchesActiveHigh),
    rewriteValue("boost/pid/responseDelay", halveRoundingUp),
    rewriteValue("boost/protectTimeDelay", halveRoundingUp),
    rewriteValue("boost/protectFuelCutDuration", halveRoundingUp),
    forEach(boostCorrections, scaleCells("boost/@", subtract100)),
    include(launchControlChannelEdits),
    setVariableId("sport/pitLimiter/minimumErrorToEnable", "minimumErrorToActivate"),
    include(pitLimiterChannelEdits),
    setTableId("ignition/angle", "angleBase"),
    editNode("", moveAcChannelsToSwitches),
    editNode("outputs", giveFansTheAcMinimumSpeed),
};

// Two guards are needed because both an empty output and output 0 rule out the new mode.
constexpr eProjectEdit acModeEdits[] = {
    onlyUnlessValue("outputs/ac/clutchOutput", ""),
    onlyUnlessValue("outputs/ac/clutchOutput", "0"),
    newValue("outputs/ac/operatingMode", "1", "eAcMode"),
};

// The first name of a pair replaces @ and the second replaces %, so cutActiveUpCustomChannel
// decides whether cutUseCustomChannel is set.
constexpr eEditNames gearChangeChannels[] = {
    {"blipActiveDownCustomChannel", "blipUseCustomChannel"},
    {"cutActiveUpCustomChannel", "cutUseCustomChannel"},
};

constexpr eProjectEdit gearChangeChannelEdits[] = {
    onlyUnlessValue("drivetrain/gearbox/@", "one"),
    newValue("drivetrain/gearbox/%", "1", "bool"),
};

// A multiplier of 2 becomes 120, but only if the output index is not 0.
constexpr eProjectEdit tachoEdits[] = {
    onlyUnlessValue("outputs/tachoOutputIdx", "0"),
    scaleValue("outputs/tachoMultiplier", multiplyBy60),
};

// Several paths here are results of earlier steps: baseDC of the fuel pump comes from the step to
// 68 and angleBase from the step to 69. The steps therefore have to run in ascending order.
constexpr eProjectEdit editsTo70[] = {
    retargetXAxis("outputs/fuelPump/baseDC", "fuel/flow", "fuel/volumetricFlow"),
    include(acModeEdits),
    setVariableId("fuel/flowCorrectedTrim", "volFlowIndicatedTrim"),
    setTableId("fuel/lambdaTarget", "lambdaTargetBase1"),
    setTableId("boost/blendMap", "targetBlend"),
    setTableId("ignition/angleBase", "angleBase1"),
    setVariableId("sport/nitrous/output", "jetOutput"),
    forEach(gearChangeChannels, gearChangeChannelEdits),
    include(tachoEdits),
};

}

// The lists above are constexpr and so initialized before any dynamic initialization, which means
// these tables can be built from them whatever the order of the translation units.
const eEditTable eProjectUpgrader::upgradeTo66{editsTo66};
const eEditTable eProjectUpgrader::upgradeTo67{editsTo67};
const eEditTable eProjectUpgrader::upgradeTo68{editsTo68};
const eEditTable eProjectUpgrader::upgradeTo69{editsTo69};
const eEditTable eProjectUpgrader::upgradeTo70{editsTo70};
