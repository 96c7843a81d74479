// An edit of one variable of a 16-variable device, mounted from its project file, in the small-device window: the
// window's handler of the change and the paint that follows, against a plain repaint of the row that it changed.
#include "Bench.h"
#include "Platform/Clock.h"
#include "Simulator/SmallDeviceDescriptors.h"
#include "SmallDevice/Mode.h"
#include "SmallDevice/Package.h"
#include "SmallDevice/Windows/TarselCommands.h"
#include "SmallDevice/Windows/TarselWindow.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Properties/PropertyGrid.h"
#include "UI/wx/ControlObjects.h"

#include "Common/ScopeExit.h"
#include "Core/Communication.h"
#include "Core/CoreObjects.h"
#include "Model/ModelObjects.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
using namespace SmallDevice;

constexpr int variables = 16;
constexpr int runs = 20;

eSimDescriptorBuilder sixteenVariables()
{
    eSimDescriptorBuilder b;
    b.section("Setup");
    for (int i = 0; i < variables; ++i)
        b.variable({.text = "Setting " + std::to_string(i + 1) + "\n%",
                    .offset = static_cast<uint16_t>(2 * i),
                    .type = u16Type,
                    .detail = 1,
                    .divider = 10,
                    .maximum = 10000,
                    .defaultValue = 100 + i});
    return b;
}

wxString writeProject(const eSandbox& sandbox)
{
    const eSimDescriptorBuilder builder = sixteenVariables();
    eTSDevice device;
    eTSRecord record{};
    const char kind[] = "Bench";
    std::copy(std::begin(kind), std::end(kind) - 1, record.begin() + kindNameAt);
    device.setRecord(record);
    wxString message;
    if (!device.setDescriptorBytes(builder.build(), message))
        throw std::runtime_error{message.utf8_string()};
    device.setVariablesBytes(simDefaultVariables(builder));
    const wxString path = sandbox.tempPath("bench.tsl-Bench");
    if (!writePackage(device, path, message))
        throw std::runtime_error{message.utf8_string()};
    return path;
}

// Pushed in front of the grid, this times each paint whole: the grid's own handler runs inside it.
class ePaintTimer : public wxEvtHandler
{
public:
    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_PAINT)
            return wxEvtHandler::ProcessEvent(event);
        const uint64_t start = getPerfCounter();
        const bool processed = wxEvtHandler::ProcessEvent(event);
        seconds += getElapsedSeconds(start);
        ++paints;
        return processed;
    }
    int paints = 0;
    double seconds = 0; // Of the paints since it was last cleared.
};

struct eEdit
{
    double edit = HUGE_VAL;    // The handler of the change and the paint that follows.
    double repaint = HUGE_VAL; // A plain repaint of the changed row.
};

eEdit measureEdit()
{
    startToolkit();
    eSandbox sandbox;
    const eControlObjects controls;
    const eModelObjects model;
    const eCoreObjects core;
    const wxString project = writeProject(sandbox);
    eTarselSession mode{*theCommManager, eTarselOptions{}};
    auto* window = new eTarselWindow(mode, "2.0");
    const eScopeExit destroy{[window] {
        window->Destroy();
        processEvents();
    }};
    window->build(false, true, 0);
    window->SetClientSize(wxSize(1240, 700));
    window->Layout();
    window->setSplitter();
    showAndActivate(window);
    sandbox.prompter.files.push_back(project);
    wxCommandEvent mount{wxEVT_MENU, tarselCommand::mountFile};
    window->ProcessWindowEvent(mount);
    ePropertyGrid& grid = *findWindows<ePropertyGrid>(window).at(0);
    wxPGProperty* row = grid.GetPropertyByLabel("Setting 8");
    if (!row || window->session().devices.size() != 1)
        throw std::runtime_error{"The project was not mounted."};

    ePaintTimer timer;
    grid.PushEventHandler(&timer);
    const eScopeExit pop{[&grid] { grid.PopEventHandler(); }};
    // The toolkit paints at most once a screen frame: each step waits for its paint.
    const auto afterPaint = [&](const std::function<void()>& step) {
        processEventsUntil([] { return false; }, 0.05);
        timer.seconds = 0;
        const int before = timer.paints;
        const uint64_t start = getPerfCounter();
        step();
        const double handler = getElapsedSeconds(start);
        if (!processEventsUntil([&] { return timer.paints > before; }, 2))
            throw std::runtime_error{"The grid did not paint."};
        return handler + timer.seconds;
    };

    eEdit result;
    double value = 12.5;
    for (int run = 0; run < runs; ++run)
    {
        value += 0.5;
        result.edit = std::min(result.edit, afterPaint([&] { grid.ChangePropertyValue(row, value); }));
        if (std::abs(window->session().variableRows.rows().at(8).scaled - value) > 1e-9)
            throw std::runtime_error{"The edit did not reach the device's variables."};
        result.repaint = std::min(result.repaint, afterPaint([&] { grid.RefreshProperty(row); }));
    }
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr, "edit %.3f ms, repaint of the row %.3f ms\n", result.edit * 1e3, result.repaint * 1e3);
    return result;
}

const eBenchmark benchmark{"devices-edit", 3, [] {
                               const eEdit edit = measureEdit();
                               return edit.edit / edit.repaint;
                           }};
} // namespace
