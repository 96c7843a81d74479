// Sixteen noisy 500 Hz channels of a one-hour log, at the zoom and in the rows that are slowest, against filling an
// image of the same size and drawing it.
#include "Bench.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Graphs/GraphLogDrawer.h"
#include "UI/Graphs/GraphObjects.h"
#include "UI/Graphs/GraphViewport.h"
#include "UI/Logs/LogDiagnostics.h"

#include <random>
#include <wx/dcclient.h>
#include <wx/image.h>

namespace
{
constexpr int channelCount = 16;
constexpr int logTicks = 3600 * ticksPerSecond;
constexpr size_t runs = 8;
const wxSize size{1600, 800};

std::vector<uint32_t> logNoise()
{
    std::vector<uint32_t> channels;
    std::minstd_rand random;
    for (uint16_t id = theLogMap->first16BitId; std::ssize(channels) < channelCount; ++id)
    {
        const eChannelDef& channel = theLogMap->getChannelDef(id);
        if (channel.getLogParamList() || channel.filterSamples > 1)
            continue;
        channels.push_back(id);
        theLogStore->getBufferFor(id, eLogFrequency::hz500).appendSamples<uint16_t>(logTicks, [&](int) {
            return random() % 30000;
        });
    }
    theLogStore->advanceEnd(logTicks);
    theLogStore->updateVisibleEnd();
    return channels;
}

// The time spent in the window's paint handler. The toolkit's wait for the next screen frame is no part of it.
double bestPaintSeconds(wxWindow& window, const std::function<void(wxDC&)>& paint)
{
    std::vector<double> times;
    const auto onPaint = [&](wxPaintEvent&) {
        const auto work = [&] {
            wxPaintDC dc{&window};
            paint(dc);
        };
        times.push_back(bestSeconds(work, 1));
    };
    window.Bind(wxEVT_PAINT, onPaint);
    for (size_t run = 0; run < runs; ++run)
    {
        window.Refresh();
        if (!processEventsUntil([&] { return times.size() > run; }))
            throw std::runtime_error{"The window was not painted."};
    }
    window.Unbind(wxEVT_PAINT, onPaint);
    return std::ranges::min(times);
}

double measure()
{
    startToolkit();
    const eSandbox sandbox;
    const eControlObjects controls;
    const eModelObjects model;
    loadShippedDescription();
    const eSingleOwner<eGraphLogState> state{theGraphLogState};
    const eSingleOwner<eLogDiagnostics> diagnostics{theLogDiagnostics};
    const std::vector<uint32_t> channels = logNoise();

    auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "Graph", wxPoint{});
    auto* window = new wxWindow{frame.get(), wxID_ANY};
    window->SetBackgroundStyle(wxBG_STYLE_PAINT);
    frame->SetClientSize(size);
    showAndActivate(frame.get());

    // The image is kept: allocating it for each paint would cost the yardstick more than drawing it does.
    wxImage image{size};
    const auto fillAndDraw = [&](wxDC& dc) {
        image.Clear(graphStyle::background.red);
        dc.DrawBitmap(wxBitmap{image}, 0, 0);
    };

    eGraphSurface surface{eGraphResources{*wxNORMAL_FONT}};
    eGraphViewport viewport;
    viewport.setWidth(size.x - graphStyle::plotLeft);
    viewport.setScrollPosition(eGraphViewport::scrollEnd / 2);

    double worst = 0;
    for (const int perRow : {1, 4, channelCount})
    {
        eGraphLogDrawer drawer{std::make_shared<eGraphTab>("Noise")};
        for (int first = 0; first < channelCount; first += perRow)
            drawer.tab().insertChannelsAsRow(std::span{channels}.subspan(first, perRow), false);
        const auto paint = [&](wxDC& dc) {
            // Each picture shows other samples, times and values than the one before.
            viewport.setScrollPosition(viewport.scrollPosition() + 1);
            viewport.setCursor(viewport.firstVisibleTick());
            drawer.paint(dc, size, surface, viewport, true);
        };
        for (double zoom = eGraphViewport::minZoom; zoom <= eGraphViewport::maxZoom; zoom *= 2)
        {
            viewport.setZoom(zoom);
            const double ours = bestPaintSeconds(*window, paint);
            const double yardstick = bestPaintSeconds(*window, fillAndDraw);
            worst = std::max(worst, ours / yardstick);
        }
    }
    return worst;
}

const eBenchmark benchmark{"graph-paint", 3.0, measure};
} // namespace
