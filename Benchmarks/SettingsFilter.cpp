// Typing a filter into "All Settings", each keystroke up to the repaint of the rows that it leaves, against drawing
// the texts of those rows bare. Also in screen frames of 60 Hz: no keystroke may take longer than one.
#include "Bench.h"
#include "Common/Numbers.h"
#include "Model/Description/ProjectStructure.h"
#include "Support/ModelTest.h"
#include "Support/Windows/Display.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/SmartGrid/SGTableProperty.h"
#include "UI/SmartGrid/SettingsTree.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/Tables/TableObjects.h"
#include "UI/wx/ControlObjects.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

namespace
{
constexpr double frameSeconds = 1.0 / 60;

struct eTyping
{
    double worstShare = 0;     // Of the keystroke's time, as a multiple of drawing its rows' texts.
    double worstKeystroke = 0; // Seconds.
};

// The labels, values and units of the rows in view, and the cells and bins of the tables shown in them, where the grid
// draws them.
struct eRowText
{
    wxString text;
    wxPoint at;
};

void addTableTexts(eTableGridCtrl& table, std::vector<eRowText>& texts)
{
    const eTableConfig& config = table.editor().config();
    for (const eAxis axis : {eAxis::x, eAxis::y})
    {
        for (int i = 0; i < config.getCount(axis); ++i)
        {
            eCellPosition bin{-1, -1};
            bin.along(axis) = i;
            texts.push_back({formatDecimals(config.getBin(axis, i), config.getAxisFormat(axis).decimals),
                             table.cellRect(bin).GetPosition()});
        }
    }
    for (int row = 0; row < config.getRows(); ++row)
        for (int column = 0; column < config.getColumns(); ++column)
            texts.push_back(
                {config.formatCellValue(config.getCell(column, row)), table.cellRect({column, row}).GetPosition()});
}

std::vector<eRowText> visibleTexts(wxSGSmartGrid& grid)
{
    std::vector<eRowText> texts;
    const wxSGRowModel& model = grid.model();
    const int width = grid.rowArea()->GetClientSize().x;
    for (size_t index = model.firstRow(); index < model.getEndOfView(); ++index)
    {
        const wxSGRow& row = model.rows()[index];
        wxSGProperty& property = *row.property;
        const wxRect cell = grid.getValueCell(index);
        texts.push_back({property.label, {(row.depth + 1) * wxSGRowModel::indentWidth, cell.y}});
        if (property.hasValue())
        {
            property.updateText();
            texts.push_back({property.getValueText(), {cell.x, cell.y}});
            texts.push_back({property.units, {std::min(cell.GetRight(), width), cell.y}});
        }
        if (auto* table = dynamic_cast<eSGTableProperty*>(&property); table && row.embedded)
            addTableTexts(dynamic_cast<eTableGridCtrl&>(table->tableGrid()), texts);
    }
    return texts;
}

eTyping measureTyping()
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
    // Into a picture of the row area's size, with the grid's font: only the texts.
    wxBitmap bitmap{grid->rowArea()->GetClientSize(), 24};
    const auto drawTexts = [&](const std::vector<eRowText>& texts) {
        wxMemoryDC dc{bitmap};
        dc.SetFont(grid->GetFont());
        for (const eRowText& row : texts)
            dc.DrawText(row.text, row.at);
    };

    // Each run types into fresh rows, so what is done only once counts too. The figure is that of the worst keystroke.
    constexpr int runs = 7;
    const wxString filter = "ign tim,fuel";
    std::vector<double> typing(filter.length(), HUGE_VAL);
    std::vector<double> drawing = typing;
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
            const std::vector<eRowText> texts = visibleTexts(*grid);
            if (texts.empty())
                throw std::runtime_error{"The filter left no rows."};
            drawing[key] = std::min(drawing[key], bestSeconds([&] { drawTexts(texts); }, 1));
        }
    }
    grid->clear();

    eTyping result;
    for (size_t key = 0; key < filter.length(); ++key)
    {
        result.worstShare = std::max(result.worstShare, typing[key] / drawing[key]);
        result.worstKeystroke = std::max(result.worstKeystroke, typing[key]);
    }
    return result;
}

const eBenchmark benchmark{"settings-filter", 2.0, [] { return measureTyping().worstShare; }};
const eBenchmark frames{"settings-filter-frames", 1.0, [] { return measureTyping().worstKeystroke / frameSeconds; }};
}
