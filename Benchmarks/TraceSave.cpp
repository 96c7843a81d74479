// Saving a full CAN trace of 999,999 frames, against formatting as many lines by hand and writing them safely.
#include "Bench.h"
#include "SmallDevice/TraceRecorder.h"
#include "Support/Sandbox.h"

#include <cstdio>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace
{
// Fills exactly width characters from the last digit backwards and returns the position just after
// them. Places above the highest digit become spaces, but the last place gets a digit even for
// zero: 42 in width 6 gives four spaces and "42", and 0 gives five spaces and "0". Digits that
// don't fit the width are dropped from the front.
char* putDigits(char* at, uint64_t value, int width)
{
    char* const end = at + width;
    for (char* c = end - 1; c >= at; --c, value /= 10)
        *c = value != 0 || c == end - 1 ? static_cast<char>('0' + value % 10) : ' ';
    return end;
}

// The floor of the job: the same lines formatted by hand, rounding the offset the plain way, into one buffer that
// goes to a temporary file with one write a megabyte, one fsync and a rename.
void writeBare(const wxString& path, const eTSTraceRecorder& trace)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const std::string target = path.utf8_string();
    const std::string temporary = target + ".new";
    const int file = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        throw std::runtime_error{"Cannot write " + temporary};
    std::string text(1 << 20, '\0');
    size_t used = 0;
    uint32_t number = 0;
    // A short write counts as a failure too, as nothing here would send the rest.
    const auto flush = [&] {
        if (::write(file, text.data(), used) != static_cast<ssize_t>(used))
            throw std::runtime_error{"Cannot write " + temporary};
        used = 0;
    };
    for (const eTSTraceEntry& e : trace.entries())
    {
        // With eight data bytes a line takes 6+1+10+2+14+3+5+24 = 65 characters, so room for 96
        // keeps the unchecked writes below inside the buffer.
        if (used + 96 > text.size())
            flush();
        char* at = putDigits(text.data() + used, ++number, 6);
        *at++ = ':';
        // Rounds half up to one decimal: 12349 gives 123 tenths and prints as 12.3, while 12350
        // gives 124 and prints as 12.4.
        const uint64_t tenths = (e.timeStamp + 50) / 100;
        at = putDigits(at, tenths / 10, 10);
        *at++ = '.';
        *at++ = static_cast<char>('0' + tenths % 10);
        at = std::copy_n(e.received ? "  Rx          " : "  Tx          ", 14, at);
        for (int shift = 8; shift >= 0; shift -= 4)
            *at++ = hex[(e.id >> shift) & 15];
        at = std::copy_n("  8  ", 5, at);
        for (const uint8_t byte : e.data)
        {
            *at++ = hex[byte >> 4];
            *at++ = hex[byte & 15];
            *at++ = ' ';
        }
        // Turns the space after the last byte into the line's end.
        at[-1] = '\n';
        used = static_cast<size_t>(at - text.data());
    }
    flush();
    // The data must be on the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(file) != 0 || ::close(file) != 0 || std::rename(temporary.c_str(), target.c_str()) != 0)
        throw std::runtime_error{"Cannot write " + target};
}

double measure()
{
    const eSandbox sandbox;
    eTSTraceRecorder trace;
    // Default-seeded, so that each run draws the same sequence of numbers.
    std::minstd_rand random;
    uint64_t time = 0;
    for (size_t i = 0; i < eTSTraceRecorder::maxEntries; ++i)
    {
        std::array<uint8_t, 8> data{};
        for (uint8_t& byte : data)
            byte = static_cast<uint8_t>(random());
        // Steps of 50 to 249 keep the time stamps strictly rising.
        time += 50 + random() % 200;
        trace.addFrame(0x600 + static_cast<uint32_t>(random() % 64), data, 8, time, false, random() % 8 != 0);
    }
    const wxString path = sandbox.tempPath("bus.trace");
    const auto save = [&] {
        wxString error;
        if (!trace.writeTraceFile(path, "2026-12-29 05:00:00", error))
            throw std::runtime_error{error.utf8_string()};
    };
    return bestSecondsInTurn(
               save, [&] { writeBare(sandbox.tempPath("bare.trace"), trace); }, 3)
        .ratio();
}

const eBenchmark benchmark{"trace-save", 2.0, measure};
} // namespace
