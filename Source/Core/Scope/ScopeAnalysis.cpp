/*
 * Turns a scope capture into camshaft settings. The capture has to be in the link's scope store,
 * for instance through downloadScope, before analyseCamshafts looks there for one synchronised
 * engine cycle. A selected camshaft's edges in that cycle become a tooth count and tooth angles in
 * the memory image, and a longer capture also yields a start tooth. One eOutcome gathers the
 * messages and what was written, so that the timing variable is sent once, at the end.
 */
#include "Core/Scope/ScopeAnalysis.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Core/Communication.h"
#include "Core/Scope/ScopeDownload.h"
#include "Model/Description/StructDef.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"

struct eScopeAnalysis::eCamshaft
{
    const char* id;
    const char* displayName;
    eScopeSignal signal;
};

// Shared by the camshafts of one analyseCamshafts call. The texts belong to the caller, so
// messages added before an early return still reach it.
struct eScopeAnalysis::eOutcome
{
    std::vector<wxString>& problems;
    wxString& summary;
    bool written = false;
    uint32_t initMask = 0; // Of the fields that were written.

    // Counts as written even when the value was there already, so a camshaft that gets as far as
    // its tooth count causes a send.
    void write(const eMapItem& field, const ePosition& position, int32_t raw)
    {
        field.setRawValue(getValuePointer(position.location), raw);
        written = true;
        initMask |= field.initMask;
    }

    void report(const eStartTooth& start);
};

namespace
{
constexpr int fewestAngleSlots = 3;

// A capture with no more edges than this is too short to have seen the camshaft move.
constexpr size_t shortCaptureEdges = 200;

const eMapVariable* timingVariable()
{
    return theMemoryMap->findVar("vvt", "timing");
}

// Passes a null holder on as null, so that lookups can be chained and checked once at the end.
const eMapItem* fieldOf(const eMapItem* holder, const wxString& id)
{
    return holder && holder->getStruct() ? holder->getStruct()->findField(id) : nullptr;
}

// The settings that describe a camshaft's wheel.
struct eWheelFields
{
    const eMapItem* teethCount = nullptr;
    std::vector<const eMapItem*> angles;
};

// Finds the first angle by name and the rest by position: with the first at index 4 and a count of
// 3, fields 4, 5 and 6 are the slots. The tooth count has to be in the same structure.
std::optional<eWheelFields> findWheelFields(const eStructDef& position)
{
    const auto [owner, first] = position.findFieldRef("initialToothAngles0");
    if (!owner)
        return std::nullopt;
    eWheelFields wheel{owner->findField("teethCount")};
    for (int index = first; index < first + owner->fields[first].count; ++index)
        wheel.angles.push_back(&owner->fields.at(index));
    return wheel.teethCount && wheel.angles.size() >= fewestAngleSlots ? std::optional{wheel} : std::nullopt;
}

// The progress dialog lets timers run, and nothing that they do may come between a request and its reply.
bool collectUndisturbed(eScopeMode mode)
{
    // The guard switches refreshing on again on every way out, including an exception.
    eConnectionHost& host = theCommManager->host();
    host.setRefreshEnabled(false);
    const eScopeExit refreshAgain{[&] { host.setRefreshEnabled(true); }};
    return collectScope(theCommManager->scopeData(), mode);
}

// Behind a progress and off the GUI thread: a unit that has stopped answering freezes no window while the transport
// asks it again.
bool sendCamshaftSettings(ePacketBuilder& packet)
{
    eIDeviceLink& link = deviceLink();
    return awaitBehindProgress("Configure VVT angles", "Sending the camshaft settings to the device...",
                               [&] { return link.sendPacket(packet); });
}
}

void eScopeAnalysis::eOutcome::report(const eStartTooth& start)
{
    const wxString advice = "\nCheck the cam signal on the scope and consider changing signal edge.\n";
    switch (start.crossing)
    {
    case eStartTooth::eCrossing::None: break;
    case eStartTooth::eCrossing::Both:
        // Goes to the problems, whereas a crossing in one direction is a finding and goes to the
        // summary.
        problems.push_back("Zero crank tooth crossing detected in both directions. Please try again.\n"
                           "Consider changing Signal Edge in VVT configuration.");
        break;
    case eStartTooth::eCrossing::Advance:
        summary += wxString::Format("ADVANCE - Primary trigger start tooth value: %d\n", start.tooth);
        if (start.mayOverlap)
            summary += "Warning! First cam tooth position in advance may overlap last cam tooth in retard." + advice;
        break;
    case eStartTooth::eCrossing::Retard:
        summary += wxString::Format("RETARD - Primary trigger start tooth value: %d\n", start.tooth);
        if (start.mayOverlap)
            summary += "Warning! Last cam tooth position in retard may overlap first cam tooth in advance." + advice;
        break;
    }
}

// Offsets are relative to the holder, so the location is their sum: a variable at 1000, a camshaft
// at 40 and a position at 8 give 1048.
std::optional<eScopeAnalysis::ePosition> eScopeAnalysis::findCamshaftPosition(const wxString& camshaft)
{
    const eMapItem* timing = timingVariable();
    const eMapItem* shaft = fieldOf(timing, camshaft);
    const eMapItem* position = fieldOf(shaft, "position");
    // A level missing anywhere in the chain arrives here as null. Past this check, timing and
    // shaft cannot be null either.
    if (!position || !position->getStruct())
        return std::nullopt;
    return ePosition{position->getStruct(), timing->offset + shaft->offset + position->offset};
}

bool eScopeAnalysis::downloadScope(eScopeMode mode)
{
    if (!theCommManager->isConnected())
    {
        showMessageBox("Not connected to device.");
        return false;
    }

    // A failed download keeps the capture that was held, which may be the only copy.
    const eAutoConnectPause pause{theCommManager->state()};
    if (!collectUndisturbed(mode))
    {
        showMessageBox("Failed to get scope from device.");
        return false;
    }
    // Skipped after a failure, when the store still holds the earlier capture.
    theCommManager->markScopeDownloaded();
    return true;
}

// Bit n of the mask selects entry n of the table, so a mask of 5 takes the first intake and the
// first exhaust camshaft. Bits beyond the table are ignored, which lets allCamshafts be 255.
void eScopeAnalysis::analyseCamshafts(std::vector<wxString>& problems, wxString& summary, unsigned camshaftMask)
{
    static constexpr eCamshaft camshafts[] = {
        {"intakeCam0", "Intake Camshaft 1", eScopeSignal::IntakeCam1},
        {"intakeCam1", "Intake Camshaft 2", eScopeSignal::IntakeCam2},
        {"exhaustCam0", "Exhaust Camshaft 1", eScopeSignal::ExhaustCam1},
        {"exhaustCam1", "Exhaust Camshaft 2", eScopeSignal::ExhaustCam2},
    };

    // Also fills m_seenTeeth, which analyseCamshaft hands to findStartTooth, so it has to come
    // before the loop. The camshafts share this cycle and with it the same zero angle.
    const auto cycle = findEngineCycle(theCommManager->scopeData(), m_seenTeeth);
    if (!cycle)
        return problems.push_back("Provided scope data does not contain any synchronized engine cycle.");

    eOutcome outcome{problems, summary};
    for (size_t bit = 0; bit < std::size(camshafts); ++bit)
        if (camshaftMask >> bit & 1)
            analyseCamshaft(camshafts[bit], *cycle, outcome);
    // Past this point a field was written, so the timing variable was found and can be
    // dereferenced.
    if (!outcome.written)
        return;

    // Written as settings are: no undo step, and undoing others keeps it.
    theUndoHistory->keepVariable(timingVariable()->offset, timingVariable()->getStorageSize());
    // The variable goes out whole. The apply item gets those init bits of the written fields that
    // the variable lacks: 6 from the fields and 2 from the variable leave 4.
    ePacketBuilder packet;
    prepareVariable(packet, *timingVariable());
    prepareApply(packet, outcome.initMask & ~timingVariable()->initMask);
    // Without a connection the settings stay in the image and nothing is reported. A failed send
    // does not take them back either, so the event below is emitted in both cases.
    if (deviceLink().isConnected() && !sendCamshaftSettings(packet))
        problems.push_back("Failed to send the camshaft settings to device.");
    theModelEvents->imageReplaced.emit();
}

// Nothing is written until the firmware's fields and the captured edges have been checked, so a
// camshaft that fails a check keeps its settings.
void eScopeAnalysis::analyseCamshaft(const eCamshaft& camshaft, eEngineCycle cycle, eOutcome& outcome) const
{
    const wxString name = camshaft.displayName;
    const wxString missingSymbol = wxString::Format("Symbol '%s' is not part of your firmware.", name);
    const auto position = findCamshaftPosition(camshaft.id);
    const eMapItem* sensorInput = position ? position->structure->findField("sensorInput") : nullptr;
    if (!sensorInput)
        return outcome.problems.push_back(missingSymbol);

    const eScopeData& scope = theCommManager->scopeData();
    const eAngles edges = cycleEdgeAngles(scope, cycle, camshaft.signal);
    const eAngles allEdges = edgeAnglesToEnd(scope, cycle, camshaft.signal);
    const int found = static_cast<int>(edges.size());
    debugTrace("sizes: %d, %d\n", found, int(allEdges.size()));
    // Raw value 0 means that no input is selected. The settings stay untouched, and edges seen on
    // the signal are only mentioned.
    if (sensorInput->getRawValueAt(position->location) == 0)
    {
        if (found > 0)
            outcome.summary +=
                wxString::Format("%s: %i %s present, but 'Sensor input' not selected (has value 'None')\n", name, found,
                                 chooseSingularPlural(found, "sample", "samples"));
        return;
    }

    const auto wheel = findWheelFields(*position->structure);
    if (!wheel)
        return outcome.problems.push_back(missingSymbol);
    if (found == 0)
        return outcome.problems.push_back(wxString::Format("%s: no signals collected.", name));

    const int slots = static_cast<int>(wheel->angles.size());
    // With 9 edges and 8 slots the first 8 are kept and the user is warned.
    const int count = std::min(found, slots);
    if (found > slots)
        outcome.problems.push_back(wxString::Format(
            "%s: WARNING: Too many signals collected (%i), but only %i available in firmware.", name, found, slots));
    outcome.write(*wheel->teethCount, *position, count);
    // Unused slots get a full cycle, so that no angle of an earlier configuration remains: 4 teeth
    // in 8 slots leave slots 4 to 7 at 7200.
    for (int slot = 0; slot < slots; ++slot)
        outcome.write(*wheel->angles[slot], *position, slot < count ? edges[slot] : cycleAngle);
    outcome.summary += wxString::Format("%s: %i %s\n", name, count, chooseSingularPlural(count, "tooth", "teeth"));

    // The count and angles stand, and the start tooth setting keeps its old value. At 4 edges a
    // cycle, 200 edges are 50 cycles.
    if (allEdges.size() <= shortCaptureEdges)
        return;
    const eStartTooth start = findStartTooth(edges, count, allEdges, scope.header()[scopeHeader::teeth], m_seenTeeth);
    outcome.report(start);
    // Written whatever the crossing, so that an earlier start tooth does not linger.
    if (const eMapItem* startTooth = position->structure->findField("primaryTriggerStartTooth"))
        outcome.write(*startTooth, *position, start.tooth);
}

void eScopeAnalysis::traceSignalTimes(eScopeSignal signal)
{
    constexpr const char* rule = "========================================\n";
    wxString text = wxString::Format("\n\n\n\n%s\n::: %i\n\n", rule, static_cast<int>(signal));
    uint64_t now = 0;
    uint32_t previous = 0;
    uint32_t previousDelta = 1000 * eScopeSample::ticksPerMs;
    for (const eScopeSample& sample : theCommManager->scopeData().samples())
    {
        now += sample.isPrimaryEdge() ? sample.delay() : 0;
        if (!sample.isEdgeOf(signal))
            continue;
        // Unsigned 32-bit subtraction wraps, so the delta stays right when the time passes 2^32.
        // The first delta counts from 0.
        const uint32_t delta = uint32_t(now) - std::exchange(previous, uint32_t(now));
        // The factor compares a gap with the one before: 3000 ticks after 1000 give 3.000. A
        // previous gap of 0 prints 0 instead of being divided by.
        text += wxString::Format("time:%5.1f ms | delta: %10u /%7.3f ms | factor=%6.3f\n",
                                 now / eScopeSample::ticksPerMs, delta, delta / eScopeSample::ticksPerMs,
                                 previousDelta > 0 ? double(delta) / previousDelta : 0.0);
        previousDelta = delta;
    }
    debugTrace(text + rule + "\n");
}

bool eScopeAnalysis::exportCamshaftPattern(eScopeSignal signal)
{
    constexpr int degrees = 720;
    constexpr int degreesPerLine = 30;

    const eScopeData& scope = theCommManager->scopeData();
    const auto cycle = findEngineCycle(scope);
    if (!cycle)
        return false;
    std::bitset<degrees> pattern;
    // Multiplying first turns 3605 into degree 360, where dividing first would give 0. The
    // remainder maps 7200 to degree 0, as set throws on a position outside the bitset. Edges
    // within the same degree merge.
    for (const int angle : cycleEdgeAngles(scope, *cycle, signal))
        pattern.set(angle * degrees / cycleAngle % degrees);

    wxString text = "const unsigned char camshaftPattern[720] = {";
    for (int degree = 0; degree < degrees; ++degree)
        text << (degree % degreesPerLine == 0 ? "\n    " : " ") << int(pattern[degree]) << ",";
    const wxString folder = userPath("Developer");
    return createFolders(folder) && writeWholeFile(joinPath(folder, "camshaftPattern.h"), toUtf8(text + "\n};\n"));
}
