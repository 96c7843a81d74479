/*
 * Checks the curves and legend values that the graph log makes from logged samples. Most tests
 * follow one path: advance the log to where the samples shall start, append them, advance the log
 * past them, then build a trace and look at its columns, its pixels or its text at a tick.
 * Expected values come from a plain recalculation, from a second way of drawing, or from the text
 * that the other panes show for the same cursor.
 */
#include "GraphTestLog.h"

#include "Model/Elements/ChannelRefText.h"
#include "Model/Log/LogValueText.h"
#include "Support/DbcText.h"
#include "Support/ModelTest.h"
#include "UI/Graphs/ChannelTrace.h"
#include "UI/Graphs/GraphCanvas.h"

#include <random>

namespace
{
constexpr eRgb black{};
constexpr eRgb ink{200, 100, 50};
constexpr eLogFrequency everyTick = eLogFrequency::hz500;

class GraphTrace : public eModelTest
{
protected:
    // The values 0 to 100 lie on the pixel rows 107 to 7.
    eTrace traceOf(uint32_t reference, double zoom = 1, int startTick = 0)
    {
        eChannelSelection selection;
        selection.setChannel(reference);
        // The end of the log is read at this moment, so a trace has to be built after the last
        // advanceLog. One built earlier would end too soon.
        return {reference,
                {startTick, theLogStore->visibleEndTick(), 0, zoom},
                plot,
                {0, 100, 0, plot.height},
                getDisplayRange(selection),
                ink};
    }

    wxString valueAt(uint32_t reference, int tick)
    {
        eTrace trace = traceOf(reference);
        // The cursor is set in this trace alone. The cursor of the log store, which
        // formatValueAtCursor reads, does not move.
        trace.view.cursorTick = tick;
        return cursorValue(trace).valueText;
    }

    void draw(const eTrace& trace)
    {
        canvas.reset(plot.GetSize(), black);
        drawChannelTrace(canvas, trace);
    }

    std::vector<int> inkInRow(int y) const
    {
        std::vector<int> columns;
        for (int x = 0; x < plot.width; ++x)
        {
            // Any shade other than the background counts, so blended edges are found as well.
            if (canvas.pixel(x, y) != black)
                columns.push_back(x);
        }
        return columns;
    }

    const wxRect plot{0, 0, 400, 115};
    const uint32_t rpm = channelNamed("engine/rpm");
    eGraphCanvas canvas;
};
}

TEST_F(GraphTrace, ASpikeOneSampleWideShowsAtEveryZoom)
{
    // With one sample for each tick, sample 150001 ends its period at tick 150002. The start tick
    // below puts that tick on pixel 208 at each zoom. 208 is 13 * 16, so 208 / zoom is whole even
    // at zoom 16.
    constexpr int spike = 150'001;
    std::vector<int32_t> samples(300'000, 10);
    samples[spike] = 100;
    logSamples("engine/rpm", everyTick, samples);
    advanceLog(std::ssize(samples));

    for (double zoom = 1.0 / 512; zoom <= 16; zoom *= 2)
    {
        draw(traceOf(rpm, zoom, spike + 1 - static_cast<int>(208 / zoom)));
        EXPECT_THAT(inkInRow(7), testing::ElementsAre(208)) << zoom;
        // The value 10 lies on row 97. At zoom 16 a sample is 16 pixels wide, and the way up to
        // the spike and down again may take two samples from the flat line.
        EXPECT_GE(inkInRow(97).size(), 400U - 2 * 16) << zoom;
    }
}

TEST_F(GraphTrace, EachColumnHoldsExactlyItsSamplesWithOrWithoutTheFilter)
{
    std::minstd_rand random;
    // At 100 Hz a sample lasts 5 ticks, so 20000 of them need 100000 ticks. The log advances by
    // 60000, which lets 12000 be seen, the limit of the loop below.
    std::vector<int32_t> samples(20'000);
    std::ranges::generate(samples, [&] { return random() % 101; });
    const eLogBuffer& buffer = logSamples("engine/rpm", eLogFrequency::hz100, samples);
    advanceLog(60'000); // The rest came while the view was paused.

    for (const int filter : {1, 5})
    {
        theLogMap->getChannelDef(rpm).filterSamples = filter;
        for (const double zoom : {0.003, 0.07, 0.2, 3.0})
        {
            const eTrace trace = traceOf(rpm, zoom, 3);
            std::vector<eTraceColumn> expected;
            // With a filter the curve starts at the second sample. The loop ends at the first
            // sample that falls right of the plot.
            for (int k = filter > 1; k < 12'000 && (expected.empty() || expected.back().x < plot.width); ++k)
            {
                double sum = 0;
                // The filter is the mean of the latest samples, with the first one repeated where
                // the log has no earlier ones: for k = 1 and a filter of 5 that is sample 1 once
                // and sample 0 four times.
                for (int back = 0; back < filter; ++back)
                    sum += samples[std::max(k - back, 0)];
                // A sample is placed at the end of its period, seen from start tick 3: at zoom 3,
                // sample 0 ends at tick 5 and falls in column (5 - 3) * 3 = 6. The small addend
                // keeps a product just under a whole number from being cut down to the column
                // before.
                const int x = static_cast<int>(((k + 1) * 5 - 3) * zoom + 1e-9);
                const int y = trace.scale.yOf(sum / filter);
                if (expected.empty() || expected.back().x != x)
                    expected.push_back({x, y, y, y, y});
                eTraceColumn& column = expected.back();
                // The first height stays, the last one is replaced, and the extremes widen. Rows
                // count downwards, so the top is the minimum.
                column = {x, column.first, y, std::min(column.top, y), std::max(column.bottom, y)};
            }
            std::vector<eTraceColumn> columns = traceColumns(trace, buffer);
            // The expected list may end with a column right of the plot that holds just one of its
            // samples, so columns out there are left out of the comparison.
            for (std::vector<eTraceColumn>* list : {&expected, &columns})
                std::erase_if(*list, [&](const eTraceColumn& column) { return column.x >= plot.width; });
            EXPECT_TRUE(columns == expected) << "filter " << filter << ", zoom " << zoom;
        }
    }
}

TEST_F(GraphTrace, ChannelsShareTheirColumnsOnlyWhereTheyHoldTheSameSamples)
{
    std::minstd_rand random;
    const uint32_t map = channelNamed("sensors/map");
    std::vector<const eLogBuffer*> buffers;
    // The second channel ends at tick 75000 and the first at 100000. The view starts at 74000, so
    // the wider views reach past the end of the shorter channel, where the two no longer hold the
    // same samples.
    for (const auto& [name, count] : {std::pair{"engine/rpm", 20'000}, {"sensors/map", 15'000}})
    {
        std::vector<int32_t> samples(count);
        std::ranges::generate(samples, [&] { return random() % 101; });
        buffers.push_back(&logSamples(name, eLogFrequency::hz100, samples));
    }
    advanceLog(100'000);

    // Kept through all filters and zooms, so a layout made for one setting must not be used for
    // another. The filter changes for rpm alone, which also sets the two channels apart at the
    // same zoom.
    eColumnLayouts layouts;
    for (const int filter : {1, 5})
    {
        theLogMap->getChannelDef(rpm).filterSamples = filter;
        for (const double zoom : {0.003, 0.07, 3.0})
        {
            for (const auto& [reference, buffer] : {std::pair{rpm, buffers[0]}, {map, buffers[1]}})
            {
                const eTrace alone = traceOf(reference, zoom, 74'000);
                eTrace shared = alone;
                shared.layouts = &layouts;
                EXPECT_TRUE(traceColumns(shared, *buffer) == traceColumns(alone, *buffer))
                    << reference << ", filter " << filter << ", zoom " << zoom;
            }
        }
    }
}

// Drawn with layouts, as the graph log draws, the columns' heights are worked out as the picture is drawn, the curves
// of long logs on several threads at once.
TEST_F(GraphTrace, CurvesWorkedOutAsThePictureIsDrawnLookAsThoseWorkedOutAtOnce)
{
    std::minstd_rand random;
    const uint32_t map = channelNamed("sensors/map");
    for (const char* name : {"engine/rpm", "sensors/map"})
    {
        std::vector<int32_t> samples(2'000'000);
        std::ranges::generate(samples, [&] { return random() % 101; });
        logSamples(name, everyTick, samples);
    }
    advanceLog(2'000'000);

    eGraphCanvas atOnce;
    for (const int filter : {1, 5})
    {
        theLogMap->getChannelDef(rpm).filterSamples = filter;
        // These views span 2000000, 204800 and 800 ticks, from nearly the whole log down to two
        // samples for each column.
        for (const double zoom : {1.0 / 5000, 1.0 / 512, 0.5})
        {
            eColumnLayouts layouts;
            canvas.reset(plot.GetSize(), black);
            atOnce.reset(plot.GetSize(), black);
            // Where the curves cross, the later one is drawn over the earlier, so both pictures
            // need the same order of channels.
            for (const uint32_t reference : {rpm, map})
            {
                eTrace trace = traceOf(reference, zoom, 1000);
                trace.colour = reference == rpm ? ink : eRgb{0, 200, 255};
                // This must come before the layouts are set, because the same trace serves for
                // both ways of drawing.
                drawChannelTrace(atOnce, trace);
                trace.layouts = &layouts;
                drawChannelTrace(canvas, trace);
            }
            for (int x = 0; x < plot.width; ++x)
                for (int y = 0; y < plot.height; ++y)
                    ASSERT_EQ(canvas.pixel(x, y), atOnce.pixel(x, y))
                        << "filter " << filter << ", zoom " << zoom << ", at " << x << "," << y;
        }
    }
}

TEST_F(GraphTrace, TheLegendShowsTheLastSampleWhosePeriodHasEnded)
{
    // The samples start at tick 100 and last 20 ticks each. The second one ends its period at 140,
    // so 139 still shows the first. The first is shown from tick 100 on, before its own period has
    // ended, and the last one stays on however far the cursor goes.
    advanceLog(100);
    logSamples("sensors/map", eLogFrequency::hz25, {123, 456, 789});
    logSamples("sensors/lambda1", eLogFrequency::hz25, {1234});
    logSamples("engine/rpm", eLogFrequency::hz25, {100, 600, 900});
    logSamples("engine/state", eLogFrequency::hz25, {2, 99});
    advanceLog(500);

    const uint32_t map = channelNamed("sensors/map");
    EXPECT_EQ(valueAt(map, 99), "");
    EXPECT_EQ(valueAt(map, 139), "12.3");
    EXPECT_EQ(valueAt(map, 140), "45.6");
    EXPECT_EQ(valueAt(map, 9999), "78.9");
    EXPECT_EQ(valueAt(channelNamed("sensors/lambda1"), 100), "1.23");
    EXPECT_EQ(valueAt(channelNamed("engine/state"), 100), "Running");
    // The sample 99 has no name in the channel's list, so no text is shown.
    EXPECT_EQ(valueAt(channelNamed("engine/state"), 200), "");
    // At 140 the mean is taken over 600 and four times 100, which is 200.
    theLogMap->getChannelDef(rpm).filterSamples = 5;
    EXPECT_EQ(valueAt(rpm, 140), "200");
}

// The legend and the text log read an unsigned 32-bit channel as unsigned, and its curve keeps the order of its values.
TEST_F(GraphTrace, AnUnsigned32BitChannelIsShownUnsigned)
{
    const uint32_t written = channelNamed("logger/flashDrive/transfer/bytesWritten");
    advanceLog(100);
    // As unsigned numbers these bits read 2147483647, 2147483648 and 4294967295.
    logSamples("logger/flashDrive/transfer/bytesWritten", eLogFrequency::hz25, {INT32_MAX, INT32_MIN, -1, -1});
    advanceLog(80);
    for (const auto& [tick, text] : {std::pair{139, "2147483647"}, {140, "2147483648"}, {160, "4294967295"}})
    {
        EXPECT_EQ(valueAt(written, tick), text);
        theLogStore->setCursorTick(tick);
        EXPECT_EQ(formatValueAtCursor(written), text);
    }
    // Compared as signed numbers, INT32_MIN would be the lowest and INT32_MAX the highest.
    EXPECT_EQ(theLogStore->channel(written)->getMinMax(), (eSampleRange{INT32_MAX, UINT32_MAX}));
}

// A channel imported from a DBC file shows every decimal of its factor and offset, in the legend as in the lists.
TEST_F(GraphTrace, ImportedCanChannelsShowEveryDecimalOfTheirScale)
{
    const std::string text = "BO_ 769 Temps: 8 ECU\n"
                             " SG_ Fine : 0|16@1- (0.0625,0) [0|0] \"\" X\n"
                             " SG_ Kelvin : 16|16@1+ (0.01,-273.15) [0|0] \"\" X\n"
                             " SG_ Whole : 32|32@1+ (1,0) [0|0] \"\" X\n";
    // The channels looked up below exist only after the import, so the test stops here if it
    // fails.
    ASSERT_TRUE(importDbcText(text));

    const struct
    {
        // The raw sample 27330 of Kelvin is 273.30 - 273.15 = 0.15. The factor 0.0625 asks for
        // four decimals, so 16 reads 1.0000.
        const char* name;
        std::vector<int32_t> samples;
        std::vector<const char*> shown;
    } cases[] = {
        {"Fine", {-1, 16}, {"-0.0625", "1.0000"}},
        {"Kelvin", {0, 27330}, {"-273.15", "0.15"}},
        {"Whole", {INT32_MIN, -1}, {"2147483648", "4294967295"}},
    };
    // All three channels have to be filled before the log advances again, so that their samples
    // start at the same tick 100.
    advanceLog(100);
    for (const auto& c : cases)
    {
        eLogBuffer& buffer = theLogStore->getBufferFor(channelRef::id(parseChannelRef(c.name)), eLogFrequency::hz25);
        for (const int32_t sample : c.samples)
            buffer.append(sample);
    }
    advanceLog(60);
    for (const auto& c : cases)
    {
        const uint32_t reference = parseChannelRef(c.name);
        for (size_t i = 0; i < c.samples.size(); ++i)
        {
            // The tick at which the period of sample i ends, the first one that shows it for i >
            // 0.
            const int tick = 120 + 20 * static_cast<int>(i);
            EXPECT_EQ(valueAt(reference, tick), c.shown[i]) << c.name;
            theLogStore->setCursorTick(tick);
            EXPECT_EQ(formatValueAtCursor(reference), c.shown[i]) << c.name;
        }
    }
}

// A float channel's samples that the float held and the channel cannot carry: the legend and the lists show no value,
// and the curve has a gap there, with no line to a number that none of them was.
TEST_F(GraphTrace, AFloatThatItsChannelCannotCarryIsAGapWithNoValue)
{
    const std::string text = "BO_ 259 Floats: 8 X\n"
                             " SG_ Ratio : 0|32@1- (1,0) [0|0] \"\" X\n"
                             "SIG_VALTYPE_ 259 Ratio : 1;\n";
    ASSERT_TRUE(importDbcText(text));
    const uint32_t ratio = parseChannelRef("Ratio");

    // INT32_MIN stands for a sample without a value. The number next to it, -2147483647, is an
    // ordinary sample and reads -2147483.647 in thousandths.
    const std::vector<int32_t> samples = {50'000, INT32_MIN, 60'500, INT32_MIN, INT32_MIN, 70'000, -2'147'483'647};
    const std::vector<const char*> shown = {"50.000", "---", "60.500", "---", "---", "70.000", "-2147483.647"};
    advanceLog(100);
    eLogBuffer& buffer = theLogStore->getBufferFor(channelRef::id(ratio), eLogFrequency::hz25);
    for (const int32_t sample : samples)
        buffer.append(sample);
    advanceLog(20 * std::ssize(samples) + 20);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const int tick = 120 + 20 * static_cast<int>(i);
        EXPECT_EQ(valueAt(ratio, tick), shown[i]) << i;
        theLogStore->setCursorTick(tick);
        EXPECT_EQ(formatValueAtCursor(ratio), shown[i]) << i;
    }

    // The axis fits the samples that have a value.
    eChannelSelection selection;
    selection.setChannel(ratio);
    const eDisplayRange range = getDisplayRange(selection);
    EXPECT_DOUBLE_EQ(range.min, -2147483.647);
    EXPECT_DOUBLE_EQ(range.max, 70.0);

    // A column for each sample: the gaps are where the samples without a value are, and nowhere else.
    const eTrace trace = traceOf(ratio, 0.25, 100);
    // At a zoom of 0.25 the 20 ticks of a sample take 5 pixels, so no two samples share a column.
    // A gap is a column of its own in the list, not a missing one.
    const std::vector<eTraceColumn> columns = traceColumns(trace, buffer);
    ASSERT_EQ(columns.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        EXPECT_EQ(columns[i].isGap(), samples[i] == INT32_MIN) << i;

    // Without the last sample, which lies far below, nothing is drawn below the values of 50 to 70.
    std::vector<eTraceColumn> drawn = columns;
    drawn.pop_back();
    canvas.reset(plot.GetSize(), black);
    canvas.drawColumns(drawn, eRgb{255, 255, 255}, false);
    // On this scale 50 lies on row 57 and 70 on row 37. A gap drawn as a very low number would
    // pull a line down through these rows.
    for (int y = 60; y < plot.height; ++y)
        EXPECT_THAT(inkInRow(y), testing::IsEmpty()) << "row " << y;
    EXPECT_THAT(inkInRow(57), testing::Not(testing::IsEmpty())) << "the curve at 50";
}

// A text log and the other panes show the sample that the legend shows, wherever the cursor stands.
TEST_F(GraphTrace, TheTextLogShowsTheSampleOfTheLegend)
{
    advanceLog(100);
    logSamples("engine/rpm", eLogFrequency::hz25, {6000, 6098, 6200, 5950});
    advanceLog(80);
    for (int tick = 100; tick < 180; ++tick)
    {
        theLogStore->setCursorTick(tick);
        // A missing value becomes "none", which the legend never gives here, so it cannot pass as
        // an empty text.
        EXPECT_EQ(formatValueAtCursor(rpm).value_or("none"), valueAt(rpm, tick)) << tick;
    }
    theLogStore->setCursorTick(140);
    // A fixed value as well, since the loop would also pass if both sides chose the same wrong
    // sample.
    EXPECT_EQ(formatValueAtCursor(rpm), "6098");
}

TEST_F(GraphTrace, ABitFieldIsDrawnAsLanesAndOneOfItsBitsAsACurve)
{
    const uint32_t errors = channelNamed("communication/can2/errors");
    const std::vector<eParamListEntry>& bits = theLogMap->getChannelDef(errors).getLogParamList()->entries;
    // The entries of the list hold bit numbers. The first bit is set in all samples but one, and
    // that one has the second bit instead.
    std::vector<int32_t> samples(4000, 1 << bits.at(0).value);
    samples[1005] = 1 << bits.at(1).value;
    logSamples("communication/can2/errors", everyTick, samples);
    advanceLog(4000);

    // Ten samples share a column here, and the single one with the second bit must still light its
    // lane. A lane whose bit is not set is dark grey.
    draw(traceOf(errors, 0.1));
    const auto lane = [&](int index, int x) { return canvas.pixel(x, bitLaneRect(plot, index, std::ssize(bits)).y); };
    EXPECT_EQ((std::array{lane(0, 50), lane(1, 99)}), (std::array{ink, ink}));
    EXPECT_EQ(lane(1, 50), (eRgb{53, 53, 53}));
    EXPECT_EQ(valueAt(errors, 10), "");

    const uint32_t bit = channelRef::makeBit(errors, bits[1].value);
    // Sample 1005 ends its period at tick 1006, so the bit reads "0" at 1005 and "1" one tick
    // later.
    EXPECT_EQ(valueAt(bit, 1005) + valueAt(bit, 1006), "01");
}

TEST_F(GraphTrace, SixteenByteSamplesAreAGreyStripAlsoBesideOtherChannels)
{
    const uint32_t label = channelNamed("logger/flashDrive/volumeLabel");
    // At a zoom of 0.5 two neighbouring samples share a column. Whichever two they are, the first
    // byte averages (100 + 200) / 2 = 150 and the second stays 7.
    for (const uint8_t first : {100, 200, 100, 200})
        theLogStore->getBufferFor(label, everyTick).appendRecord({first, 7});
    advanceLog(4);

    eTrace trace = traceOf(label, 0.5);
    trace.kind = {};
    draw(trace);
    EXPECT_EQ(canvas.pixel(1, 12), (eRgb{150, 150, 150}));
    EXPECT_EQ(canvas.pixel(1, 12 + 6), (eRgb{7, 7, 7}));
    EXPECT_EQ(cursorValue(trace).valueText, "0.0 - 100.0");
    // The legend gives a span instead of a single value, so there is no height to mark on the
    // plot.
    EXPECT_EQ(cursorValue(trace).valueY, std::nullopt);
}
