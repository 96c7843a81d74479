/*
 * Decides what the output tester offers and sends, and words the progress that comes back.
 * readConfiguration takes a snapshot from the project structure and the memory map; the
 * constructor turns it into tables of used, available and active state by output number, and into
 * lists of choices by category. After that the tester does not change: adjust, rows and request
 * only read it and work on the user's values. adjust replaces a choice that is not on offer, so it
 * belongs before the other two. Progress takes a separate path, from parseData to
 * outputTestProgressText.
 */
#include "Model/Sensors/OutputTest.h"

#include "Common/Trace.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"

using namespace outputTest;

namespace
{
constexpr uint8_t sequenceBit = 0x80;
constexpr uint8_t noPositionBit = 0x10;
constexpr int peakAndHold = 1;
constexpr int rails = 3;
constexpr int ignitionOutputs = 10;
constexpr int injectorOutputs = 16;
constexpr int auxiliaryOutputs = 16;
const wxString notAvailable = " (N/A)";

bool isWholeBridge(int output)
{
    return output >= firstBridge && output < firstBridge + bridges;
}

// The member of a structure instance, or null.
const eMapItem* memberOf(const eMapItem* holder, const wxString& id)
{
    // Null in gives null out, so lookups can be chained and tested once at the end.
    const eStructDef* structure = holder ? holder->getStruct() : nullptr;
    return structure ? structure->findField(id) : nullptr;
}

// The injector type of rail 1 to 3. Each rail is a structure variable of "fuel" (a nested scope is one too).
int railInjectorType(int rail)
{
    const eMapVariable& variable = theMemoryMap->getVarChecked("fuel", wxString::Format("rail%i", rail));
    const eMapItem* setup = memberOf(&variable, "injSetup");
    const eMapItem* type = memberOf(setup, "type");
    // The address comes in two steps: the rail's instance, then "injSetup" within it. A non-null
    // type implies a non-null setup, since memberOf passes null on. A missing member gives 0,
    // which counts as saturated.
    return type ? type->getRawValueAt(setup->instanceIn(variable.instanceIn()).address) : 0;
}

// The active state of half i of the bridges, from the array that begins with `firstId`.
std::array<int, bridges> halfActiveStates(const wxString& prefix)
{
    std::array<int, bridges> states{};
    for (int i = 0; i < bridges; ++i)
    {
        const eMapVariable& half = theMemoryMap->getVarChecked("resources", prefix + std::to_wstring(i));
        // A half without this member keeps 0, which is neither low nor high side, so no
        // active-state row appears for it.
        if (const eMapItem* state = memberOf(&half, "activeState"))
            states[i] = state->getRawValueAt(half.instanceIn().address);
    }
    return states;
}
} // namespace

bool eOutputTesterBlobData::parseData(uint8_t kind, eByteSpan payload)
{
    // Eight one-byte reads follow in wire order, which differs from the order of the fields: tag
    // is first here and last in the struct.
    if (kind == blobKind && payload.size() == blobSize)
    {
        eByteReader in{payload};
        tag = in.u8();
        status = in.u8();
        mode = in.u8();
        active = in.u8();
        index = in.u8();
        count = in.u8();
        subIndex = in.u8();
        subCount = in.u8();
        return true;
    }
    // Both warnings can appear for one blob. The reset after them makes isRunning() false, so no
    // progress of an earlier blob remains.
    if (kind != blobKind)
        debugTrace("WARNING: eOutputTesterBlobData::parseData(): wrong blobId=0x%02X (expected: %i)\n", kind, blobKind);
    if (payload.size() != blobSize)
        debugTrace("WARNING: eOutputTesterBlobData::parseData(): wrong length=%i (expected: %i) \n",
                   static_cast<int>(payload.size()), static_cast<int>(blobSize));
    *this = {};
    return false;
}

wxString outputTestProgressText(const eOutputTesterBlobData& blob)
{
    if (!blob.isRunning())
        return {};
    if (blob.status & noPositionBit)
        return "Test in progress";
    // The indices count from 0 and are shown from 1: index 2 of 20 with subIndex 3 of 8 reads
    // "Sequence: 3/20, index: 4/8". Once subIndex reaches 8, the pulses of the sequence are over
    // and the text changes to "Delay".
    if ((blob.mode & sequenceBit) && blob.subIndex < blob.subCount)
        return wxString::Format("Test in progress: Sequence: %i/%i, index: %i/%i", blob.index + 1, blob.count,
                                blob.subIndex + 1, blob.subCount);
    if (blob.mode & sequenceBit)
        return wxString::Format("Test in progress: Sequence: %i/%i, Delay", blob.index + 1, blob.count);
    return wxString::Format("Test in progress: Pulse: %i/%i", blob.index + 1, blob.count);
}

eOutputTester::eOutputTester(const eConfiguration& configuration)
    : m_trailingCoils{configuration.engineType == groupedEngineType}
{
    for (const auto& [output, user] : configuration.users)
    {
        if (output < firstGroup)
            m_used[output] = true;
    }
    m_available.fill(true);

    // Low side is the default for all numbers, groups included. The lines after it overwrite entry
    // 0, the whole bridges and their halves, so the fill has to come first.
    m_activeState.fill(lowSide);
    m_activeState[0] = noActiveState;
    for (int i = 0; i < bridges; ++i)
    {
        m_activeState[firstBridge + i] = highSide;
        m_activeState[firstHalfA + i] = static_cast<uint8_t>(configuration.halfAActiveState[i]);
        m_activeState[firstHalfB + i] = static_cast<uint8_t>(configuration.halfBActiveState[i]);
    }
    for (int rail = 0; rail < rails; ++rail)
        m_railSetup[rail] = configuration.railInjectorType[rail] == peakAndHold ? "Peak and hold" : "Saturated";
    // Reads m_used and m_trailingCoils and clears entries of m_available, so it needs all three
    // set up first.
    buildOutputs();
}

eOutputTester::eConfiguration eOutputTester::readConfiguration()
{
    eConfiguration configuration;
    configuration.users = theProjectStructure->collectResourceUsers(eResourceType::output);
    configuration.engineType = theMemoryMap->getVarChecked("engine", "type").getRawValueAt();
    configuration.halfAActiveState = halfActiveStates("hbridgesA");
    configuration.halfBActiveState = halfActiveStates("hbridgesB");
    for (int rail = 0; rail < rails; ++rail)
        configuration.railInjectorType[rail] = railInjectorType(rail + 1);
    return configuration;
}

void eOutputTester::buildOutputs()
{
    const auto add = [this](eOutputCategory category, const wxString& label, int output) {
        m_outputs[static_cast<size_t>(category)].push_back({label, output});
    };

    for (int i = 0; i < auxiliaryOutputs; ++i)
        add(eOutputCategory::auxiliary, wxString::Format("Auxiliary %i", i + 1), firstAuxiliary + i);

    // A whole bridge and its halves exclude each other: what the configuration uses rules out the other.
    for (int i = 0; i < bridges; ++i)
    {
        const int bridge = firstBridge + i;
        // With output 44 used (half A of the second bridge), bridge 52 becomes unavailable, while
        // 44 and 48 stay available as long as 52 itself is not used.
        m_available[bridge] = !m_used[firstHalfA + i] && !m_used[firstHalfB + i];
        add(eOutputCategory::hbridge,
            wxString::Format("H-bridge %i", i + 1) + (m_available[bridge] ? wxString{} : notAvailable), bridge);
    }
    for (const auto& [first, letter] : {std::pair{firstHalfA, 'A'}, std::pair{firstHalfB, 'B'}})
    {
        for (int i = 0; i < bridges; ++i)
        {
            const bool available = !m_used[firstBridge + i];
            m_available[first + i] = available;
            add(eOutputCategory::hbridge,
                wxString::Format("H-bridge %i%c", i + 1, letter) + (available ? wxString{} : notAvailable), first + i);
        }
    }

    // Number 145 is on offer only here, which is why adjust() has to replace it for other engine
    // types.
    if (m_trailingCoils)
    {
        add(eOutputCategory::ignition, "Assigned coils (leading)", assignedCoils);
        add(eOutputCategory::ignition, "Assigned coils (trailing)", trailingCoils);
    }
    else
        add(eOutputCategory::ignition, "Assigned coils", assignedCoils);
    for (int i = 0; i < ignitionOutputs; ++i)
        add(eOutputCategory::ignition, wxString::Format("Ignition %i", i + 1), firstIgnition + i);

    for (int rail = 0; rail < rails; ++rail)
        add(eOutputCategory::injector, wxString::Format("Assigned rail %i injectors", rail + 1), rail1Injectors + rail);
    for (int i = 0; i < injectorOutputs; ++i)
        add(eOutputCategory::injector, wxString::Format("Injector %i", i + 1), firstInjector + i);

    add(eOutputCategory::none, "None", 0);
}

bool eOutputTester::isAvailable(int output) const
{
    // Groups are always testable and lie beyond the end of m_available, so they are decided before
    // the array is read.
    return output >= firstGroup || (output >= 0 && m_available[output]);
}

void eOutputTester::adjust(eOutputTestValues& values) const
{
    int& ignition = values.output[static_cast<size_t>(eOutputCategory::ignition)];
    if (!m_trailingCoils && ignition == trailingCoils)
        ignition = assignedCoils;
}

eOutputTestRows eOutputTester::rows(const eOutputTestValues& values) const
{
    const int category = values.category;
    const int output = values.selectedOutput();
    const bool ok = isAvailable(output);
    const bool wholeBridge = isWholeBridge(output);
    const bool injector = category == static_cast<int>(eOutputCategory::injector);
    const bool ignition = category == static_cast<int>(eOutputCategory::ignition);
    const bool group = output >= firstGroup;
    // testMode counts for a single injector only; a remembered 1 has no effect on a rail group,
    // which stays pulsed.
    const bool singleInjectorSwitched = injector && !group && values.testMode == 1;
    // A chosen output is driven in one of three ways: switched by one input, pulsed with times and
    // a count, or, as a whole bridge, by inputs A and B, in which case switched and pulsed are
    // both false.
    const bool switched = category == static_cast<int>(eOutputCategory::auxiliary) ||
                          (category == static_cast<int>(eOutputCategory::hbridge) && !wholeBridge) ||
                          singleInjectorSwitched;
    const bool pulsed = ignition || (injector && !singleInjectorSwitched);

    eOutputTestRows rows;
    // These rows do not depend on ok, so the user can still leave an output that may not be
    // tested.
    for (int shown = 1; shown < outputCategoryCount; ++shown)
        rows.outputRow[shown] = category == shown;
    rows.testModeChoice = ok && injector && !group;
    rows.testModeInjector = ok && injector && group;
    rows.testModeOnOff = ok && !injector && (switched || wholeBridge);
    rows.testModeIgnition = ok && ignition;
    rows.railChoice = ok && injector && !singleInjectorSwitched && !group;
    for (int rail = 0; rail < rails; ++rail)
        rows.fixedRail[rail] = ok && output == rail1Injectors + rail;
    // Output 0 has 0xFF here, so neither row shows when nothing is chosen.
    rows.lowSide = ok && activeState(output) == lowSide;
    rows.highSide = ok && activeState(output) == highSide;
    rows.count = ok && pulsed;
    rows.ignitionOnTime = ok && pulsed && ignition;
    rows.onTime = ok && pulsed && !ignition;
    rows.offTime = ok && pulsed;
    rows.delay = ok && group;
    rows.input = ok && switched;
    rows.inputAB = ok && wholeBridge;

    rows.countLabel = group ? "Sequences count:" : "Pulses count:";
    rows.testAllowed = ok;
    if (ok)
        return rows;
    // The subtracted numbers turn an output into the bridge number of its label: 52 - 50, 44 - 42
    // and 48 - 46 all give 2.
    if (wholeBridge)
        rows.note = wxString::Format("NOTE:\n\t'H-bridge %i' is used in separate outputs mode.\n\tTesting of the full "
                                     "h-bridge is not allowed.\n\tYou can test individual outputs.",
                                     output - 50);
    else if (output >= firstHalfA && output < firstHalfB)
        rows.note = wxString::Format("NOTE:\n\t'H-bridge %i' is used in full h-bridge mode.\n\tTesting of the "
                                     "separate A output is not allowed.\n\tYou can test full h-bridge.",
                                     output - 42);
    else if (output >= firstHalfB && output < firstBridge)
        rows.note = wxString::Format("NOTE:\n\t'H-bridge %i' is used in full h-bridge mode.\n\tTesting of the "
                                     "separate B output is not allowed.\n\tYou can test full h-bridge.",
                                     output - 46);
    else
        rows.note = "NOTE:\n\tNot allowed.";
    return rows;
}

// Does not ask isAvailable(); testAllowed from rows() carries that decision, so a caller has to
// look at it before sending.
eOutputTestRequest eOutputTester::request(const eOutputTestValues& values) const
{
    const int category = values.category;
    const int output = values.selectedOutput();
    const bool injector = category == static_cast<int>(eOutputCategory::injector);
    const bool switched = category == static_cast<int>(eOutputCategory::auxiliary) ||
                          category == static_cast<int>(eOutputCategory::hbridge) ||
                          (injector && output < firstGroup && values.testMode == 1);

    eOutputTestRequest request;
    // Comes before the switched case, which is true for whole bridges too. Input A on and B off
    // give 0x10 | 0x04 = 0x14; a single output with its input off gives 0x10. Ignition keeps mode
    // 0.
    if (isWholeBridge(output))
        request.mode = switchedMode | (values.inputA ? inputBit : 0) | (values.inputB ? inputBBit : 0);
    else if (switched)
        request.mode = switchedMode | (values.input ? inputBit : 0);
    else if (injector)
        request.mode = static_cast<uint8_t>(values.injectorSetup);
    // The casts keep only the low bits, so output and count have to be within 0 to 255 and the
    // times within 0 to 65535; a count of 300 would go as 44.
    request.output = static_cast<uint8_t>(output);
    request.count = static_cast<uint8_t>(values.count);
    const int onTime = category == static_cast<int>(eOutputCategory::ignition) ? values.ignitionOnTime : values.onTime;
    request.onTime = static_cast<uint16_t>(onTime);
    request.offTime = static_cast<uint16_t>(values.offTime);
    request.delay = static_cast<uint16_t>(values.delay);
    return request;
}
