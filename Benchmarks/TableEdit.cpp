// A key press in a 32 x 32 grid, up to the acknowledged write and the repaint, against only drawing its 1,024 texts.
#include "Bench.h"
#include "Model/Tables/TableBlocks.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Tables/TableGridCtrl.h"

#include <wx/dcmemory.h>

namespace
{
void require(bool condition)
{
    if (!condition)
        throw std::runtime_error{"The edit did not reach the device."};
}

void fillLargestTable(eMapTable& table)
{
    require(setTableShape(table, maxTableBins, maxTableBins, {}));
    for (int row = 0; row < maxTableBins; ++row)
        for (int column = 0; column < maxTableBins; ++column)
            table.setRawCell(column, row, 300 + 17 * row + 11 * column);
    require(theCommManager->writeWholeTable(table));
}

void drawAllTexts(eTableGridCtrl& grid, wxBitmap& bitmap, const std::vector<wxString>& texts)
{
    wxMemoryDC dc{bitmap};
    dc.SetFont(grid.GetFont());
    for (int i = 0; i < std::ssize(texts); ++i)
        dc.DrawText(texts[i], grid.cellRect({i % maxTableBins, i / maxTableBins}).GetPosition());
}

double measure()
{
    constexpr int runs = 20;
    startToolkit();
    const eSandbox sandbox;
    const eControlObjects controls;
    const eModelObjects model;
    loadShippedDescription();
    eTestBus bus;
    const eCoreObjects core;
    require(connectClient());

    eMapTable& table = tableAt("engine/volumetricEff/base");
    fillLargestTable(table);
    eTableConfig config;
    config.setTable(&table, -1);
    auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "Table", wxPoint{}, wxSize{1400, 800});
    auto* grid = new eTableGridCtrl{frame.get(), &config};
    showAndActivate(frame.get());
    focusWindow(grid);
    grid->editor().selection().moveTo({maxTableBins / 2, maxTableBins / 2});

    int paints = 0;
    grid->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) { ++paints, event.Skip(); });
    const auto pressIncrease = [&] {
        wxKeyEvent key{wxEVT_KEY_DOWN};
        key.m_keyCode = '=';
        const int paintsBefore = paints;
        grid->ProcessWindowEvent(key);
        while (paints == paintsBefore)
            processEvents();
    };
    // The toolkit paints at most once a screen frame, so the presses are spaced as a finger would space them.
    double ours = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run)
    {
        processEventsUntil([] { return false; }, 0.05);
        ours = std::min(ours, bestSeconds(pressIncrease, 1));
    }
    require(holdsWorkingImage(*bus.unit()));

    std::vector<wxString> texts;
    grid->editor().selection().allCells().forEach(
        [&](eCellPosition cell) { texts.push_back(config.formatCellValue(config.getCell(cell.column, cell.row))); });
    wxBitmap bitmap{grid->GetClientSize(), 24};
    return ours / bestSeconds([&] { drawAllTexts(*grid, bitmap, texts); }, runs);
}

const eBenchmark benchmark{"table-edit", 0.5, measure};
} // namespace
