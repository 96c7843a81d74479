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
    const eSettingsTree tree{grid->root(), theProjectStructure->root, grid->rowArea()};
    grid->resetRows();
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

    const wxString filter = "ign tim,fuel";
    double typing = 0;
    double repainting = 0;
    for (size_t length = 1; length <= filter.length(); ++length)
    {
        typing += bestSeconds([&] {
            grid->filterBox()->SetValue(filter.Left(length));
            repaint();
        });
        repainting += bestSeconds(repaint);
    }
    return typing / repainting;
}

const eBenchmark benchmark{"settings-filter", 2.0, measure};
}
