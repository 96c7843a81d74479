// What a user meets at a key press in a table: the client as it starts, connected to a running engine, with its
// default desktops and the Fuel desktop shown; the key through the X server into the cell of the volumetric efficiency
// table that has the keyboard, up to the moment that another client of the X server reads the cell's new pixels from
// the screen. The median of the presses, in milliseconds, up and down in turn.
#include "Application/Application.h"
#include "Application/CommandLine.h"
#include "Application/QarnoFrame.h"
#include "Application/UserFolders.h"
#include "Bench.h"
#include "Core/Communication.h"
#include "Model/Tables/TableBlocks.h"
#include "Platform/Clock.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Tables/TableGridCtrl.h"
#include "Yardsticks/ScreenKeys.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int presses = 41;
constexpr const char* tablePath = "engine/volumetricEff/base";

void require(bool condition, const char* complaint)
{
    if (!condition)
        throw std::runtime_error{complaint};
}

double measureKeyToPixels()
{
    startToolkit();
    const eSandbox sandbox;
    const eControlObjects controls;
    std::optional<eTestBus> bus;
    {
        // The unit is made from the description, which the client has not loaded yet.
        const eModelObjects model;
        loadShippedDescription();
        bus.emplace();
    }
    theProductFlags->offline = false;
    createUserFolders(); // And no desktops of the user's: the client shows its defaults, as on a first start.
    struct eRunning
    {
        eModelObjects model;
        eCoreObjects core;
        eApplication application;
    };
    auto running = std::make_unique<eRunning>();
    bool tried = false;
    running->application.load([&tried] { tried = true; });
    require(processEventsUntil([&tried] { return tried; }), "The client never tried to connect.");
    running->application.show(parseCommandLine({}, *theProductFlags));
    showAndActivate(theMainFrame.get());
    require(processEventsUntil([] { return theCommManager->isConnected(); }), "The client did not connect.");

    require(theCommands->run(command::selectDesktop1 + 1), "There is no second desktop.");
    eMapTable& table = tableAt(tablePath);
    eContainerPane* tablePane = nullptr;
    eTableGridCtrl* grid = nullptr;
    require(processEventsUntil([&] {
                for (eContainerPane* pane : theChildrenManager->collectAllPanes())
                    if (pane->path() == tablePath && pane->IsShownOnScreen())
                        for (eTableGridCtrl* each : findWindows<eTableGridCtrl>(pane))
                            if (each->IsShownOnScreen())
                            {
                                tablePane = pane;
                                grid = each;
                            }
                return grid != nullptr;
            }),
            "The Fuel desktop shows no volumetric efficiency table.");
    theChildrenManager->activatePane(tablePane);
    focusWindow(grid);
    // Far from where the idle engine runs, so that the live point's marks change no pixel of the cell.
    const eCellPosition cell{table.width() - 2, table.height() - 2};
    grid->editor().selection().moveTo(cell);
    const unsigned ticks = theChildrenManager->tickCount() + 10;
    processEventsUntil([&] { return theChildrenManager->tickCount() >= ticks; });

    eScreenKeys screen{*grid};
    std::vector<double> seconds;
    for (int press = 0; press < presses; ++press)
    {
        const int32_t value = table.getRawCell(cell.column, cell.row);
        screen.watch(grid->cellRect(cell));
        const auto start = std::chrono::steady_clock::now();
        // Up and down in turn, as a user tries a value, so that the cell stays inside the table's range.
        const bool up = press % 2 == 0;
        screen.pressKey(up ? "equal" : "minus");
        // As the toolkit's own loop would, without its waits.
        while (screen.changedAt() == std::chrono::steady_clock::time_point{})
        {
            processEvents();
            require(std::chrono::steady_clock::now() - start < std::chrono::seconds{5},
                    "The key press did not reach the screen.");
        }
        require(up ? table.getRawCell(cell.column, cell.row) > value : table.getRawCell(cell.column, cell.row) < value,
                "The key press did not change the cell.");
        seconds.push_back(std::chrono::duration<double>(screen.changedAt() - start).count());
        // Spaced as a finger spaces them, with the write to the unit done.
        const uint64_t pause = getPerfCounter();
        processEventsUntil([&] { return getElapsedSeconds(pause) > 0.15; }, 1);
    }
    require(holdsWorkingImage(*bus->unit()), "The unit does not hold the edits.");
    running.reset();
    std::ranges::sort(seconds);
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr, "key to pixels: quickest %.2f ms, median %.2f ms, slowest %.2f ms\n",
                     seconds.front() * 1e3, seconds[seconds.size() / 2] * 1e3, seconds.back() * 1e3);
    return seconds[seconds.size() / 2] * 1e3;
}

const eBenchmark benchmark{"table-key-to-pixels", 8.0, measureKeyToPixels};
} // namespace
