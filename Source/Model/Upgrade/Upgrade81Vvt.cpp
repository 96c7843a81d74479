// The step to version 81: variable valve timing.
#include "Model/Upgrade/ProjectUpgrader.h"

#include <wx/xml/xml.h>

namespace
{

using namespace edits;

// Moves the valve timing settings of a project into the version 81 structure vvt/timing, where
// each side has a target and an array of two camshafts. The edit lists nest: the main list runs
// one list for each side, and that runs another for each camshaft. The tooth offsets are copied by
// functions, which need the position structures the lists have created and the old camshaft nodes
// that the last edit deletes, so they run between the two.
void copyToothOffsets(wxXmlNode* vvt, const wxString& oldCamshaft, const wxString& newCamshaft)
{
    constexpr int offsetCount = 10;
    wxXmlNode* position = findProjectNode(newCamshaft + "/position", vvt);
    for (int index = 0; index < offsetCount; ++index)
    {
        // Numbering shifts from one-based to zero-based: offsets1 becomes initialToothAngles0 and
        // offsets10 becomes initialToothAngles9. A missing offset is skipped and the others keep
        // their place.
        if (const wxXmlNode* offset = findProjectNode(wxString::Format("%s/offsets%d", oldCamshaft, index + 1), vvt))
            addValueVariable(position, wxString::Format("initialToothAngles%d", index), offset->GetAttribute("value"));
    }
}

void copyAllToothOffsets(wxXmlNode* vvt)
{
    // The numbers must match the two camshafts that sideEdits creates for each side.
    for (const wxString number : {"1", "2"})
    {
        copyToothOffsets(vvt, "inlet" + number, "timing/intakeCam" + number);
        copyToothOffsets(vvt, "exhaust" + number, "timing/exhaustCam" + number);
    }
}

// Each pair gives the old name for @ and the new one for %. With number 1, vvt/@$/dc is
// vvt/inlet1/dc and vvt/timing/%Cam$/solenoid is vvt/timing/intakeCam1/solenoid.
constexpr eEditNames sides[] = {{"inlet", "intake"}, {"exhaust", "exhaust"}};

// The item is added first, since everything after it addresses that item by number.
constexpr eProjectEdit camshaftEdits[] = {
    newItem("vvt/timing/%Cam"),

    newStructure("vvt/timing/%Cam$/position", "eVvtTimingCamPosition"),
    moveNode("vvt/@$/position", "vvt/timing/%Cam$/position/^"),
    moveNode("vvt/@$/sensorInput", "vvt/timing/%Cam$/position/sensorInput"),
    moveNode("vvt/@$/sensorEdge", "vvt/timing/%Cam$/position/signalEdge"),
    moveNode("vvt/@$/smooth", "vvt/timing/%Cam$/position/filter"),
    moveNode("vvt/@$/primaryTriggerStartTooth", "vvt/timing/%Cam$/position/primaryTriggerStartTooth"),

    newValue("vvt/timing/%Cam$/actuatorType", "0"),

    newStructure("vvt/timing/%Cam$/solenoid", "eVvtTimingSolenoid"),
    moveNode("vvt/@$/dc", "vvt/timing/%Cam$/solenoid/dutyCycle"),
    moveNode("vvt/@$/solenoidOutput", "vvt/timing/%Cam$/solenoid/output"),
    moveNode("vvt/@$/solenoidFreq", "vvt/timing/%Cam$/solenoid/frequency"),
    moveNode("vvt/@$/solenoidMinDC", "vvt/timing/%Cam$/solenoid/dutyCycleMin"),
    moveNode("vvt/@$/solenoidMaxDC", "vvt/timing/%Cam$/solenoid/dutyCycleMax"),
    moveNode("vvt/@$/increasingDCDirection", "vvt/timing/%Cam$/solenoid/ctrlDirection"),
    moveNode("vvt/@$/deadband", "vvt/timing/%Cam$/solenoid/ctrlDeadband"),
    moveNode("vvt/@$/feedForward", "vvt/timing/%Cam$/solenoid/steadyStateDC"),
    moveNode("vvt/@$/debugPTerm", "vvt/timing/%Cam$/solenoid/pidProportionalTerm"),
    moveNode("vvt/@$/debugITerm", "vvt/timing/%Cam$/solenoid/pidIntegralTerm"),
    moveNode("vvt/@$/debugDTerm", "vvt/timing/%Cam$/solenoid/pidDerivativeTerm"),
    moveNode("vvt/@$/gainP", "vvt/timing/%Cam$/solenoid/pidProportionalGain"),
    moveNode("vvt/@$/gainI", "vvt/timing/%Cam$/solenoid/pidIntegralGain"),
    moveNode("vvt/@$/gainD", "vvt/timing/%Cam$/solenoid/pidDerivativeGain"),
    moveNode("vvt/@$/limitI", "vvt/timing/%Cam$/solenoid/pidIntegralLimit"),
};

// The count of "2" and the two passes of camshaftEdits belong together; change one and the other
// must follow. The array has to precede those passes, which add its items.
constexpr eProjectEdit sideEdits[] = {
    newValue("vvt/timing/%CamsCount", "2"),
    newStructure("vvt/timing/%PosTarget", "eVvtTimingCamPosTarget"),
    moveNode("vvt/@TargetFinal", "vvt/timing/%PosTarget/^"),
    moveNode("vvt/@TargetSource", "vvt/timing/%PosTarget/source"),
    moveTableAndChannel("vvt/@TargetBase", "vvt/timing/%PosTarget/base"),
    newArray("vvt/timing/%Cam", "eVvtTimingCamshaft"),
    forNumbers(2, camshaftEdits),
};

// The order at the end matters: deleting the old sides before the copy would lose the tooth
// offsets.
constexpr eProjectEdit vvtEdits[] = {
    onlyWith("vvt"),
    newStructure("vvt/timing", "eVvtTiming"),
    moveNode("vvt/minRpm", "vvt/timing/engRpmMin"),
    moveNode("vvt/rpmHysteresis", "vvt/timing/engRpmHysteresis"),
    moveNode("vvt/minClt", "vvt/timing/engCoolantTempMin"),
    moveNode("vvt/cltHysteresis", "vvt/timing/engCoolantTempHysteresis"),
    moveNode("vvt/minOilt", "vvt/timing/engOilTempMin"),
    moveNode("vvt/oiltHysteresis", "vvt/timing/engOilTempHysteresis"),
    moveNode("vvt/runtimeLockout", "vvt/timing/engRuntimeMin"),
    forEach(sides, sideEdits),
    editNode("vvt", copyAllToothOffsets),
    forEach(sides, deleteNode("vvt/@")),
};

}

const eEditTable eProjectUpgrader::upgradeVvtTiming81{vvtEdits};
