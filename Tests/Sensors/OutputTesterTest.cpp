/*
 * Checks the output tester from its choices to the request it sends. An eOutputTester is built
 * from a configuration, which tells it the outputs in use, the engine type, the half-bridge states
 * and the rail types. From the user's values it then works out which rows to show, whether the
 * test is allowed and which numbers go into the request. The device's answer comes back as a blob,
 * which is parsed and turned into a progress line. Most tests make the configuration by hand, and
 * the last one reads it from a loaded description.
 */
#include "Core/Diagnostics/OutputTestSession.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Log/LogStore.h"
#include "Support/ModelTest.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
std::vector<wxString> labels(const std::vector<eOutputChoice>& choices)
{
    std::vector<wxString> texts;
    for (const eOutputChoice& choice : choices)
        texts.push_back(choice.label);
    return texts;
}

std::vector<int> numbers(const std::vector<eOutputChoice>& choices)
{
    std::vector<int> values;
    for (const eOutputChoice& choice : choices)
        values.push_back(choice.output);
    return values;
}

// Each listed output gets one user. The third A half and the second B half have state 2, which is
// high side, and rail 2 has type 1, peak and hold; the tests below rely on these positions.
eOutputTester::eConfiguration configurationUsing(std::initializer_list<uint8_t> outputs, int engineType = 0)
{
    eOutputTester::eConfiguration configuration;
    for (const uint8_t output : outputs)
        configuration.users.emplace(output, "Some setting");
    configuration.engineType = engineType;
    configuration.halfAActiveState = {1, 1, 2, 1};
    configuration.halfBActiveState = {1, 2, 1, 1};
    configuration.railInjectorType = {0, 1, 0};
    return configuration;
}

// Values keep one output per category, so the number has to go into the slot of the chosen
// category. Everything else stays at its default.
eOutputTestValues choose(eOutputCategory category, int output)
{
    eOutputTestValues values;
    values.category = static_cast<int>(category);
    values.output[values.category] = output;
    return values;
}
} // namespace

TEST(Sensors, anOutputTestBlobIsEightBytesOfKindFourWithItsTagFirst)
{
    eOutputTesterBlobData blob;
    ASSERT_TRUE(blob.parseData(4, hexBytes("AA 10 80 01 02 05 03 04")));
    EXPECT_EQ(blob.tag, 0xAA);
    EXPECT_EQ(blob.status, 0x10);
    EXPECT_EQ(blob.mode, 0x80);
    EXPECT_EQ(blob.active, 1);
    EXPECT_EQ(blob.index, 2);
    EXPECT_EQ(blob.count, 5);
    EXPECT_EQ(blob.subIndex, 3);
    EXPECT_EQ(blob.subCount, 4);

    // The blob still holds the running test from above. A refused parse must wipe it, or old
    // progress would stay on show.
    EXPECT_FALSE(blob.parseData(2, hexBytes("AA 10 80 01 02 05 03 04")));
    EXPECT_FALSE(blob.isRunning()) << "a refused blob is all zeroes";
    EXPECT_FALSE(blob.parseData(4, hexBytes("AA 10 80 01 02 05 03")));
    EXPECT_FALSE(blob.parseData(4, hexBytes("AA 10 80 01 02 05 03 04 05")));
}

TEST(Sensors, theProgressLineFollowsStatusModeAndCounters)
{
    // Indices count from 0 and are shown from 1: index 04 of count 14, which is 20 in decimal,
    // reads 5/20. With mode and active both 0 the line is empty whatever the counters say. A count
    // of 0 leaves the counters out. In the last case subIndex has reached subCount, and Delay
    // takes the place of the index.
    const struct
    {
        const char* bytes; // tag, status, mode, active, index, count, subIndex, subCount
        const char* text;
    } cases[] = {
        {"00 00 00 00 05 14 00 00", ""},
        {"00 00 00 01 00 14 00 00", "Test in progress: Pulse: 1/20"},
        {"00 00 01 00 04 14 00 00", "Test in progress: Pulse: 5/20"}, // A mode alone counts as running.
        {"00 10 10 01 00 00 00 00", "Test in progress"},
        {"00 00 80 01 01 05 01 03", "Test in progress: Sequence: 2/5, index: 2/3"},
        {"00 00 80 00 01 05 03 03", "Test in progress: Sequence: 2/5, Delay"},
    };
    for (const auto& [bytes, text] : cases)
    {
        eOutputTesterBlobData blob;
        ASSERT_TRUE(blob.parseData(4, hexBytes(bytes)));
        EXPECT_EQ(outputTestProgressText(blob), text) << bytes;
    }
}

TEST(Sensors, theTesterOffersEachCategoryItsOutputsAndMarksBridgesThatTheConfigurationRulesOut)
{
    // Output 43 is half 1A, and its use rules out the full bridge 51. Output 52 is the full bridge
    // 2, and its use rules out the halves 44 and 48. For bridge n, the full bridge is 50 + n, the
    // A half 42 + n and the B half 46 + n.
    const eOutputTester tester{configurationUsing({43, 52})};
    EXPECT_EQ(numbers(tester.outputs(eOutputCategory::auxiliary)).front(), 27);
    EXPECT_EQ(numbers(tester.outputs(eOutputCategory::auxiliary)).back(), 42);
    EXPECT_EQ(labels(tester.outputs(eOutputCategory::auxiliary)).back(), "Auxiliary 16");
    EXPECT_THAT(labels(tester.outputs(eOutputCategory::hbridge)),
                ElementsAre("H-bridge 1 (N/A)", "H-bridge 2", "H-bridge 3", "H-bridge 4", "H-bridge 1A",
                            "H-bridge 2A (N/A)", "H-bridge 3A", "H-bridge 4A", "H-bridge 1B", "H-bridge 2B (N/A)",
                            "H-bridge 3B", "H-bridge 4B"));
    // Full bridges come first although their numbers are the highest, so a position in the list
    // must not be taken for an output number.
    EXPECT_THAT(numbers(tester.outputs(eOutputCategory::hbridge)),
                ElementsAre(51, 52, 53, 54, 43, 44, 45, 46, 47, 48, 49, 50));
    EXPECT_FALSE(tester.isAvailable(51));
    EXPECT_TRUE(tester.isAvailable(43)) << "a used output may be tested when nothing rules it out";
    EXPECT_FALSE(tester.isAvailable(44));
    EXPECT_FALSE(tester.isAvailable(48));

    EXPECT_THAT(labels(tester.outputs(eOutputCategory::ignition)).front(), "Assigned coils");
    EXPECT_EQ(tester.outputs(eOutputCategory::ignition).size(), 11u);
    EXPECT_THAT(numbers(tester.outputs(eOutputCategory::injector)), testing::BeginEndDistanceIs(19));
    EXPECT_EQ(tester.outputs(eOutputCategory::injector)[1].label, "Assigned rail 2 injectors");
    // Three entries for assigned injectors come before the single ones, which start at output 11.
    EXPECT_EQ(tester.outputs(eOutputCategory::injector)[3].output, 11);
    EXPECT_EQ(tester.railSetup(0), "Saturated");
    EXPECT_EQ(tester.railSetup(1), "Peak and hold");

    // Engine type 2 splits the assigned coils into a leading and a trailing entry.
    const eOutputTester grouped{configurationUsing({}, 2)};
    const std::vector<wxString> coils = labels(grouped.outputs(eOutputCategory::ignition));
    EXPECT_THAT(std::vector(coils.begin(), coils.begin() + 3),
                ElementsAre("Assigned coils (leading)", "Assigned coils (trailing)", "Ignition 1"));
}

TEST(Sensors, aRememberedTrailingCoilsChoiceFallsBackWhereTheEngineHasNone)
{
    eOutputTestValues values;
    // 145 is the trailing coils' choice, and 144 takes its place when the engine type offers no
    // trailing group. The slot is corrected although no category was chosen, because it would
    // otherwise come up with the next change of category.
    values.output[static_cast<int>(eOutputCategory::ignition)] = 145;
    eOutputTester{configurationUsing({}, 2)}.adjust(values);
    EXPECT_EQ(values.output[3], 145);
    eOutputTester{configurationUsing({}, 1)}.adjust(values);
    EXPECT_EQ(values.output[3], 144);
}

TEST(Sensors, theTesterShowsOnlyTheRowsThatApplyToTheChosenOutput)
{
    const eOutputTester tester{configurationUsing({43})};

    // Without a category no row applies. The test still counts as allowed, as nothing rules it
    // out.
    const eOutputTestRows none = tester.rows(eOutputTestValues{});
    EXPECT_TRUE(none.testAllowed);
    EXPECT_TRUE(none.note.empty());
    EXPECT_FALSE(none.count || none.input || none.inputAB || none.lowSide || none.highSide || none.testModeOnOff);
    EXPECT_THAT(none.outputRow, ElementsAre(false, false, false, false, false));

    // The output's own row remains, so that another output can be picked, while the rows that
    // would set up a test disappear and the note gives the reason.
    const eOutputTestRows ruledOut = tester.rows(choose(eOutputCategory::hbridge, 51));
    EXPECT_FALSE(ruledOut.testAllowed);
    EXPECT_TRUE(ruledOut.outputRow[2]);
    EXPECT_FALSE(ruledOut.inputAB || ruledOut.testModeOnOff || ruledOut.highSide);
    EXPECT_EQ(ruledOut.note, "NOTE:\n\t'H-bridge 1' is used in separate outputs mode.\n\tTesting of the full h-bridge "
                             "is not allowed.\n\tYou can test individual outputs.");

    const eOutputTestRows bridge = tester.rows(choose(eOutputCategory::hbridge, 53));
    EXPECT_TRUE(bridge.testAllowed && bridge.inputAB && bridge.testModeOnOff && bridge.highSide);
    EXPECT_FALSE(bridge.input || bridge.count || bridge.lowSide);

    // Output 45 is the third A half, whose state in the configuration is 2. It has one input,
    // where the full bridge 53 has the pair A and B.
    const eOutputTestRows half = tester.rows(choose(eOutputCategory::hbridge, 45));
    EXPECT_TRUE(half.input && half.testModeOnOff && half.highSide) << "half 3A is driven high side";
    EXPECT_FALSE(half.inputAB);

    // Output 129 stands for the injectors assigned to rail 2. Its rail is therefore fixed and
    // shown as such, not offered as a choice.
    const eOutputTestRows rail2 = tester.rows(choose(eOutputCategory::injector, 129));
    EXPECT_TRUE(rail2.testModeInjector && rail2.fixedRail[1] && rail2.lowSide && rail2.count && rail2.onTime &&
                rail2.offTime && rail2.delay);
    EXPECT_FALSE(rail2.testModeChoice || rail2.railChoice || rail2.fixedRail[0] || rail2.ignitionOnTime || rail2.input);
    EXPECT_EQ(rail2.countLabel, "Sequences count:");

    eOutputTestValues injector5 = choose(eOutputCategory::injector, 15);
    // Mode 1 switches the output on and off, so the input row replaces the count and the times.
    // Mode 0 below sends pulses and brings them back.
    injector5.testMode = 1;
    const eOutputTestRows switched = tester.rows(injector5);
    EXPECT_TRUE(switched.testModeChoice && switched.lowSide && switched.input);
    EXPECT_FALSE(switched.railChoice || switched.count || switched.onTime || switched.offTime || switched.delay);
    injector5.testMode = 0;
    const eOutputTestRows pulsed = tester.rows(injector5);
    EXPECT_TRUE(pulsed.railChoice && pulsed.count && pulsed.onTime && pulsed.offTime);
    EXPECT_EQ(pulsed.countLabel, "Pulses count:");

    // A coil has an on time of its own; the general on time row must stay hidden, or two rows
    // would set the same thing.
    const eOutputTestRows coil = tester.rows(choose(eOutputCategory::ignition, 3));
    EXPECT_TRUE(coil.testModeIgnition && coil.ignitionOnTime && coil.count);
    EXPECT_FALSE(coil.onTime || coil.delay || coil.input);
}

TEST(Sensors, theHalfNotesNameTheirBridge)
{
    // With the full bridge 2 in use, both of its halves, 44 and 48, must explain why they cannot
    // be tested separately.
    const eOutputTester tester{configurationUsing({52})};
    EXPECT_THAT(tester.rows(choose(eOutputCategory::hbridge, 44)).note,
                HasSubstr("'H-bridge 2' is used in full h-bridge mode.\n\tTesting of the separate A output"));
    EXPECT_THAT(tester.rows(choose(eOutputCategory::hbridge, 48)).note,
                HasSubstr("'H-bridge 2' is used in full h-bridge mode.\n\tTesting of the separate B output"));
}

TEST(Sensors, theTestRequestCarriesTheModeOfTheOutputAndEveryValue)
{
    const eOutputTester tester{configurationUsing({})};
    eOutputTestValues bridge3 = choose(eOutputCategory::hbridge, 53);
    bridge3.inputA = true;
    bridge3.inputB = false;
    // The mode is made of bits: 0x10 for on/off operation, 0x04 for input A and 0x08 for input B.
    // A single output uses the bit of input A, so injector 5 gives 0x14 when on and 0x10 when off.
    EXPECT_EQ(tester.request(bridge3), (eOutputTestRequest{0x14, 53, 20, 10, 200, 500}));
    bridge3.inputA = false;
    bridge3.inputB = true;
    EXPECT_EQ(tester.request(bridge3).mode, 0x18);

    eOutputTestValues injector5 = choose(eOutputCategory::injector, 15);
    injector5.testMode = 1;
    EXPECT_EQ(tester.request(injector5).mode, 0x14);
    injector5.input = false;
    EXPECT_EQ(tester.request(injector5).mode, 0x10);

    eOutputTestValues rail2 = choose(eOutputCategory::injector, 129);
    rail2.injectorSetup = 2; // The hidden rail choice still goes.
    rail2.onTime = 30;
    // In pulse mode the low part of the mode carries the rail choice, here 2, even though the row
    // for it is hidden.
    EXPECT_EQ(tester.request(rail2), (eOutputTestRequest{2, 129, 20, 30, 200, 500}));

    eOutputTestValues coil = choose(eOutputCategory::ignition, 1);
    coil.ignitionOnTime = 4;
    coil.count = 300; // Only its low byte travels.
    // 300 is 0x12C, and its low byte 0x2C is 44. The coil's own on time of 4 takes the place of
    // the general one.
    EXPECT_EQ(tester.request(coil), (eOutputTestRequest{0, 1, 44, 4, 200, 500}));

    EXPECT_EQ(tester.request(eOutputTestValues{}).output, 0);
    EXPECT_EQ(tester.request(eOutputTestValues{}).mode, 0);
    EXPECT_EQ(outputTestStopRequest, (eOutputTestRequest{0, 0, 0, 100, 100, 100}));
}

class OutputTesterConfiguration : public eModelTest
{
protected:
    // Sets a raw value in the working image and reports the change afterwards, so that whatever
    // depends on the setting is brought up to date before the configuration is read.
    static void set(const wxString& path, int32_t raw)
    {
        auto& setting = dynamic_cast<ePProperty&>(*theProjectStructure->findItemByPath(path, true));
        setting.item->setRawValue(getValuePointer(setting.base), raw);
        setting.onValueChanged();
    }
};

TEST_F(OutputTesterConfiguration, isReadFromTheShownSettingsAndTheHalfBridges)
{
    set("outputs/tacho/output", 43);
    // The name counts from 0: hbridgesB2 is the third B half, output 49.
    const eMapVariable& half = variableAt("resources/hbridgesB2");
    half.getStruct()->findField("activeState")->setRawValue(getValuePointer(half.offset), 2);
    for (const char* rail : {"fuel/rail1", "fuel/rail2"}) // A nested scope, and a structure variable.
    {
        const eMapVariable& variable = variableAt(rail);
        const eMapItem& setup = *variable.getStruct()->findField("injSetup");
        // The setup's address depends on the variable around it, so the variable's instance is
        // resolved first and the inner one within it. The type field is then written at that
        // address.
        const eInstance instance = setup.instanceIn(variable.instanceIn());
        setup.getStruct()->findField("type")->setRawValue(getValuePointer(instance.address), 1);
    }

    const eOutputTester::eConfiguration configuration = eOutputTester::readConfiguration();
    const eOutputTester tester{configuration};
    EXPECT_TRUE(tester.isUsed(43));
    // Setting the tacho to output 43, half 1A, is enough to rule out the full bridge 1.
    EXPECT_EQ(tester.outputs(eOutputCategory::hbridge).front().label, "H-bridge 1 (N/A)");
    EXPECT_EQ(tester.activeState(49), 2);
    EXPECT_EQ(tester.activeState(47), 1);
    // A full bridge reports 2 although its half 47 reports 1. Output 0 is no bridge and gives
    // 0xFF.
    EXPECT_EQ(tester.activeState(51), 2);
    EXPECT_EQ(tester.activeState(0), 0xFF);
    EXPECT_EQ(tester.railSetup(0), "Peak and hold");
    EXPECT_EQ(tester.railSetup(1), "Peak and hold");
    // Rail 3 was left alone and shows the type that the description gives it.
    EXPECT_EQ(tester.railSetup(2), "Saturated");
}
