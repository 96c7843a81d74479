// The CSV export, the channel report and the scatter plot, on logs made by hand.

#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Support/DbcText.h"
#include "Support/ModelTest.h"
#include "Support/TestLog.h"
#include "UI/Graphs/Analysis/ChannelReport.h"
#include "UI/Graphs/Analysis/GraphLogExporter.h"
#include "UI/Graphs/Analysis/ScatterPlot.h"
#include "UI/Graphs/Analysis/ScatterPlotCanvas.h"
#include "UI/Graphs/Analysis/ScatterPlotConfig.h"

#include <cstring>
#include <numeric>

using testing::ElementsAre;

namespace
{
// The report and some scatter plot paths below name channels in the ecu.* form. Samples logged
// here as engine/rpm turn up there as ecu.rpm.
constexpr const char* rpm = "engine/rpm";
constexpr const char* pressure = "sensors/map";
constexpr const char* coolant = "sensors/clt";
constexpr const char* angle = "ignition/angle";

using eSamples = std::vector<int32_t>;

// Side by side, one sample for each step.
void logSteps(const std::map<wxString, eSamples>& channels)
{
    // The end of the log is moved once, after all channels have been appended, which is what puts
    // their samples side by side. The distance comes from the first channel in map order, so the
    // map must not be empty and its vectors should be equally long. A further call continues where
    // the last one ended.
    for (const auto& [name, samples] : channels)
    {
        eLogBuffer& run = theLogStore->getBufferFor(channelNamed(name), eLogFrequency::hz25);
        for (const int32_t sample : samples)
            run.append(sample);
    }
    theLogStore->advanceEnd(static_cast<int>(channels.begin()->second.size()) * ticksPerFrame);
}

class CsvExport : public eModelTest
{
protected:
    // Each name is bound before the export. A name that matches no channel is still passed on, and
    // the exporter then writes no column for it. The result is false if the file could not be
    // written.
    bool write(const std::vector<wxString>& names, int startTick = 0, int endTick = INT_MAX)
    {
        std::vector<eChannelSelection> channels(names.size());
        for (size_t i = 0; i < names.size(); ++i)
        {
            channels[i].setName(names[i]);
            channels[i].rebind();
        }
        return eExportCSV{}.exportToFile(path, channels, startTick, endTick);
    }

    std::string exported(const std::vector<wxString>& names, int startTick = 0, int endTick = INT_MAX)
    {
        EXPECT_TRUE(write(names, startTick, endTick));
        return readFile(path);
    }

    // All exports of a test go to the same path, so a later one meets the file of the one before.
    const wxString path = tempPath("log.csv");
};

TEST_F(CsvExport, WritesALineForEachSampleOfTheRange)
{
    appendLogSamples(channelNamed(coolant), eLogFrequency::hz10, {-5, 20, 21, 22});
    EXPECT_EQ(exported({coolant}), "TIME;sensors/clt\r\n0.000;-5\r\n0.100;20\r\n0.200;21\r\n0.300;22\r\n");
    // At 500 ticks a second the four samples lie at ticks 0, 50, 100 and 150. The range from 1 to
    // 150 gives the two in the middle, so its end is exclusive, and a range from 50 to 50 is empty
    // though a sample lies at 50.
    EXPECT_EQ(exported({coolant}, 1, 150), "TIME;sensors/clt\r\n0.100;20\r\n0.200;21\r\n");
    EXPECT_EQ(exported({coolant}, 50, 50), "TIME;sensors/clt\r\n");
    EXPECT_EQ(exported({"no/such/channel"}), "TIME\r\n");
}

TEST_F(CsvExport, AColumnWithoutASampleIsEmpty)
{
    const char* records = "logger/flashDrive/volumeLabel";
    theLogStore->getBufferFor(channelNamed(records), eLogFrequency::hz1).appendRecord({1, 2, 3, 4});
    // Unlike logSteps(), two calls of appendLogSamples() follow each other in time: the angle is
    // at 0.000 and the speed one 500 Hz step later, at 0.002. Each row therefore lacks the other's
    // value, and the channel that holds records has an empty cell in both.
    appendLogSamples(channelNamed(angle), eLogFrequency::hz500, {-27});
    appendLogSamples(channelNamed(rpm), eLogFrequency::hz500, {900});
    EXPECT_EQ(exported({angle, records, rpm}),
              "TIME;ignition/angle;logger/flashDrive/volumeLabel;engine/rpm\r\n0.000;-2.700;;\r\n0.002;;;900\r\n");
}

// An unsigned 32-bit channel keeps its value from the sign bit on: the log holds the bits, the file the number.
TEST_F(CsvExport, AnUnsigned32BitChannelIsWrittenUnsigned)
{
    const char* written = "logger/flashDrive/transfer/bytesWritten";
    // The first two samples lie on either side of the sign bit, 2147483647 and 2147483648. In -1
    // all 32 bits are set, which gives 4294967295.
    appendLogSamples(channelNamed(written), eLogFrequency::hz10, {INT32_MAX, INT32_MIN, -1});
    EXPECT_EQ(exported({written}),
              "TIME;logger/flashDrive/transfer/bytesWritten\r\n0.000;2147483647\r\n0.100;2147483648\r\n"
              "0.200;4294967295\r\n");
}

TEST_F(CsvExport, TheDividerChoosesTheDecimals)
{
    appendLogSamples(channelNamed(angle), eLogFrequency::hz500, {-12345});
    // -12345 / 10,000,000 needs seven decimals. With its usual divider the same channel is written
    // with three, as -2.700 in the test above.
    theLogMap->getChannelDef(channelNamed(angle)).divider = 10'000'000;
    EXPECT_EQ(exported({angle}), "TIME;ignition/angle\r\n0.000;-0.0012345\r\n");
}

TEST_F(CsvExport, ALongLogLosesNoSampleAndAFullDiskIsAFailure)
{
    eSamples samples(3000);
    std::iota(samples.begin(), samples.end(), 0);
    appendLogSamples(channelNamed(rpm), eLogFrequency::hz100, samples);
    std::string expected = "TIME;engine/rpm\r\n";
    for (const int32_t sample : samples)
        expected += wxString::Format("%.3f;%d\r\n", sample / 100.0, sample).ToStdString();
    // Compared as a bool, so that a failure does not print two texts of 3000 lines.
    EXPECT_TRUE(exported({rpm}) == expected);

    // Stays in scope to the end of the test, so the export below runs under it.
    const eFullDisk full{1000};
    EXPECT_FALSE(write({rpm, rpm}));
    // The failed export had two columns. Finding the text with one column shows that the earlier
    // file was left whole.
    EXPECT_TRUE(readFile(path) == expected);
}

// Channels imported from a DBC file scale by fractions: the file holds every value as the graph shows it, and a
// large value with all its decimals.
TEST_F(CsvExport, ImportedCanChannelsKeepTheirDecimals)
{
    // The factor sets the number of decimals: 0.5 gives one, 0.01 two, 0.001 three and 1 none.
    // Coolant 249 becomes 249 * 0.5 - 40 = 84.5, and 250 is written as 85.0, not 85. The odometer
    // values have more digits than a 32-bit float can hold.
    const std::string text = "BO_ 256 Engine: 8 ECU\n"
                             " SG_ Coolant : 0|8@1+ (0.5,-40) [0|0] \"\" X\n"
                             " SG_ Pressure : 8|16@1+ (0.01,0) [0|0] \"\" X\n"
                             " SG_ Odometer : 32|32@1- (0.001,0) [0|0] \"\" X\n"
                             " SG_ Count : 24|8@1+ (1,0) [0|0] \"\" X\n";
    ASSERT_TRUE(importDbcText(text));

    const std::map<wxString, eSamples> raw = {{"Coolant", {249, 250}},
                                              {"Pressure", {8450, 24614}},
                                              {"Odometer", {87356403, -871251986}},
                                              {"Count", {7, 200}}};
    logSteps(raw);
    EXPECT_EQ(exported({"Coolant", "Pressure", "Odometer", "Count"}), "TIME;Coolant;Pressure;Odometer;Count\r\n"
                                                                      "0.000;84.5;84.50;87356.403;7\r\n"
                                                                      "0.040;85.0;246.14;-871251.986;200\r\n");

    // What the graph shows of each sample is in the file.
    const std::string file = readFile(path);
    for (const auto& [name, samples] : raw)
        for (const int32_t sample : samples)
        {
            // The separator in front ties the match to the start of a cell, so digits within a
            // longer number do not pass for the value.
            const wxString shown = theLogMap->getChannelDef(channelRef::id(parseChannelRef(name))).formatRaw(sample);
            EXPECT_THAT(file, testing::HasSubstr(";" + shown.utf8_string())) << name;
        }
}

// A float that its channel cannot carry is an empty cell, never another number; the others keep their decimals.
TEST_F(CsvExport, AFloatThatItsChannelCannotCarryIsAnEmptyCell)
{
    // SIG_VALTYPE_ with 1 makes Ratio a 32-bit float, while Count stays a signed integer. Ratio is
    // logged in thousandths, so 1500 is 1.500, and INT32_MIN stands for a value that did not fit.
    // The value next to it, -2147483647, is an ordinary number again.
    const std::string text = "BO_ 259 Floats: 8 X\n"
                             " SG_ Ratio : 0|32@1- (1,0) [0|0] \"\" X\n"
                             " SG_ Count : 32|32@1- (0.001,0) [0|0] \"\" X\n"
                             "SIG_VALTYPE_ 259 Ratio : 1;\n";
    ASSERT_TRUE(importDbcText(text));

    // The lowest value of a channel that is no float is a number like any other.
    logSteps({{"Ratio", {1500, INT32_MIN, -2'147'483'647, 0}}, {"Count", {1, INT32_MIN, 2, INT32_MIN}}});
    EXPECT_EQ(exported({"Ratio", "Count"}), "TIME;Ratio;Count\r\n"
                                            "0.000;1.500;0.001\r\n"
                                            "0.040;;-2147483.648\r\n"
                                            "0.080;-2147483.647;0.002\r\n"
                                            "0.120;0.000;-2147483.648\r\n");
}

class ChannelReport : public eModelTest
{
protected:
    // Updates the report first, so a test sees what it has just logged. The name must be among the
    // entries, as the result of the search is used unchecked. The texts are the minimum, the
    // maximum and the average.
    std::array<wxString, 3> row(const wxString& name)
    {
        report.update();
        return std::ranges::find(report.entries(), name, &eChannelReportEntry::name)->texts();
    }

    eChannelReport report;
};

TEST_F(ChannelReport, CountsTheOtherChannelsOnlyWhileTheEngineRunsAndGrowsWithTheLog)
{
    EXPECT_THAT(row("ecu.rpm"), ElementsAre("-", "-", "-"));
    for (const eChannelReportEntry& entry : report.entries())
    {
        EXPECT_NE(entry.channel.channelId(), noChannel) << entry.name;
        EXPECT_NE(entry.label(), entry.name);
    }
    EXPECT_EQ(report.entries().front().label(), "Engine RPM");

    // Engine speed counts at any value: (0 + 499 + 500) / 3 = 333. Coolant has samples at the same
    // steps but stays empty, because 500 does not yet count as a running engine.
    logSteps({{rpm, {0, 499, 500}}, {coolant, {70, 70, 70}}});
    EXPECT_THAT(row("ecu.rpm"), ElementsAre("0", "500", "333"));
    EXPECT_THAT(row("ecu.clt"), ElementsAre("-", "-", "-"));

    // At 501 the engine runs. Had the three earlier coolant samples of 70 been counted, they would
    // show as the maximum. The average of -1 and -2 is -1.5, shown as -1, and that of all five
    // speeds is 4500 / 5 = 900.
    logSteps({{rpm, {501, 3000}}, {coolant, {-1, -2}}});
    EXPECT_THAT(row("ecu.rpm"), ElementsAre("0", "3000", "900"));
    EXPECT_THAT(row("ecu.clt"), ElementsAre("-2", "-1", "-1"));
    EXPECT_THAT(row("ecu.ignAngle"), ElementsAre("-", "-", "-"));

    logSteps({{rpm, {3000}}, {angle, {125}}});
    EXPECT_THAT(row("ecu.ignAngle"), ElementsAre("12.5", "12.5", "12.5"));
}

TEST_F(ChannelReport, ForgetsSamplesThatAreReplacedOrTrimmedAway)
{
    logSteps({{rpm, {7000}}});
    report.update();
    theLogStore->clear();
    logSteps({{rpm, {6000, 1000}}});
    // Must be asked before row(), which updates the report. The new log is longer than the one
    // already read, so its length alone does not tell that the samples were replaced. A report
    // that merely read on would keep the 7000.
    EXPECT_TRUE(report.isStale());
    EXPECT_THAT(row("ecu.rpm"), ElementsAre("1000", "6000", "3500"));

    logSteps({{rpm, eSamples(100 * framesPerSecond, 1000)}});
    // The 6000 has to be counted before the trim, or there would be nothing to forget. The 100
    // seconds of 1000 that follow push it out of the last ten.
    report.update();
    theLogStore->keepLastSeconds(10);
    EXPECT_THAT(row("ecu.rpm"), ElementsAre("1000", "1000", "1000"));
}

class ScatterPlot : public eModelTest
{
protected:
    // fromPath() sets the names, and rebind() then finds their channels. A config that is replaced
    // later needs its own rebind().
    ScatterPlot() { config.rebind(); }

    // Nothing where no dot is.
    std::optional<eRgb> dotOfStep(int step, eStepRange highlight = {})
    {
        plot.update(config, size, highlight);
        // Positions count from the corner of the plot, but the picture has a border of one dot
        // radius, so that dots on the edge are drawn whole. value() throws if the step has no
        // position. A dot hidden by the gating still has one and is recognised by its transparent
        // pixel.
        const wxPoint at = plot.positionOfStep(step).value() + wxSize{eScatterPlot::dotRadius, eScatterPlot::dotRadius};
        const wxImage& picture = plot.picture();
        if (picture.IsTransparent(at.x, at.y))
            return std::nullopt;
        return eRgb{picture.GetRed(at.x, at.y), picture.GetGreen(at.x, at.y), picture.GetBlue(at.x, at.y)};
    }

    const wxSize size{400, 200};
    eScatterPlotConfig config = eScatterPlotConfig::fromPath("sensors/map\tsensors/clt\tecu.rpm");
    eScatterPlot plot;
};

TEST_F(ScatterPlot, DotsTakeTheirPlaceAndColourAndObeyTheGating)
{
    logSteps({{pressure, {100, 150, 200}}, {coolant, {10, 30, 90}}, {rpm, {0, 2000, 4000}}});
    EXPECT_EQ(dotOfStep(0), (eRgb{0, 0, 255}));
    EXPECT_EQ(dotOfStep(1), eScatterPlot::rampColour(119));
    EXPECT_EQ(dotOfStep(2), eScatterPlot::rampColour(239));
    // Pressure 150 is halfway from 100 to 200, so x is 200 of 400. Coolant 30 is a quarter of the
    // way from 10 to 90, so the dot lies 50 above the bottom, at y 150. Its speed of 2000 is half
    // of 4000, which gives ramp colour 119 of 239.
    EXPECT_EQ(plot.positionOfStep(1), wxPoint(200, 150));
    EXPECT_EQ(dotOfStep(1, {1, 1}), (eRgb{255, 255, 255}));
    EXPECT_EQ(dotOfStep(2, {1, 1}), eScatterPlot::rampColour(239));

    // The lower limit is kept and the upper one is not: 2000 has a dot, 4000 has none. The colour
    // scale now begins at the lower limit, so 2000 moves from ramp colour 119 to 0. A highlight
    // does not bring back a discarded dot.
    config.gating = {.discardBelow = true, .belowValue = 2000, .discardAbove = true, .aboveValue = 4000};
    EXPECT_EQ(dotOfStep(0, {0, 2}), std::nullopt);
    EXPECT_EQ(dotOfStep(1), eScatterPlot::rampColour(0));
    EXPECT_EQ(dotOfStep(2), std::nullopt);
}

// A float that its channel could not carry has no dot, and its scale is that of the samples that have a value.
TEST_F(ScatterPlot, AFloatThatItsChannelCannotCarryHasNoDot)
{
    const std::string text = "BO_ 259 Floats: 8 X\n"
                             " SG_ Ratio : 0|32@1- (1,0) [0|0] \"\" X\n"
                             "SIG_VALTYPE_ 259 Ratio : 1;\n";
    ASSERT_TRUE(importDbcText(text));
    config = eScatterPlotConfig::fromPath("Ratio\tsensors/clt\tecu.rpm");
    // Comes after the import, since Ratio is not a channel before that.
    config.rebind();

    logSteps({{"Ratio", {1500, INT32_MIN, 2500}}, {coolant, {10, 30, 90}}, {rpm, {0, 2000, 4000}}});
    plot.update(config, size);
    // 1500 and 2500 span the full width. If INT32_MIN took part in the scale, both would be
    // pressed together at the right edge.
    EXPECT_EQ(plot.positionOfStep(0), wxPoint(0, 200));
    EXPECT_EQ(plot.positionOfStep(1), std::nullopt) << "no dot stands for the value that the channel could not carry";
    EXPECT_EQ(plot.positionOfStep(2), wxPoint(400, 0));
    EXPECT_TRUE(dotOfStep(0).has_value());
}

TEST_F(ScatterPlot, AGrowingLogGivesThePictureOfTheWholeLog)
{
    // 200 and 250 widen the scales, so dots already drawn must move. 150, 120 and 130 lie within
    // them and can be added to the picture as it is. Each new sample must be reported as a change.
    for (const int32_t value : {100, 200, 150, 120, 250, 130})
    {
        logSteps({{pressure, {value}}, {coolant, {value / 3}}, {rpm, {value * 10}}});
        EXPECT_TRUE(plot.update(config, size));
    }
    EXPECT_FALSE(plot.update(config, size));

    eScatterPlot whole;
    whole.update(config, size);
    const int pixels = whole.picture().GetWidth() * whole.picture().GetHeight();
    // Compares the colours only, as wxImage keeps transparency apart from GetData().
    EXPECT_EQ(std::memcmp(plot.picture().GetData(), whole.picture().GetData(), pixels * sizeof(eRgb)), 0);
}

TEST_F(ScatterPlot, ConstantAndUnknownChannelsStillHaveScales)
{
    config.y.setName("no/such/channel");
    // Both ranges are a single value and y has no samples, so a scale taken straight from the data
    // would have no width to divide by. A constant speed of 0 gets the range 0 to 1000 instead.
    logSteps({{pressure, {100, 100}}, {rpm, {0, 0}}});
    EXPECT_TRUE(dotOfStep(1));
    EXPECT_EQ(plot.colourAxis().range, (eSampleRange{0, 1000}));
    EXPECT_FALSE(plot.xAxis().ticks(size.x, 50).empty());
    EXPECT_EQ(plot.yAxis().ticks(size.y, 50).size(), 2u);
}

TEST_F(ScatterPlot, TicksFallOnRoundValues)
{
    // Writes the ticks as one text, with a bar for each half step, which has no label. Ranges are
    // raw samples, lengths are pixels.
    const auto labels = [](const char* name, eSampleRange range, int length = 300, int leastSpacing = 0) {
        std::string text;
        for (const eScatterAxis::eTick& tick : eScatterAxis{channelNamed(name), range}.ticks(length, 50, leastSpacing))
            text += tick.isHalfStep ? "| " : tick.label.ToStdString() + " ";
        return text;
    };
    EXPECT_EQ(labels(rpm, {0, 2500}), "0 | 1000 | 2000 | ");
    EXPECT_EQ(labels(rpm, {0, 1400}), "0 500 1000 ");
    // In 85 pixels, 500 rpm take 85 * 500 / 1700 = 25 pixels and get labels. In 70 pixels they
    // take about 20.6, which is too close until a least spacing of 18 is passed.
    EXPECT_EQ(labels(rpm, {200, 1900}, 85), "500 1000 1500 ");
    EXPECT_EQ(labels(rpm, {200, 1900}, 70), "1000 ");
    EXPECT_EQ(labels(rpm, {200, 1900}, 70, 18), "500 1000 1500 ");
    EXPECT_EQ(labels(rpm, {0, 2}), "0 1 2 ");
    // Raw -3 to 7 is -0.3 to 0.7 degrees. The ticks lie at multiples of 0.2 inside the range and
    // not at its ends.
    EXPECT_EQ(labels(angle, {-3, 7}), "-0.2 0.0 0.2 0.4 0.6 ");
}

TEST(ScatterPlotTitles, AnUpwardTitleIsCentredOnThePlotButStaysWithinTheCanvas)
{
    // Plot from 40 to 196 in a canvas 250 high; the foot is where the text begins, its top `length` above.
    const wxRect plot{72, 40, 300, 156};
    // The middle of the plot is 40 + 78 = 118. A length of 100 is centred with its foot at 168. A
    // length of 240 would begin at 238 and end at -2, so it moves down to 242, which leaves 2 at
    // the top. With 246 the foot is at 248 and 2 are left at both ends.
    const struct
    {
        int length, foot;
    } cases[] = {{100, 168}, {240, 242}, {246, 248}};
    for (const auto& [length, foot] : cases)
    {
        EXPECT_EQ(verticalTitleFoot(length, plot, 250), foot) << length;
        EXPECT_GE(foot - length, 0) << length;
        EXPECT_LE(foot, 250) << length;
    }
}

TEST(ScatterPlotTitles, ATitleTooLongKeepsItsUnit)
{
    // Counting characters in place of pixels makes the widths exact and independent of fonts.
    const auto chars = [](const wxString& text) { return static_cast<int>(text.length()); };
    const wxString title = "Sensors Manifold pressure\n [kPa]"; // 25 + 6 characters.
    // The line break marks where the unit begins and is not shown. At 30, 23 characters, the
    // ellipsis and the 6 of the unit just fit. At 7 the ellipsis and the unit would leave no room
    // for a letter of the name, so the unit is dropped.
    const struct
    {
        int width;
        std::string shown;
    } cases[] = {
        {31, "Sensors Manifold pressure [kPa]"},
        {40, "Sensors Manifold pressure [kPa]"},
        {30, "Sensors Manifold pressu\u2026 [kPa]"},
        {14, "Sensors\u2026 [kPa]"},
        {8, "S\u2026 [kPa]"},
        {7, "Sensor\u2026"},
    };
    for (const auto& [width, shown] : cases)
    {
        const wxString fitted = fittedTitle(title, width, chars);
        EXPECT_EQ(fitted.utf8_string(), shown) << width;
        EXPECT_LE(chars(fitted), width) << width;
    }
    EXPECT_EQ(fittedTitle("Not a channel", 20, chars), "Not a channel");
    EXPECT_EQ(fittedTitle("Not a channel", 8, chars).utf8_string(), "Not a c\u2026");
}

TEST_F(ScatterPlot, OldPathsAreSplitAtSlashes)
{
    // Names such as sensors/map contain slashes themselves, so paths are now written with tabs.
    // Missing names become empty fields, which keeps the two tabs in place.
    const auto names = [](const char* path) { return eScatterPlotConfig::fromPath(path).toPath(); };
    EXPECT_EQ(names("ecu.map/ecu.rpm/ecu.lambda1"), "ecu.map\tecu.rpm\tecu.lambda1");
    EXPECT_EQ(names("ecu.map/ecu.rpm"), "ecu.map\tecu.rpm\t");
    EXPECT_EQ(names("ecu.map"), "ecu.map\t\t");
}
} // namespace
