// A key press in a 32 x 32 grid: its repaint, against only drawing the cells that it changed (their backgrounds and
// their texts); and the key up to the unit's acknowledgement of the write, against the bus time of its frames.
#include "Bench.h"
#include "Core/CommThread.h"
#include "Model/Tables/TableBlocks.h"
#include "Platform/Clock.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Tables/TableGridCtrl.h"

#include <wx/dcmemory.h>

#include <atomic>
#include <cmath>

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

// The cells whose texts differ between two readings of cellTexts, with their new texts.
std::vector<std::pair<eCellPosition, wxString>> changedCells(const std::vector<wxString>& before,
                                                             const std::vector<wxString>& after)
{
    std::vector<std::pair<eCellPosition, wxString>> changed;
    for (size_t i = 0; i < after.size(); ++i)
    {
        if (after[i] != before[i])
            changed.push_back({{static_cast<int>(i % maxTableBins), static_cast<int>(i / maxTableBins)}, after[i]});
    }
    return changed;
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
        last = getElapsedSeconds(start);
        ++paints;
        return processed;
    }
    int paints = 0;
    double last = 0;
};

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

// A data frame's bits on the bus, without stuffing: start, identifier, control, data, CRC, acknowledgement, end and
// the gap before the next frame.
int frameBits(const eCanFrame& frame)
{
    return (frame.isExtended() ? 67 : 47) + 8 * frame.dlc;
}

struct eKeyPress
{
    double repaint = HUGE_VAL;      // Of what the key press changed, once more.
    double changedCells = HUGE_VAL; // Drawing the changed cells bare.
    double toWritten = HUGE_VAL;    // From the key to the unit's acknowledgement of the write.
    double busSeconds = HUGE_VAL;   // The time of the frames that the write and its acknowledgement take on the bus.
};

eKeyPress measureKeyPress()
{
    constexpr int runs = 20;
    constexpr double bitRate = 1e6;
    startToolkit();
    const eSandbox sandbox;
    const eControlObjects controls;
    const eModelObjects model;
    loadShippedDescription();
    eTestBus bus;
    const eCoreObjects core;
    require(connectClient());
    // The live log is no part of the write.
    theCommThread->stop();
    std::atomic<int> frames = 0;
    std::atomic<int> bits = 0;
    // When the last frame went over the bus, by the clock of getPerfCounter().
    std::atomic<uint64_t> lastFrameAt = 0;
    bus.bus()->monitor = [&](const eCanFrame& frame) {
        bits += frameBits(frame);
        lastFrameAt = getPerfCounter();
        ++frames;
    };

    eMapTable& table = tableAt("engine/volumetricEff/base");
    fillLargestTable(table);
    eTableConfig config;
    config.setTable(&table, -1);
    auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "Table", wxPoint{}, wxSize{1400, 800});
    auto* grid = new eTableGridCtrl{frame.get(), &config};
    showAndActivate(frame.get());
    focusWindow(grid);
    grid->editor().selection().moveTo({maxTableBins / 2, maxTableBins / 2});

    ePaintTimer timer;
    grid->PushEventHandler(&timer);
    int& paints = timer.paints;
    const auto settle = [&] {
        for (int before = -1; before != frames;)
        {
            before = frames;
            processEventsUntil([] { return false; }, 0.05);
        }
    };
    // The key, up to the last frame of the write's acknowledgement on the bus, in seconds. The grid repaints inside
    // its key handler, while the write goes out on the link's own thread: the acknowledgement is timed where the bus
    // carries it, not where the handler returns.
    int framesOfWrite = 0;
    const auto pressIncrease = [&] {
        wxKeyEvent key{wxEVT_KEY_DOWN};
        key.m_keyCode = '=';
        const int framesBefore = frames;
        const uint64_t start = getPerfCounter();
        grid->ProcessWindowEvent(key);
        while (framesOfWrite > 0 && frames - framesBefore < framesOfWrite)
            processEvents();
        return static_cast<double>(lastFrameAt - start) * 1e-9;
    };
    const auto waitForPaint = [&](int paintsBefore) {
        while (paints == paintsBefore)
            processEvents();
    };

    settle();
    {
        const int framesBefore = frames;
        const int paintsBefore = paints;
        pressIncrease();
        waitForPaint(paintsBefore);
        settle();
        framesOfWrite = frames - framesBefore;
        require(framesOfWrite > 0);
    }

    // The toolkit paints at most once a screen frame, so the presses are spaced as a finger would space them.
    eKeyPress result;
    std::vector<double> writes;
    wxBitmap bitmap{grid->GetClientSize(), 24};
    for (int run = 0; run < runs; ++run)
    {
        settle();
        const std::vector<wxString> before = cellTexts(config);
        const int bitsBefore = bits;
        const int framesBefore = frames;
        const int paintsBefore = paints;
        const double toWritten = pressIncrease();
        const double busSeconds = (bits - bitsBefore) / bitRate;
        waitForPaint(paintsBefore);
        result.repaint = std::min(result.repaint, timer.last);
        // A run that another frame came into, such as the link's keep-alive, is not that of the write alone.
        settle();
        if (frames - framesBefore == framesOfWrite)
        {
            writes.push_back(toWritten);
            result.busSeconds = std::min(result.busSeconds, busSeconds);
        }

        const std::vector<std::pair<eCellPosition, wxString>> changed = changedCells(before, cellTexts(config));
        if (changed.empty())
            throw std::runtime_error{"The key press changed no cell."};
        result.changedCells = std::min(result.changedCells, bestSeconds([&] { drawCells(*grid, bitmap, changed); }, 1));
    }
    settle();
    grid->PopEventHandler();
    require(holdsWorkingImage(*bus.unit()) && !writes.empty());
    // The simulated bus carries a frame at once, where a real one takes its bits' time: a run can be quicker than the
    // bus, and the quickest is luck. The median is what a user meets.
    std::ranges::sort(writes);
    result.toWritten = writes[writes.size() / 2];
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr, "repaint %.3f ms, cells %.3f ms, to written %.3f ms, bus %.3f ms (%d frames)\n",
                     result.repaint * 1e3, result.changedCells * 1e3, result.toWritten * 1e3, result.busSeconds * 1e3,
                     framesOfWrite);
    return result;
}

// The repaint that a key press causes, against drawing the cells that it changed.
const eBenchmark benchmark{"table-edit", 3, [] {
                               const eKeyPress press = measureKeyPress();
                               return press.repaint / press.changedCells;
                           }};
// The key press up to the unit's acknowledgement of its write, in the median run, against the bus time of the frames
// that it needs at 1 Mbit/s.
const eBenchmark write{"table-edit-write", 5, [] {
                           const eKeyPress press = measureKeyPress();
                           return press.toWritten / press.busSeconds;
                       }};
} // namespace
