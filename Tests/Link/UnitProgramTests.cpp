// The user's program at work in the unit: what its numbers and logical functions compute, as the live log shows it.
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"
#include "Support/ConnectedTest.h"
#include "Support/TestElements.h"
#include "Support/TestLog.h"

namespace
{
using namespace numberOpcode;
namespace logic = logicalOpcode;

// Enough to get past tick 1200, the latest fixed tick read after this many frames. The timed test
// reads up to tick 3501 and doubles the number.
constexpr int framesLogged = 100;
constexpr int changeTick = 1000; // Where the driven channels change, well after the request has reached the unit.

// Runs small programs in the simulated unit and reads their results from the log by tick. A test
// adds its elements first, because idOf finds them by name, then drives engine/rpm as a function
// of the tick, requests the log and receives frames. Only after that does valueAt have something
// to return.
class UnitProgram : public eConnectedTest
{
protected:
    static uint16_t idOf(const wxString& name) { return channelRef::id(parseChannelRef(name)); }

    // At 500 Hz every tick of the unit is seen.
    static void logEveryTick(const std::vector<wxString>& names)
    {
        // Starts from the working settings and changes the named channels alone.
        eLogRequestBlock block = workingLogSettings();
        for (const wxString& name : names)
            block.setChannelFrequency(idOf(name), eLogFrequency::hz500);
        // ASSERT_TRUE returns from the function it stands in, which is why this helper has to
        // return void.
        ASSERT_TRUE(prepareLogRequestsToQARNO(block) && sendLogRequestsToQARNO(block));
    }

    void driveRpm(std::function<int32_t(int64_t tick)> rpm) { device()->driveChannel(idOf("engine/rpm"), rpm); }

    // An empty optional equals no number, so a missing sample fails a comparison instead of
    // passing as 0.
    static std::optional<int32_t> valueAt(const wxString& name, int tick) { return loggedValueAt(idOf(name), tick); }

    static eProgramOperation withC(eProgramOperation operation, const wxString& c)
    {
        operation.operandC = parseChannelRef(c);
        return operation;
    }

    // Changes its own copy, so one operation can serve with and without a delay, as fast does
    // below. Ten hundredths are 0.1 s, or 50 ticks.
    static eProgramOperation delayedTrue(eProgramOperation operation, uint16_t hundredths)
    {
        operation.time1 = hundredths;
        return operation;
    }
};

TEST_F(UnitProgram, ANumberFollowsTheChannelThatItReadsInTheSameTick)
{
    ASSERT_TRUE(addNumber("n_number1", {makeOperation(channel, "engine/rpm")}));
    // After the change the value differs from tick to tick: 2506 at tick 1000, 2500 at 1001. A
    // number that lagged by one tick would therefore fail at once.
    driveRpm([](int64_t tick) { return tick < changeTick ? 4000 : 2500 + tick % 7; });
    logEveryTick({"engine/rpm", "n_number1"});
    receiveFrames(framesLogged);

    EXPECT_EQ(valueAt("n_number1", changeTick - 100), 4000);
    for (int tick = changeTick; tick < theLogStore->endTick(); ++tick)
        ASSERT_EQ(valueAt("n_number1", tick), 2500 + tick % 7) << "tick " << tick;
}

TEST_F(UnitProgram, NumbersComputeWhatTheirFormulaSays)
{
    const struct
    {
        const char* name;
        // Operations of one group are multiplied or divided in turn, and groups are added: 4000 /
        // 100 = 40 for n_divided, 4000 + 7 = 4007 for n_terms. In n_chosen the condition is 0, so
        // the last operand, 9, is taken.
        eProgramOperations operations;
        int32_t expected;
        // Format 0 limits the result to a signed byte, so 4000 becomes 127 in n_byte.
        uint8_t format = 1;
        // Method 1 keeps fractions while computing and method 0 does not. The constant 1250 counts
        // as 1.25, so times 4 it gives 5 in n_real, but 1 * 4 = 4 in n_whole.
        uint8_t method = 1;
    } numbers[] = {
        {"n_divided", {makeOperation(channel, "engine/rpm"), makeOperation(divide, "100")}, 40},
        {"n_terms",
         {makeOperation(channel, "engine/rpm"), startingGroup(makeOperation(integerConstant, {}, {}, 7))},
         4007},
        {"n_clamped", {withC(makeOperation(clamp, "engine/rpm", "0"), "3000")}, 3000},
        {"n_chosen", {withC(makeOperation(choose, "0", "5"), "9")}, 9},
        {"n_difference", {makeOperation(subtraction, "100", "engine/rpm")}, -3900},
        {"n_remainder", {makeOperation(channel, "engine/rpm"), makeOperation(modulo, "3")}, 1},
        {"n_real", {makeOperation(floatConstant, {}, {}, 1250), makeOperation(channel, "4")}, 5},
        {"n_whole", {makeOperation(floatConstant, {}, {}, 1250), makeOperation(channel, "4")}, 4, 1, 0},
        {"n_byte", {makeOperation(channel, "engine/rpm")}, 127, 0},
    };
    std::vector<wxString> names;
    for (const auto& number : numbers)
    {
        ASSERT_TRUE(addNumber(number.name, number.operations, number.format, number.method)) << number.name;
        names.push_back(number.name);
    }
    // A block sees what an earlier one computed in the same tick.
    ASSERT_TRUE(addNumber("n_later", {makeOperation(addition, "n_divided", "n_divided")}));
    names.push_back("n_later");
    driveRpm([](int64_t) { return 4000; });
    logEveryTick(names);
    receiveFrames(framesLogged);

    for (const auto& number : numbers)
        EXPECT_EQ(valueAt(number.name, changeTick), number.expected) << number.name;
    // n_divided is 40 in this tick, and n_later adds it to itself.
    EXPECT_EQ(valueAt("n_later", changeTick), 80);
}

TEST_F(UnitProgram, ATableInterpolatesBetweenItsBins)
{
    // Bins 10 and 20 on both axes; cells 1 and -2, then 3 and 4.
    ASSERT_TRUE(addTableBlock("t_table", "engine/rpm", "engine/rpm"));
    // One channel feeds both axes, so the input moves along the diagonal: on the first bins,
    // halfway between the bins, then beyond the last ones.
    driveRpm([](int64_t tick) { return tick < changeTick ? 10 : tick < changeTick + 100 ? 15 : 25; });
    logEveryTick({"t_table"});
    receiveFrames(framesLogged);

    EXPECT_EQ(valueAt("t_table", changeTick - 1), 1);
    EXPECT_EQ(valueAt("t_table", changeTick), 2); // (1 - 2 + 3 + 4) / 4, rounded
    // At 25 the input lies past the last bin. The result stays at the corner cell, 4, and is not
    // extrapolated.
    EXPECT_EQ(valueAt("t_table", changeTick + 100), 4);
}

TEST_F(UnitProgram, LogicalFunctionsFollowTheirInputsEdgesAndDelays)
{
    const eProgramOperation fast = makeOperation(logic::greater, "engine/rpm", {}, 3000);
    ASSERT_TRUE(addLogical("f_fast", {fast}));
    ASSERT_TRUE(addLogical("f_held", {delayedTrue(fast, 10)}));
    // Groups are alternatives: rpm below 1000 or equal to 4000. In f_both the two conditions share
    // a group and must hold together, which 4000 fails because it is not below 3500.
    ASSERT_TRUE(addLogical("f_either", {makeOperation(logic::less, "engine/rpm", {}, 1000),
                                        startingGroup(makeOperation(logic::equal, "engine/rpm", {}, 4000))}));
    ASSERT_TRUE(addLogical("f_both", {fast, makeOperation(logic::less, "engine/rpm", {}, 3500)}));
    // Only the setting input is given, so nothing clears the latch once f_fast has been true.
    ASSERT_TRUE(addLogical("f_latched", {makeOperation(logic::latch, {}, "f_fast")}));
    // Above 3000 for 0.1 s from the change, then 2000 again.
    driveRpm([](int64_t tick) { return tick >= changeTick && tick < changeTick + 200 ? 4000 : 2000; });
    logEveryTick({"f_fast", "f_held", "f_either", "f_both", "f_latched"});
    receiveFrames(framesLogged);

    const auto states = [&](int tick) {
        std::string text;
        // One digit for each function in this order. A missing sample adds "-1", which makes the
        // text too long to match.
        for (const char* name : {"f_fast", "f_held", "f_either", "f_both", "f_latched"})
            text += std::to_string(valueAt(name, tick).value_or(-1));
        return text;
    };
    EXPECT_EQ(states(changeTick - 1), "00000");
    EXPECT_EQ(states(changeTick), "10101");
    // The delay counts the tick of the change: 50 ticks of 2 ms.
    EXPECT_EQ(states(changeTick + 48), "10101");
    // Tick 1049 is the fiftieth with rpm above 3000, counting tick 1000 as the first.
    EXPECT_EQ(states(changeTick + 49), "11101");
    // With rpm back at 2000 everything has dropped out except the latch.
    EXPECT_EQ(states(changeTick + 200), "00001");
}

TEST_F(UnitProgram, TimedFunctionsKeepTheirRhythm)
{
    ASSERT_TRUE(addLogical("f_fast", {makeOperation(logic::greater, "engine/rpm", {}, 3000)}));
    eProgramOperation flash = makeOperation(logic::flash, "f_fast");
    flash.time1 = 2; // 20 ms on, 40 ms off
    flash.time2 = 4;
    // Three pulses, each 20 ms on and 20 ms off, which is 10 ticks and 10 ticks.
    eProgramOperation pulses = makeOperation(logic::pulse, "f_fast", {}, 3);
    pulses.time1 = pulses.time2 = 2;
    // Turns on above 3000 and off below 2500; between the two it keeps its state.
    eProgramOperation hysteresis = makeOperation(logic::hysteresis, "engine/rpm", {}, 3000);
    hysteresis.time2 = 2500; // The lower value.
    ASSERT_TRUE(addLogical("f_flash", {flash}) && addLogical("f_pulses", {pulses}) &&
                addLogical("f_hysteresis", {hysteresis}));
    // Up from 2000 by one a tick to 4000 and back down.
    driveRpm([](int64_t tick) {
        // The distance from the peak at tick 2000. Tick 1000 gives 4000 - 1000 = 3000, so tick
        // 1001 is the first above the threshold.
        const int64_t distance = std::abs(tick - changeTick - 1000);
        return static_cast<int32_t>(std::clamp<int64_t>(4000 - distance, 2000, 4000));
    });
    logEveryTick({"f_flash", "f_pulses", "f_hysteresis"});
    receiveFrames(2 * framesLogged);

    // rpm is above 3000 from tick 1001 to 2999, and below 2500 from 3501.
    const auto pattern = [&](const char* name, int from, int to) {
        std::string text;
        // The end is exclusive, and a tick without a sample reads as 0.
        for (int tick = from; tick < to; ++tick)
            text += valueAt(name, tick) == 1 ? '1' : '0';
        return text;
    };
    const int up = changeTick + 1;
    // Five ticks before the start, then 10 on, 20 off and the first five of the next flash.
    EXPECT_EQ(pattern("f_flash", up - 5, up + 35), "00000" + std::string(10, '1') + std::string(20, '0') + "11111");
    EXPECT_EQ(pattern("f_pulses", up, up + 60), std::string(10, '1') + std::string(10, '0') + std::string(10, '1') +
                                                    std::string(10, '0') + std::string(10, '1') + std::string(10, '0'));
    EXPECT_EQ(pattern("f_hysteresis", up - 1, up + 1), "01");
    // Ticks 2999 and 3000: rpm falls from 3001 to 3000, no longer above the threshold, yet the
    // output holds.
    EXPECT_EQ(pattern("f_hysteresis", up + 1998, up + 2000), "11");
    // Ticks 3500 and 3501: 2500 still holds the output, and 2499 releases it.
    EXPECT_EQ(pattern("f_hysteresis", up + 2499, up + 2501), "10");
}
}
