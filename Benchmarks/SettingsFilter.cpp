// Typing a filter into "All Settings", against only repainting what each keystroke leaves on the screen.
#include "Bench.h"
#include "Model/Description/ProjectStructure.h"
#include "Support/ModelTest.h"
#include "Support/Windows/Display.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/SmartGrid/SettingsTree.h"
#include "UI/Tables/TableObjects.h"
#include "UI/wx/ControlObjects.h"

#include <wx/frame.h>
#include <wx/textctrl.h>

namespace
{
double measure()
{
    startToolkit();
    const eSandbox sandbox;
    const eModelObjects model;
    const eControlObjects controls;
    const eTableObjects tables;
    loadShippedDescription();

    wxFrame frame{nullptr, wxID_ANY, {}, wxDefaultPosition, {700, 900}};
    auto* grid = new wxSGSmartGrid{&frame};
    frame.Show();
    bool painted = false;
    grid->rowArea()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    });
    processEventsUntil([&] { return painted; });

    const auto repaint = [&] {
        painted = false;
        grid->rowArea()->Refresh();
        grid->rowArea()->Update();
        if (!painted)
            throw std::runtime_error{"The grid was not painted."};
    };

    // Each run types into fresh rows, so what is done only once counts too. The figure is that of the worst keystroke.
    constexpr int runs = 7;
    const wxString filter = "ign tim,fuel";
    std::vector<double> typing(filter.length(), HUGE_VAL);
    std::vector<double> repainting = typing;
    for (int run = 0; run < runs; ++run)
    {
        grid->clear();
        grid->filterBox()->Clear();
        const eSettingsTree tree{grid->root(), theProjectStructure->root, grid->rowArea()};
        grid->resetRows();
        for (size_t key = 0; key < filter.length(); ++key)
        {
            const auto type = [&] {
                grid->filterBox()->AppendText(filter[key]);
                repaint();
            };
            typing[key] = std::min(typing[key], bestSeconds(type, 1));
            repainting[key] = std::min(repainting[key], bestSeconds(repaint, 1));
        }
    }
    grid->clear();

    double worst = 0;
    for (size_t key = 0; key < filter.length(); ++key)
        worst = std::max(worst, typing[key] / repainting[key]);
    return worst;
}

const eBenchmark benchmark{"settings-filter", 2.0, measure};
}
