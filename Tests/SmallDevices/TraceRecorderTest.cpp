#include "SmallDevice/TraceRecorder.h"

#include "Support/Sandbox.h"

#include <clocale>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
constexpr std::array<uint8_t, 8> bytes{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

std::string line(const eTSTraceEntry& entry, uint32_t number)
{
    char out[traceLineCapacity + 1];
    return formatTraceLine(entry, number, out);
}
} // namespace

TEST(TraceRecorder, FormatsLinesWithADotInAnyLocale)
{
    EXPECT_EQ(line({0x123, 2, false, true, bytes, 1234567}, 1), "     1:      1234.6  Rx          123  2  01 02\n");
    EXPECT_EQ(line({0x20001234, 8, true, false, bytes, 0}, 999999), "999999:         0.0  Tx     00001234  8  RTR\n");
    EXPECT_EQ(line({0x7FF, 0, false, true, bytes, 10000000000000ull + 500}, 2),
              "     2:         0.5  Rx          7FF  0  \n");

    eSandbox sandbox;
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (previous)
    {
        EXPECT_EQ(line({0x123, 1, false, true, bytes, 1234567}, 1), "     1:      1234.6  Rx          123  1  01\n");
        std::setlocale(LC_NUMERIC, "C");
    }
}

// The offset is written by hand: it must read as the C library prints the same double, halfway cases included.
TEST(TraceRecorder, WritesTheOffsetAsPrintfRoundsIt)
{
    std::vector<uint64_t> times;
    for (uint64_t base : {0ull, 1000ull, 123456789000ull, 9999999999000ull})
        for (uint64_t micro = 0; micro < 1000; ++micro)
            times.push_back(base + micro);
    times.push_back(9999999999999ull);
    for (const uint64_t time : times)
    {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%12.1f", static_cast<double>(time) / 1000.0);
        EXPECT_EQ(line({0x123, 0, false, true, bytes, time}, 7).substr(7, std::strlen(expected)), expected) << time;
    }
    EXPECT_EQ(line({0x5, 1, false, false, bytes, 0}, 12345678), "12345678:         0.0  Tx          005  1  01\n");
}

TEST(TraceRecorder, KeepsTheNewestEntriesAndAlignsSentOnes)
{
    eTSTraceRecorder trace;
    for (uint32_t i = 0; i < eTSTraceRecorder::maxEntries + 1; ++i)
        trace.addFrame(i, bytes, 1, i, false, true);
    EXPECT_EQ(trace.entries().size(), eTSTraceRecorder::maxEntries);
    EXPECT_EQ(trace.entries().front().id, 1u);
    trace.clear();
    EXPECT_TRUE(trace.entries().empty());

    const struct
    {
        bool received;
        uint64_t time, aligned;
    } walk[] = {
        {false, 50, 50},   // Before the first received entry: only lowered to the next one.
        {false, 150, 100}, //
        {true, 100, 100},  //
        {false, 90, 100},  // Raised to the one before.
        {false, 300, 200}, // Lowered to the one after.
        {true, 200, 200},  //
        {false, 10, 200},  // After the last: raised, never lowered.
        {false, 900, 900},
    };
    for (const auto& w : walk)
        trace.addFrame(0x100, bytes, 1, w.time, false, w.received);
    trace.alignTransmitTimes();
    for (size_t i = 0; i < std::size(walk); ++i)
        EXPECT_EQ(trace.entries()[i].timeStamp, walk[i].aligned) << i;
}

TEST(TraceRecorder, WritesTheFileOrSaysWhy)
{
    eSandbox sandbox;
    eTSTraceRecorder trace;
    trace.addFrame(0x123, bytes, 2, 1234567, false, true);
    trace.addFrame(0x123, bytes, 2, 1000, false, false);
    const wxString path = sandbox.tempPath("bus.trace");
    wxString error;
    ASSERT_TRUE(trace.writeTraceFile(path, "2026-12-29 05:00:00", error)) << error;
    EXPECT_EQ(eSandbox::readFile(path), ";\n;Start time: 2026-12-29 05:00:00\n;Program:    HALVORN Tarsel v90.3\n;\n"
                                        ";Number  Offset[ms]  Type   ID (hex) DLC    Data bytes (hex)\n"
                                        ";------  ----------  -----  --------  -  -----------------------\n"
                                        "     1:      1234.6  Rx          123  2  01 02\n"
                                        "     2:      1234.6  Tx          123  2  01 02\n");

    EXPECT_FALSE(trace.writeTraceFile(sandbox.tempPath("missing/folder/bus.trace"), "", error));
    EXPECT_TRUE(error.Contains("Cannot open file")) << error;

    const wxString old = sandbox.writeFile("old.trace", "the earlier trace");
    {
        eFullDisk full{200};
        EXPECT_FALSE(trace.writeTraceFile(old, "", error));
    }
    EXPECT_EQ(eSandbox::readFile(old), "the earlier trace");
}
