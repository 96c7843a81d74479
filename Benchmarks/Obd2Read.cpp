// The longest that the GUI thread waits while the OBD2 error list's automatic read is under way, against the 40 ms in
// which the unit sends the next log frame: with the unit answering, and with the unit unplugged, where the read waits
// for the transport to give up.
#include "Bench.h"
#include "Core/CoreObjects.h"
#include "Core/Diagnostics/Obd2Reader.h"
#include "Platform/Clock.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"
#include "UI/wx/ControlObjects.h"

#include <thread>

namespace
{
constexpr double framePeriodSeconds = 0.040;
constexpr int answeredReads = 20;

// The longest that the GUI thread is held during one read: starting it, and the refresh and communication ticks
// that go on meanwhile (they draw the live log and the status bar) until the read's end is found.
double longestGuiSecondsDuringOneRead(eObd2Memory& memory)
{
    eObd2Reader reader;
    uint64_t start = getPerfCounter();
    if (reader.start(memory) != eObd2Memory::eResult::done)
        throw std::runtime_error("The read did not start.");
    double longest = getElapsedSeconds(start);
    for (;;)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
        start = getPerfCounter();
        theCommManager->tick();
        const bool ended = reader.collect(memory).has_value();
        longest = std::max(longest, getElapsedSeconds(start));
        if (ended)
            return longest;
    }
}

template <bool unplugged>
double measure()
{
    startToolkit();
    const eSandbox sandbox;
    const eControlObjects controls;
    const eModelObjects model;
    loadShippedDescription();
    eTestBus simulator;
    const eCoreObjects core;
    if (!connectClient())
        throw std::runtime_error("The client did not connect.");
    eObd2Memory memory;
    if (unplugged)
    {
        simulator.unit(0)->setPluggedIn(false);
        return longestGuiSecondsDuringOneRead(memory) / framePeriodSeconds;
    }
    double longest = 0;
    for (int read = 0; read < answeredReads; ++read)
        longest = std::max(longest, longestGuiSecondsDuringOneRead(memory));
    return longest / framePeriodSeconds;
}

const eBenchmark answering{"obd2-read", 0.25, measure<false>};
const eBenchmark unplugged{"obd2-read-unplugged", 0.25, measure<true>};
} // namespace

namespace
{
// The longest that the GUI thread waits with the unit unplugged for "Clear data" asked for during a read, through the
// ticks until both have failed, and for a pane closed in the middle of a read.
double measureClearUnplugged()
{
    startToolkit();
    const eSandbox sandbox;
    const eControlObjects controls;
    const eModelObjects model;
    loadShippedDescription();
    eTestBus simulator;
    const eCoreObjects core;
    if (!connectClient())
        throw std::runtime_error("The client did not connect.");
    simulator.unit(0)->setPluggedIn(false);
    eObd2Memory memory;
    double longest = 0;
    const auto timed = [&](const auto& work) {
        const uint64_t start = getPerfCounter();
        work();
        longest = std::max(longest, getElapsedSeconds(start));
    };
    {
        eObd2Reader reader;
        timed([&] { reader.start(memory); });
        timed([&] {
            if (reader.startClear() != eObd2Memory::eResult::done)
                throw std::runtime_error("The clear was refused.");
        });
        for (bool cleared = false; !cleared;)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds{2});
            timed([&] {
                theCommManager->tick();
                const auto outcome = reader.collect(memory);
                cleared = outcome && outcome->job == eObd2Reader::eJob::clear;
            });
        }
    }
    auto reader = std::make_unique<eObd2Reader>();
    reader->start(memory);
    timed([&] { reader.reset(); });
    return longest / framePeriodSeconds;
}

const eBenchmark clearUnplugged{"obd2-clear-unplugged", 0.25, measureClearUnplugged};
} // namespace
