// What a user meets at a key press in a table: the client as it starts, connected to a running engine, with its
// default desktops and the Fuel desktop shown; the key through the X server into the cell of the volumetric efficiency
// table that has the keyboard, up to the moment that another client of the X server reads the cell's new pixels from
// the screen, up and down in turn. The presses begin as soon as the table is shown: first in the cell of the table's
// highest value, where each press moves the value range and with it the colour of every cell, then in a cell in the
// middle of the range. Against the same presses into a bare X client that fills its window with the other colour at
// each key, in the same run and in turns with those into the client, ten at a time. The figure is the slower cell's
// median against the echo's.
#include "Application/Application.h"
#include "Application/CommandLine.h"
#include "Application/QarnoFrame.h"
#include "Application/UserFolders.h"
#include "Bench.h"
#include "Core/Communication.h"
#include "Model/Tables/TableBlocks.h"
#include "Platform/Clock.h"
#include "Support/ChildProcess.h"
#include "Support/ConnectedTest.h"
#include "Support/Sandbox.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/Tables/Views3D.h"
#include "Yardsticks/ScreenKeys.h"

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int presses = 40;
constexpr int pressesInTurn = 10;                      // Into the one before the keyboard goes to the other.
constexpr std::chrono::milliseconds pressSpacing{150}; // As a finger spaces them, with the write to the unit done.
constexpr const char* tablePath = "engine/volumetricEff/base";

void require(bool condition, const char* complaint)
{
    if (!condition)
        throw std::runtime_error{complaint};
}

// Lets the client paint what it has to paint, as the time between two presses does.
void settle()
{
    turnEventLoopUntil([] { return false; }, pressSpacing);
}

double medianOf(std::vector<double> seconds)
{
    std::ranges::sort(seconds);
    return seconds[seconds.size() / 2];
}

// Presses "equal" or "minus" and waits until the area on the screen changed; the seconds from the key sent until then.
// The program that draws sleeps until its key comes, the client in its event loop as when it runs on its own, and the
// echo in its wait for the next event.
double pressUntilChanged(eScreenKeys& screen, const wxRect& area, bool up)
{
    screen.watch(area);
    const auto start = std::chrono::steady_clock::now();
    screen.pressKey(up ? "equal" : "minus");
    require(screen.awaitChange(std::chrono::seconds{5}), "The key press did not reach the screen.");
    return std::chrono::duration<double>(screen.changedAt() - start).count();
}

// The cell of the table's highest value; the first of several.
eCellPosition highestCell(const eMapTable& table)
{
    eCellPosition highest{0, 0};
    for (int row = 0; row < table.height(); ++row)
        for (int column = 0; column < table.width(); ++column)
            if (table.getRawCell(column, row) > table.getRawCell(highest.column, highest.row))
                highest = {column, row};
    return highest;
}

// A bare X client that fills its window anew at each key, beside the client, with the keyboard given to one or the
// other in turn.
struct eKeyEcho
{
    explicit eKeyEcho(const eSandbox& sandbox)
        : output{sandbox.writeFile("echo", "")}, process{{builtProgram("key-echo")}, output.utf8_string()}
    {
        std::string text;
        const auto start = std::chrono::steady_clock::now();
        while ((text = eSandbox::readFile(output)).find('\n') == std::string::npos)
        {
            require(std::chrono::steady_clock::now() - start < std::chrono::seconds{10}, "The key echo never showed.");
            std::this_thread::sleep_for(std::chrono::milliseconds{2});
        }
        require(std::sscanf(text.c_str(), "shown at %d %d %d %d %lu", &area.x, &area.y, &area.width, &area.height,
                            &window) == 5,
                "The key echo did not say where it is.");
    }

    // Presses spaced as those into the client, from the keyboard given to the echo.
    void press(int count)
    {
        screen.giveKeyboard(window);
        std::this_thread::sleep_for(pressSpacing);
        for (int n = 0; n < count; ++n)
        {
            seconds.push_back(pressUntilChanged(screen, area, n % 2 == 0));
            std::this_thread::sleep_for(pressSpacing);
        }
    }

    wxString output;
    eChildProcess process;
    wxRect area;
    unsigned long window = 0;
    eScreenKeys screen;
    std::vector<double> seconds;
};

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
        e3DViewObjects views3D; // As the client has them: they outlive its windows.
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
    // The echo takes the keyboard as it comes up.
    eKeyEcho echo{sandbox};
    eScreenKeys screen{*grid};
    const auto giveKeyboardToGrid = [&] {
        screen.giveKeyboard();
        focusWindow(grid);
        require(processEventsUntil([&] { return theMainFrame->IsActive() && grid->HasFocus(); }),
                "The client did not get the keyboard back.");
        settle();
    };
    giveKeyboardToGrid();
    const auto press = [&](eCellPosition cell, bool up) {
        const int32_t value = table.getRawCell(cell.column, cell.row);
        const double seconds = pressUntilChanged(screen, grid->cellRect(cell), up);
        require(up ? table.getRawCell(cell.column, cell.row) > value : table.getRawCell(cell.column, cell.row) < value,
                "The key press did not change the cell.");
        settle();
        return seconds;
    };
    // The presses into the client and into the echo go in turns, so that both meet the machine as it is at the time.
    const auto pressInTurns = [&](eCellPosition cell) {
        std::vector<double> seconds;
        for (int n = 0; n < presses; ++n)
        {
            seconds.push_back(press(cell, n % 2 == 0));
            if ((n + 1) % pressesInTurn == 0 && n + 1 < presses)
            {
                echo.press(pressesInTurn);
                giveKeyboardToGrid();
            }
        }
        return seconds;
    };
    // The presses begin at once: the first ones are what a user meets first.
    const eCellPosition highest = highestCell(table);
    require(highest.row >= table.height() / 2, "The table's highest value lies where the idle engine runs.");
    grid->editor().selection().moveTo(highest);
    settle();
    const std::vector<double> rangeMoving = pressInTurns(highest);
    echo.press(pressesInTurn);
    giveKeyboardToGrid();
    // Far from where the idle engine runs, so that the live point's marks change no pixel of the cell.
    const eCellPosition middle{table.width() - 2, table.height() - 2};
    grid->editor().selection().moveTo(middle);
    settle();
    const std::vector<double> inRange = pressInTurns(middle);
    echo.press(pressesInTurn);
    require(holdsWorkingImage(*bus->unit()), "The unit does not hold the edits.");
    running.reset();
    const double echoMedian = medianOf(echo.seconds);
    const double ours = std::max(medianOf(rangeMoving), medianOf(inRange));
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr,
                     "key to pixels: range moving %.2f ms (first %.2f, slowest %.2f), in range %.2f ms (first %.2f, "
                     "slowest %.2f), bare echo %.3f ms\n",
                     medianOf(rangeMoving) * 1e3, rangeMoving.front() * 1e3, std::ranges::max(rangeMoving) * 1e3,
                     medianOf(inRange) * 1e3, inRange.front() * 1e3, std::ranges::max(inRange) * 1e3, echoMedian * 1e3);
    return ours / echoMedian;
}

const eBenchmark benchmark{"table-key-to-pixels", 8.0, measureKeyToPixels};
} // namespace
