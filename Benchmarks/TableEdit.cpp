// A key press in a 32 x 32 grid, up to the acknowledged write and the repaint, against only drawing the cells that it
// changed: their backgrounds and their texts.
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

std::vector<wxString> cellTexts(const eTableConfig& config)
{
    std::vector<wxString> texts;
    for (int row = 0; row < maxTableBins; ++row)
        for (int column = 0; column < maxTableBins; ++column)
            texts.push_back(config.formatCellValue(config.getCell(column, row)));
    return texts;
}

void drawCells(eTableGridCtrl& grid, wxBitmap& bitmap, const std::vector<std::pair<eCellPosition, wxString>>& cells)
{
    wxMemoryDC dc{bitmap};
    dc.SetFont(grid.GetFont());
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    for (const auto& [cell, text] : cells)
    {
        const wxRect rect = grid.cellRect(cell);
        dc.DrawRectangle(rect);
        dc.DrawText(text, wxRect{dc.GetTextExtent(text)}.CentreIn(rect).GetPosition());
    }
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
    double yardstick = ours;
    wxBitmap bitmap{grid->GetClientSize(), 24};
    for (int run = 0; run < runs; ++run)
    {
        processEventsUntil([] { return false; }, 0.05);
        const std::vector<wxString> before = cellTexts(config);
        ours = std::min(ours, bestSeconds(pressIncrease, 1));
        const std::vector<wxString> after = cellTexts(config);
        std::vector<std::pair<eCellPosition, wxString>> changed;
        for (size_t i = 0; i < after.size(); ++i)
        {
            if (after[i] != before[i])
                changed.push_back({{static_cast<int>(i % maxTableBins), static_cast<int>(i / maxTableBins)}, after[i]});
        }
        if (changed.empty())
            throw std::runtime_error{"The key press changed no cell."};
        yardstick = std::min(yardstick, bestSeconds([&] { drawCells(*grid, bitmap, changed); }, 1));
    }
    require(holdsWorkingImage(*bus.unit()));
    return ours / yardstick;
}

// The edit includes the write and its acknowledgement on the bus.
const eBenchmark benchmark{"table-edit", 30, measure};
} // namespace
