// Switching the firmware memory map between its views, up to the repaint of the rows in sight, against drawing those
// rows' texts bare. Also in screen frames of 60 Hz: no switch may take longer than one.
#include "Bench.h"
#include "Support/ModelTest.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/WindowTest.h"
#include "UI/DevTools/MemoryDump.h"
#include "UI/wx/ControlObjects.h"

#include <wx/dcmemory.h>
#include <wx/listctrl.h>

#include <cmath>

namespace
{
constexpr double frameSeconds = 1.0 / 60;

struct eSwitching
{
    double worstShare = 0;
    double worstSwitch = 0; // Seconds.
};

eSwitching measureSwitching()
{
    startToolkit();
    const eSandbox sandbox;
    const eModelObjects model;
    const eControlObjects controls;
    loadShippedDescription();

    auto* window = new eMemoryDumpWindow(nullptr, {});
    window->Show();
    wxListCtrl* list = window->list();
    processEventsUntil([&] { return list->IsShownOnScreen(); });
    processEvents();

    // The rows are drawn by the list's own item area.
    wxWindow* rows = list;
    for (wxWindow* child : list->GetChildren())
        if (child->GetSize().y > rows->GetSize().y / 2)
            rows = child;
    bool painted = false;
    rows->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted = true;
        event.Skip();
    });
    wxBitmap bitmap{list->GetClientSize(), 24};
    const auto drawVisibleTexts = [&] {
        wxMemoryDC dc{bitmap};
        dc.SetFont(list->GetFont());
        const long first = list->GetTopItem();
        const long end = std::min<long>(list->GetItemCount(), first + list->GetCountPerPage() + 1);
        for (long item = first; item < end; ++item)
            for (int column = 0, x = 0; column < list->GetColumnCount(); x += list->GetColumnWidth(column++))
                dc.DrawText(list->GetItemText(item, column), x, int(item - first) * 20);
    };

    eSwitching result;
    for (const eMemoryDumpView view : {eMemoryDumpView::channels, eMemoryDumpView::variables, eMemoryDumpView::tables,
                                       eMemoryDumpView::structures, eMemoryDumpView::channels})
    {
        const double switching = bestSeconds(
            [&] {
                painted = false;
                window->showView(view);
                rows->Update();
                if (!painted)
                    processEventsUntil([&] { return painted; });
            },
            5);
        const double drawing = bestSeconds(drawVisibleTexts, 5);
        result.worstShare = std::max(result.worstShare, switching / drawing);
        result.worstSwitch = std::max(result.worstSwitch, switching);
    }
    window->Destroy();
    return result;
}

const eBenchmark benchmark{"memory-map-views", 3.0, [] { return measureSwitching().worstShare; }};
const eBenchmark frames{"memory-map-views-frames", 1.0, [] { return measureSwitching().worstSwitch / frameSeconds; }};
} // namespace
