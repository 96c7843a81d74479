// Switching the firmware memory map between its views, until the X server has the repaint of the rows in sight, against
// a bare window in their place that paints only those rows' texts, taken beforehand, once, each with its shaping kept
// from the paint before as the map's own rows keep theirs. Also in screen frames of 60 Hz: no switch may take longer
// than one. The description is the shipped one grown to the most that a unit holds: every channel id taken and the
// whole variable area in use.
#include "Bench.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/DescriptionLoader.h"
#include "Platform/Folders.h"
#include "Support/ModelTest.h"
#include "Support/Windows/Display.h"
#include "Support/Windows/WindowTest.h"
#include "UI/DevTools/MemoryDump.h"
#include "UI/wx/ControlObjects.h"
#include "UI/wx/TextDrawing.h"
#include "Yardsticks/ScreenFloor.h"

#include <wx/dcclient.h>
#include <wx/listctrl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
constexpr double frameSeconds = 1.0 / 60;
constexpr int version = 90;

// The shipped description grown to the most that a unit holds: settings of a scope of their own fill the largest
// variable area, and further channels of the engine scope take every channel id.
void loadLargestDescription(const eSandbox& sandbox)
{
    loadShippedDescription();
    const std::string shipped = eSandbox::readFile(projectDescriptionPath(getDataFolder(), version));
    std::string channels = "<scope id=\"largest\" name=\"Largest\">";
    // The 8-bit ids and the wider ones have half of the ids each. 8-bit and 16-bit channels take one id apiece, and
    // the 16-bit class comes last, so these fill both halves exactly. An element repeats a channel 255 times at most.
    const auto addChannels = [&](const std::string& name, const std::string& attributes, int count) {
        for (int part = 0; count > 0; ++part, count -= 255)
            channels += "<channel id=\"" + name + std::to_string(part) + "_$\" name=\"" + name + " $\" " + attributes +
                        " count=\"" + std::to_string(std::min(count, 255)) + "\"/>";
    };
    const int half = maxChannels / 2;
    addChannels("byte", "type=\"u8\" unit=\"%\"", half - theLogMap->eightBitCount);
    addChannels("word", "type=\"u16\" unit=\"V\" divider=\"1000\"",
                half - (theLogMap->endId - theLogMap->firstU8x16Id));
    channels += "</scope>";

    std::string settings;
    int settingCount = 0;
    const auto addSetting = [&](const char* type) {
        const std::string n = std::to_string(settingCount++);
        settings += "<variable id=\"setting" + n + "\" name=\"Setting " + n + "\" type=\"" + type +
                    "\" unit=\"ms\" divider=\"10\" max=\"1000\"/>";
    };
    const auto load = [&] {
        std::string project = shipped;
        const size_t quota = project.find("<variableQuota ");
        project.replace(quota, project.find("/>", quota) + 2 - quota,
                        "<variableQuota value=\"" + std::to_string(imageLayout::maxVariableEnd) + "\"/>");
        const std::string engine = "<scope id=\"engine\" name=\"Engine\">";
        project.insert(project.find(engine) + engine.size(), channels);
        project.insert(project.find("</configuration>"),
                       "<scope id=\"settings\" name=\"Settings\">" + settings + "</scope>");
        sandbox.writeFile(projectDescriptionPath("largest", version), project);
        sandbox.writeFile(logDescriptionPath("largest", version),
                          eSandbox::readFile(logDescriptionPath(getDataFolder(), version)));
        loadFirmwareConfiguration({sandbox.tempPath("largest")}, version);
    };

    // Settings of each width in turn, as a description mixes them, leaving room for the padding that aligns
    // them; then single bytes, which need none, up to the last byte.
    const char* const types[] = {"u8", "u16", "s16", "u32"};
    const int sizes[] = {1, 2, 2, 4};
    for (int used = theMemoryMap->variableEnd; used + 64 < imageLayout::maxVariableEnd;)
    {
        const size_t kind = size_t(settingCount) % std::size(types);
        used += sizes[kind];
        addSetting(types[kind]);
    }
    load();
    for (int used = theMemoryMap->variableEnd; used < imageLayout::maxVariableEnd; ++used)
        addSetting("u8");
    load();
    if (theLogMap->endId != maxChannels || theMemoryMap->variableEnd != imageLayout::maxVariableEnd)
    {
        std::fprintf(stderr, "The grown description has %d channel ids and %d bytes of variables\n",
                     int(theLogMap->endId), theMemoryMap->variableEnd);
        std::exit(EXIT_FAILURE);
    }
}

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
    loadLargestDescription(sandbox);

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
    // The texts of the rows in view that lie in sight, taken from the list untimed, where it draws them.
    const auto visibleTexts = [&] {
        std::vector<std::pair<wxString, wxPoint>> texts;
        const wxSize area = rows->GetClientSize();
        const long first = list->GetTopItem();
        const long end = std::min<long>(list->GetItemCount(), first + list->GetCountPerPage() + 1);
        for (long item = first; item < end; ++item)
        {
            wxRect row;
            list->GetItemRect(item, row);
            // The list gives the place in its own client area, which the headings share.
            row.Offset(-rows->GetPosition());
            if (row.y >= area.y)
                break;
            for (int column = 0, x = 0; column < list->GetColumnCount() && x < area.x;
                 x += list->GetColumnWidth(column++))
                texts.push_back({list->GetItemText(item, column), {x, row.y}});
        }
        return texts;
    };
    // A bare window in place of the rows that paints only those texts, until the X server has them. The list is hidden
    // meanwhile: a window over it would have the list repaint the rows beneath it too.
    eScreenFloor server{*rows};
    std::vector<std::pair<wxString, wxPoint>> bareTexts;
    auto* bare = new wxWindow{window, wxID_ANY,
                              rows->GetScreenPosition() - window->GetClientAreaOrigin() - window->GetScreenPosition(),
                              rows->GetClientSize()};
    bare->SetFont(list->GetFont());
    bare->Hide();
    int barePaints = 0;
    bare->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        ++barePaints;
        wxPaintDC dc{bare};
        dc.SetFont(bare->GetFont());
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        for (const auto& [text, at] : bareTexts)
            drawTextUnmeasured(dc, text, at);
    });
    const auto drawTexts = [&](const std::vector<std::pair<wxString, wxPoint>>& texts) {
        bareTexts = texts;
        const int paintsBefore = barePaints;
        bare->Refresh();
        bare->Update();
        if (barePaints == paintsBefore)
            throw std::runtime_error{"The bare window did not paint."};
        server.sync();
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
                // The list lays its rows out when idle, and until then paints none: the view is drawn by the paint
                // after, if the first was such an empty one.
                processEvents();
                rows->Update();
                server.sync();
            },
            5);
        const std::vector<std::pair<wxString, wxPoint>> texts = visibleTexts();
        if (texts.empty())
            throw std::runtime_error{"The view shows no rows."};
        list->Hide();
        bare->Show();
        // Until it is on the screen, a window's refresh paints nothing.
        processEventsUntil([&] { return bare->IsShownOnScreen() && barePaints > 0; });
        processEvents();
        const double drawing = bestSeconds([&] { drawTexts(texts); }, 5);
        bare->Hide();
        list->Show();
        if (std::getenv("VELLIX_BENCH_VERBOSE"))
            std::fprintf(stderr, "view %d: %zu texts, switch %.3f ms, texts %.3f ms\n", int(view), texts.size(),
                         switching * 1e3, drawing * 1e3);
        result.worstShare = std::max(result.worstShare, switching / drawing);
        result.worstSwitch = std::max(result.worstSwitch, switching);
    }
    window->Destroy();
    return result;
}

const eBenchmark benchmark{"memory-map-views", 2.0, [] { return measureSwitching().worstShare; }};
const eBenchmark frames{"memory-map-views-frames", 1.0, [] { return measureSwitching().worstSwitch / frameSeconds; }};
} // namespace
