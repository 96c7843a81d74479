// Exporting ten minutes of eight 500 Hz channels, against a bare loop that formats as many numbers and writes them.
#include "Bench.h"
#include "Support/ModelTest.h"
#include "Support/TestLog.h"
#include "UI/Graphs/Analysis/GraphLogExporter.h"

#include <charconv>
#include <fstream>
#include <random>

namespace
{
constexpr int ticks = 10 * 60 * ticksPerSecond;
// Raw values run from 0 to 9998, both in the log and in the bare loop, so that the two sides
// format numbers of similar length.
constexpr int largestRaw = 9999;
constexpr const char* names[] = {"engine/rpm",      "sensors/map",    "sensors/clt",        "sensors/oilPress",
                                 "sensors/lambda1", "ignition/angle", "ecu/batteryVoltage", "sensors/lambda2"};

// Looks the dividers up once, before the loop, so that the loop itself holds only formatting and
// writing.
void writeNumbers(const wxString& path, const std::vector<eChannelSelection>& channels)
{
    std::vector<double> dividers;
    for (const eChannelSelection& channel : channels)
        dividers.push_back(theLogMap->getChannelDef(channel.id()).divider);

    std::ofstream file{path.utf8_string()};
    char line[512];
    for (int tick = 0; tick < ticks; ++tick)
    {
        // Returns the end of the text just written, where the next number starts: the numbers of a
        // tick stand back to back, with no separator or terminator.
        const auto addFixed = [&](char* at, double value) {
            return std::to_chars(at, std::end(line), value, std::chars_format::fixed, 3).ptr;
        };
        char* end = addFixed(line, static_cast<double>(tick) / ticksPerSecond);
        const int raw = tick % largestRaw;
        // A divider of 1 leaves an integer; others give three decimals, so raw 1234 with divider
        // 10 becomes 123.400.
        for (const double divider : dividers)
            end = divider == 1 ? std::to_chars(end, std::end(line), raw).ptr : addFixed(end, raw / divider);
        file.write(line, end - line);
    }
}

double measure()
{
    const eSandbox sandbox;
    const eModelObjects model;
    loadShippedDescription();

    // Default-seeded, so every run of the benchmark exports the same values.
    std::minstd_rand random;
    std::vector<eChannelSelection> channels;
    for (const char* name : names)
    {
        channels.emplace_back().setChannel(channelNamed(name));
        eLogBuffer& run = theLogStore->getBufferFor(channelNamed(name), eLogFrequency::hz500);
        for (int tick = 0; tick < ticks; ++tick)
            run.append(static_cast<int32_t>(random() % largestRaw));
    }
    // Comes after every channel has its samples, and moves the end to the same tick that the
    // export gets as its upper bound.
    theLogStore->advanceEnd(ticks);

    const double ours = bestSeconds([&] {
        if (!eExportCSV{}.exportToFile(sandbox.tempPath("log.csv"), channels, 0, ticks))
            throw std::runtime_error{"The export failed."};
    });
    // The best of five exports over the best of five bare loops: 0.6 s against 0.4 s gives 1.5,
    // within the limit of 2.
    return ours / bestSeconds([&] { writeNumbers(sandbox.tempPath("numbers"), channels); });
}

const eBenchmark benchmark{"csv-export", 2.0, measure};
} // namespace
