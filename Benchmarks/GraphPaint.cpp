// Sixteen noisy 500 Hz channels of a one-hour log, at the zoom and in the rows that are slowest, against the least that
// showing a picture of that size costs: filling an image and putting it on the X server once. Both are timed until the
// server has the pixels.
#include "Bench.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Platform/NativePixels.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Graphs/GraphLogDrawer.h"
#include "UI/Graphs/GraphObjects.h"
#include "UI/Graphs/GraphViewport.h"
#include "UI/Panes/LogDiagnostics.h"
#include "Yardsticks/ScreenFloor.h"

#include <random>
#include <wx/dcclient.h>

namespace
{
constexpr int channelCount = 16;
constexpr int logTicks = 3600 * ticksPerSecond;
constexpr size_t runs = 10;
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

// Our repaint, from asking for it until the X server has the picture, which the toolkit sends after the paint handler;
// and the yardstick. They take turns, so that both meet the same load on the machine.
double bestShare(wxWindow& window, eScreenFloor& server, uint32_t background, const std::function<void(wxDC&)>& paint)
{
    int paints = 0;
    const auto onPaint = [&](wxPaintEvent&) {
        wxPaintDC dc{&window};
        paint(dc);
        ++paints;
    };
    window.Bind(wxEVT_PAINT, onPaint);
    double ours = HUGE_VAL;
    double yardstick = HUGE_VAL;
    for (size_t run = 0; run < runs; ++run)
    {
        server.sync();
        const int before = paints;
        ours = std::min(ours, bestSeconds(
                                  [&] {
                                      window.Refresh();
                                      window.Update();
                                      server.sync();
                                  },
                                  1));
        if (paints != before + 1)
            throw std::runtime_error{"The window was not painted once."};
        yardstick = std::min(yardstick, bestSeconds([&] { server.fillAndPut(background); }, 1));
    }
    window.Unbind(wxEVT_PAINT, onPaint);
    return ours / yardstick;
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

    // As the graph log's own window is.
    paintWithoutBuffer(*window);
    eScreenFloor server{*window};
    const uint32_t background = packPixel(graphStyle::background);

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
            worst = std::max(worst, bestShare(*window, server, background, paint));
        }
    }
    return worst;
}

const eBenchmark benchmark{"graph-paint", 3.0, measure};
} // namespace
