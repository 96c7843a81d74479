// Reading a DBC file of 5,000 signals, as a car's whole bus has, and building the rows that the import offers,
// against reading the file and splitting it into lines of their own. And one keystroke in the import dialog's filter
// on that file, against a plain repaint of its list.
#include "Model/CanFiles/DbcImport.h"
#include "Bench.h"
#include "Common/Files.h"
#include "Model/CanFiles/DbcReader.h"
#include "Support/ModelTest.h"
#include "Support/Sandbox.h"
#include "Support/Windows/WindowTest.h"
#include "UI/CanFiles/ImportDbcDialog.h"
#include "UI/CanFiles/ImportTreeView.h"
#include "Yardsticks/ScreenFloor.h"

#include <sstream>
#include <stdexcept>

namespace
{
constexpr int messageCount = 500;
constexpr int signalsPerMessage = 10;

std::string carDbc()
{
    std::string text = "VERSION \"\"\n\nNS_ :\n\tCM_\n\tBA_DEF_\n\nBS_:\n\nBU_: ECU GATEWAY\n\n";
    for (int m = 0; m < messageCount; ++m)
    {
        const bool extended = m % 5 == 4;
        text += "BO_ " + std::to_string(extended ? 0x80000000u + 0x18FE0000u + m : 0x100u + m) + " Message_" +
                std::to_string(m) + ": 8 ECU\n";
        for (int s = 0; s < signalsPerMessage; ++s) // Not in the order of their names.
        {
            const bool motorola = m % 2 == 1;
            text += " SG_ Signal_" + std::to_string(m) + "_" + std::to_string(s * 7 % signalsPerMessage) +
                    (s == 0 && m % 7 == 0 ? " M" : "") + " : " + std::to_string(motorola ? 7 + 8 * (s % 4) : 6 * s) +
                    "|6@" + (motorola ? "0" : "1") + (s % 3 ? "+" : "-") +
                    " (0.0625,-40) [-40|1.0E+3] \"degC\" GATEWAY\r\n";
        }
        text += "\n";
    }
    for (int m = 0; m < messageCount; ++m)
        text += "CM_ BO_ " + std::to_string(0x100 + m) + " \"A message of the test bus, with a longer comment.\";\n";
    return text;
}

double measure()
{
    constexpr int runs = 10;
    const eSandbox sandbox;
    const wxString path = sandbox.writeFile("car.dbc", carDbc());
    size_t lines = 0;
    const auto split = [&] {
        const std::optional<eBytes> bytes = tryReadFile(path);
        if (!bytes)
            throw std::runtime_error{"The DBC file could not be read."};
        std::istringstream in{std::string{bytes->begin(), bytes->end()}};
        std::vector<std::string> found;
        for (std::string line; std::getline(in, line);)
            found.push_back(std::move(line));
        lines = found.size();
    };
    const auto read = [&] {
        eDbcConverter dbc;
        if (!dbc.loadDbcFile(path) || dbc.messages.size() != messageCount ||
            dbc.messages.back().signals.size() != signalsPerMessage)
            throw std::runtime_error{"The DBC file was not read whole."};
        // The project has no element, so every name is free but for those of the file.
        const eDbcImport import{std::move(dbc), [](std::wstring_view) { return false; }};
        if (import.rows().size() != messageCount * signalsPerMessage)
            throw std::runtime_error{"The rows were not built."};
    };
    const eBestPair best = bestSecondsInTurn(read, split, runs);
    if (lines < messageCount * signalsPerMessage)
        throw std::runtime_error{"The lines were not split."};
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr, "ours %.3f ms, yardstick %.3f ms\n", best.ours * 1e3, best.yardstick * 1e3);
    return best.ratio();
}

const eBenchmark benchmark{"dbc-import", 3.0, measure};

// One keystroke in the filter rebuilds the list once, from asking until the X server has the picture.
double measureFilter()
{
    startToolkit();
    const eSandbox sandbox;
    const eControlObjects controls;
    const eModelObjects model;
    loadShippedDescription();
    const wxString path = sandbox.writeFile("car.dbc", carDbc());

    eImportDbcDialog dialog{nullptr, "Import DBC file: car.dbc"};
    if (!dialog.loadDbc(path))
        throw std::runtime_error{"The DBC file was not read."};
    dialog.SetSize(1600, 1000);
    showAndActivate(&dialog);
    eImportTreeView& view = *dialog.treeView();
    eScreenFloor server{view};

    constexpr int runs = 10;
    double ours = HUGE_VAL;
    double yardstick = HUGE_VAL;
    // Each run types one more character, and then takes it back.
    const std::array<wxString, 2> filters = {"signal_1", "signal_12"};
    for (int run = 0; run < runs; ++run)
    {
        server.sync();
        ours = std::min(ours, bestSeconds(
                                  [&] {
                                      dialog.setFilter(filters[run % 2]);
                                      view.Update();
                                      server.sync();
                                  },
                                  1));
        if (dialog.tree().topNodes().empty())
            throw std::runtime_error{"The filter left nothing."};
        yardstick = std::min(yardstick, bestSeconds(
                                            [&] {
                                                view.Refresh();
                                                view.Update();
                                                server.sync();
                                            },
                                            1));
    }
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr, "ours %.3f ms, yardstick %.3f ms\n", ours * 1e3, yardstick * 1e3);
    dialog.Destroy();
    return ours / yardstick;
}

const eBenchmark filterBenchmark{"dbc-filter", 2.0, measureFilter};
} // namespace
