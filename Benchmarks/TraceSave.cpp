// Saving a full CAN trace of 999,999 frames, against formatting as many lines bare and writing them.
#include "Bench.h"
#include "SmallDevice/TraceRecorder.h"
#include "Support/Sandbox.h"

#include <cstdio>
#include <fstream>
#include <random>

namespace
{
void writeBare(const wxString& path, const eTSTraceRecorder& trace)
{
    std::ofstream file{path.utf8_string()};
    char line[128];
    uint32_t number = 0;
    for (const eTSTraceEntry& e : trace.entries())
    {
        const int n =
            std::snprintf(line, sizeof line, "%6u:%12.1f  %s     %8X  %i  %02X %02X %02X %02X %02X %02X %02X %02X\n",
                          ++number, static_cast<double>(e.timeStamp) / 1000.0, e.received ? "Rx" : "Tx", e.id, e.length,
                          e.data[0], e.data[1], e.data[2], e.data[3], e.data[4], e.data[5], e.data[6], e.data[7]);
        file.write(line, n);
    }
}

double measure()
{
    const eSandbox sandbox;
    eTSTraceRecorder trace;
    std::minstd_rand random;
    uint64_t time = 0;
    for (size_t i = 0; i < eTSTraceRecorder::maxEntries; ++i)
    {
        std::array<uint8_t, 8> data{};
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(random());
        time += 50 + random() % 200;
        trace.addFrame(0x600 + static_cast<uint32_t>(random() % 64), data, 8, time, false, random() % 8 != 0);
    }
    const wxString path = sandbox.tempPath("bus.trace");
    const double ours = bestSeconds(
        [&] {
            wxString error;
            if (!trace.writeTraceFile(path, "2026-12-29 05:00:00", error))
                throw std::runtime_error{error.utf8_string()};
        },
        3);
    return ours / bestSeconds([&] { writeBare(sandbox.tempPath("bare.trace"), trace); }, 3);
}

const eBenchmark benchmark{"trace-save", 2.0, measure};
} // namespace
