// Downloading a capture from the simulated unit, and finding the camshafts' teeth in one.
#include "Core/Scope/ScopeAnalysis.h"
#include "Common/Paths.h"
#include "Model/Description/StructDef.h"
#include "Model/Undo/UndoHistory.h"
#include "ScopeCapture.h"
#include "Simulator/StoredCommands.h"
#include "Simulator/TriggerScope.h"
#include "Support/ConnectedTest.h"
#include "UI/Graphs/Scope/ScopeTrace.h"

using testing::ElementsAre;
using testing::IsEmpty;
using enum eScopeSignal;

namespace
{
// Inclusive on both sides. Angles are whole tenths of a degree, so isNear(2490) accepts 2489 to
// 2491.
auto isNear(int angle)
{
    return testing::AllOf(testing::Ge(angle - 1), testing::Le(angle + 1));
}

class ScopeOnDevice : public eConnectedTest
{
protected:
    // The communication manager's own capture, not a copy: a download replaces it, and the
    // analysis works on what it holds at that moment.
    static eScopeData& scope() { return theCommManager->scopeData(); }

    static int setting(const wxString& camshaft, const wxString& id)
    {
        const auto position = eScopeAnalysis::findCamshaftPosition(camshaft).value();
        return position.structure->findField(id)->getRawValueAt(position.location);
    }

    static void selectSensor(const wxString& camshaft)
    {
        const auto position = eScopeAnalysis::findCamshaftPosition(camshaft).value();
        position.structure->findField("sensorInput")->setRawValue(getValuePointer(position.location), 36);
    }

    // The mask picks camshafts from the lowest bit up: 1 is Intake Camshaft 1, 0b0010 is Intake
    // Camshaft 2, and 0b0111 takes in Exhaust Camshaft 1 too.
    void analyse(unsigned mask) { eScopeAnalysis{}.analyseCamshafts(problems, summary, mask); }

    std::vector<wxString> problems;
    wxString summary;
};
}

TEST(ScopeCycle, IsFoundOnlyWhereTheUnitStayedSynchronised)
{
    // Two teeth a revolution make a cycle of teeth 0 to 3; the second value is the index of the
    // sample that starts it. In the third case tooth 2 comes twice, so the start at sample 0 is
    // given up for the one at sample 4. A 0xFE may stand in for numbered teeth, whereas a tooth 4,
    // a tooth without its marker or a header with no teeth leaves nothing to find.
    const std::pair<eScopeCapture, std::optional<size_t>> cases[] = {
        {eScopeCapture{2}.teeth(2, 3).teeth(0, 3).tooth(0), 2},
        {eScopeCapture{2}.tooth(0).tooth(0xFE).tooth(3).edge(IntakeCam1, 0).tooth(0), 0},
        {eScopeCapture{2}.teeth(0, 2).tooth(2).teeth(0, 3).tooth(0), 4},
        {eScopeCapture{2}.teeth(0, 2).tooth(1).teeth(0, 3).tooth(0), 4},
        {eScopeCapture{2}.teeth(0, 4).tooth(0), std::nullopt},
        {eScopeCapture{2}.teeth(0, 1).tooth(2, 1, 0).tooth(3).tooth(0), std::nullopt},
        {eScopeCapture{0}.teeth(0, 1).tooth(0), std::nullopt},
    };
    for (const auto& [capture, first] : cases)
    {
        const auto cycle = findEngineCycle(capture.data());
        EXPECT_EQ(cycle ? std::optional{cycle->first} : std::nullopt, first);
    }
}

TEST(ScopeCycle, AnEdgeLiesBetweenTheNumberedTeethAroundIt)
{
    eScopeCapture capture;
    capture.teeth(0, 10).edge(IntakeCam1, 0.5).edge(IntakeCam2, 0.75).teeth(11, 69);
    // From tooth 69 over the gap to tooth 0 takes 1 + 2 = 3 ms for three teeth, so the edge 2 ms
    // in lies at tooth 71, or 7100. The last edge has no tooth after it to measure against and
    // yields no angle.
    capture.tooth(0xFE).edge(IntakeCam1, 1).tooth(0, 2).edge(IntakeCam1, 0.25).tooth(1).edge(IntakeCam1, 0.5);
    const eEngineCycle cycle = findEngineCycle(capture.data()).value();
    EXPECT_THAT(cycleEdgeAngles(capture.data(), cycle, IntakeCam1), ElementsAre(1050, 7100));
    // Angles start again with each cycle: a quarter of a tooth after the next tooth 0 is 25, not
    // 7225.
    EXPECT_THAT(edgeAnglesToEnd(capture.data(), cycle, IntakeCam1), ElementsAre(1050, 7100, 25));
}

TEST(ScopeCycle, TheStartToothKeepsClearOfAMovingCamshaft)
{
    using enum eStartTooth::eCrossing;
    const auto start = [](const eAngles& all, eSeenTeeth seen, int teeth = 36) {
        const eStartTooth found = findStartTooth({all[0], all[1]}, 2, all, teeth, seen);
        return std::tuple{found.crossing, found.tooth, found.mayOverlap};
    };
    const eSeenTeeth every = eSeenTeeth{}.set();
    EXPECT_EQ(start({50, 3000, 900, 3850}, every), std::tuple(None, 0, false));
    // From 50 to 7100 is a step back across tooth 0, to -100 or tooth -1. The start goes one tooth
    // further, to -2.
    EXPECT_EQ(start({50, 3000, 7100, 2850}, every), std::tuple(Advance, -2, false));
    // Tooth -2 is tooth 70, which was not seen, so the choice falls on -3. That is 6900, between
    // the 6950 and 6800 of the other camshaft tooth, hence the possible overlap.
    EXPECT_EQ(start({50, 6950, 7100, 6800}, eSeenTeeth{every}.reset(70)), std::tuple(Advance, -3, true));
    EXPECT_EQ(start({200, 7100, 400, 100}, every), std::tuple(Retard, 2, false));
    EXPECT_EQ(start({200, 7100, 400, 100}, {}), std::tuple(Retard, 7, true));
    EXPECT_EQ(start({50, 7100, 7100, 100}, every), std::tuple(Both, 0, false));
    EXPECT_EQ(start({50, 3000, 7100, 2850}, every, 255), std::tuple(Advance, -18, false));
}

TEST_F(ScopeOnDevice, ASingleCaptureHoldsTheWholeEngine)
{
    ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    EXPECT_THAT(prompter.messages, IsEmpty());
    EXPECT_EQ(scope().samples().size(), 512u);
    EXPECT_THAT(eByteSpan{scope().header()}.first(16),
                testing::ElementsAreArray(hexBytes("EF 71 61 73 09 03 00 00 00 00 02 00 03 87 03 87")));

    const eScopeTrace trace{scope()};
    const eTimeSpan cycle = trace.findCycle().value();
    EXPECT_NEAR(cycle.end - cycle.start, 40, 0.001);
    // The wheel gives 58 edges a revolution, and the edges at both ends of the cycle count, hence
    // one more.
    EXPECT_EQ(trace.countPrimaryEdges(cycle.start, cycle.end), 2 * 58 + 1);
    for (const wxString label : {"tdc3", "inj4", "knk2:1"})
        EXPECT_THAT(trace.events(), testing::Contains(testing::Field(&eScopeEventBar::label, label)));
    EXPECT_THAT(trace.events(), testing::Each(testing::Field(&eScopeEventBar::outOfOrder, false)));
}

TEST_F(ScopeOnDevice, CancellingKeepsWhatWasRecorded)
{
    // Returning false asks for the stop. That is no failure: the download still returns true, with
    // fewer than the usual 512 samples.
    prompter.onProgress = [](int value, int) { return value < 40; };
    ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    EXPECT_EQ(scope().samples().size(), 80u);
}

TEST_F(ScopeOnDevice, AFailedDownloadSaysSoAndKeepsTheCaptureThatWasHeld)
{
    ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    // Copied, because the scope's own samples would otherwise be compared with themselves.
    const std::vector<eScopeSample> held{scope().samples().begin(), scope().samples().end()};
    // Restarts the unit in mid-download but returns true, so that the failure comes from the
    // device and not from a cancellation.
    prompter.onProgress = [&](int, int) {
        device()->boot();
        return true;
    };
    EXPECT_FALSE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    EXPECT_THAT(prompter.messages, ElementsAre("Failed to get scope from device."));
    EXPECT_THAT(scope().samples(), testing::ElementsAreArray(held));
}

TEST_F(ScopeOnDevice, AStreamLosesNoSampleAndSetsTheStartTooth)
{
    ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Stream));
    ASSERT_EQ(scope().samples().size(), 65536u);
    const eAngles angles = edgeAnglesToEnd(scope(), findEngineCycle(scope()).value(), ExhaustCam2);
    EXPECT_GT(angles.size(), 400u);
    EXPECT_THAT(angles, testing::Each(isNear(2490)));

    // One edge a cycle, which wanders back past tooth 0.
    eScopeCapture capture;
    for (int cycle = 0; cycle < 210; ++cycle)
    {
        // The edge lies on tooth 1 (100) for 100 cycles, then on tooth 71 (7100, or -100 seen from
        // the next tooth 0). That is an advance across the cycle's boundary, which puts the start
        // at -2. For tooth 71 the second teeth() call runs from 72 to 71 and adds nothing.
        const int tooth = cycle < 100 ? 1 : 71;
        capture.teeth(0, tooth).edge(IntakeCam1, 0).teeth(tooth + 1, 71);
    }
    scope().assign(capture.header, capture.samples);
    selectSensor("intakeCam0");
    // Gives the undo below a step to take back. The start tooth has to survive it, which shows
    // that the analysis neither joined this step nor left one of its own on top.
    theUndoHistory->push("An earlier step");
    analyse(1);
    EXPECT_EQ(summary, "Intake Camshaft 1: 1 tooth\nADVANCE - Primary trigger start tooth value: -2\n");
    EXPECT_EQ(setting("intakeCam0", "primaryTriggerStartTooth"), -2);
    theUndoHistory->undo();
    EXPECT_EQ(setting("intakeCam0", "primaryTriggerStartTooth"), -2);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(ScopeOnDevice, TheCamTeethReachTheDevice)
{
    // Intake Camshaft 2 is left without a sensor on purpose: its signals are then reported, but
    // its settings stay as they were.
    selectSensor("intakeCam0");
    selectSensor("exhaustCam0");
    ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    analyse(0b0111);

    EXPECT_THAT(problems, IsEmpty());
    EXPECT_EQ(summary, "Intake Camshaft 1: 4 teeth\n"
                       "Intake Camshaft 2: 3 samples present, but 'Sensor input' not selected (has value 'None')\n"
                       "Exhaust Camshaft 1: 2 teeth\n");
    EXPECT_EQ(setting("intakeCam0", "teethCount"), 4);
    EXPECT_THAT(setting("intakeCam0", "initialToothAngles3"), isNear(6270));
    EXPECT_THAT(setting("exhaustCam0", "initialToothAngles0"), isNear(1650));
    // With two teeth found, the slots from index 2 on are unused and hold 7200, a full cycle.
    EXPECT_EQ(setting("exhaustCam0", "initialToothAngles2"), 7200);
    EXPECT_EQ(setting("intakeCam1", "teethCount"), 1);
    EXPECT_TRUE(deviceHoldsImage());

    // The last apply command must carry the mask that the description gives for the changed field.
    const auto position = eScopeAnalysis::findCamshaftPosition("intakeCam0").value();
    EXPECT_EQ(eByteReader{device()->feature<eStoredCommands>().lastPayloads[eItem::apply]}.u32(),
              position.structure->findField("teethCount")->initMask);

    ASSERT_TRUE(eScopeAnalysis::exportCamshaftPattern(ExhaustCam1));
    const std::string pattern = readFile(userPath("Developer") + "/camshaftPattern.h");
    // Counts characters in the whole file, so a comma or a 1 in any text around the table would
    // upset the test. The two 1s are the camshaft's two teeth.
    EXPECT_EQ(std::ranges::count(pattern, ','), 720);
    EXPECT_EQ(std::ranges::count(pattern, '1'), 2);
}

TEST_F(ScopeOnDevice, ProblemsAreReportedCamshaftByCamshaft)
{
    analyse(eScopeAnalysis::allCamshafts);
    // Without a cycle there is one message for the whole run, not one for each camshaft. The
    // exchange empties the list so that the next check sees its own run alone.
    EXPECT_THAT(std::exchange(problems, {}),
                ElementsAre("Provided scope data does not contain any synchronized engine cycle."));

    // The third list feeds Intake Camshaft 2 with one tooth more than the firmware can store;
    // Intake Camshaft 1 gets none.
    device()->feature<eTriggerScope>().camTeeth = {{{}, {}, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110}}};
    selectSensor("intakeCam0");
    selectSensor("intakeCam1");
    ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    analyse(eScopeAnalysis::allCamshafts);
    EXPECT_THAT(std::exchange(problems, {}),
                ElementsAre("Intake Camshaft 1: no signals collected.",
                            "Intake Camshaft 2: WARNING: Too many signals collected (11), but only 10 available in "
                            "firmware."));
    // The surplus is a warning, not a refusal: the count is still written, cut to 10.
    EXPECT_EQ(setting("intakeCam1", "teethCount"), 10);

    // Fields are looked up by id at run time, so renaming one imitates a firmware that lacks it.
    theMemoryMap->findStruct("eVvtTimingCamPosition")->findField("teethCount")->id = "gone";
    analyse(0b0010);
    EXPECT_THAT(problems, ElementsAre("Symbol 'Intake Camshaft 2' is not part of your firmware."));
}
