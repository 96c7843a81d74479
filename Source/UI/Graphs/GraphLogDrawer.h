#pragma once

#include "UI/Graphs/GraphCanvas.h"
#include "UI/Graphs/GraphLegend.h"
#include "UI/Graphs/GraphStyle.h"
#include "UI/Graphs/GraphTab.h"
#include "UI/Panes/TabsController.h"

#include <memory>

class eCommandTable;

// The id of the key that sets the log frequency of that code.
const char* logFrequencyKeyId(int code);
class eGraphViewport;
class wxDC;
class wxMouseEvent;
class wxWindow;

// What the drawers of one window paint with.
struct eGraphSurface
{
    eGraphResources resources;
    eGraphCanvas canvas;
};

// Paints one tab of the graph log, and handles the mouse where it concerns the tab's rows.
class eGraphLogDrawer : public Switchable
{
public:
    explicit eGraphLogDrawer(std::shared_ptr<eGraphTab> tab) : m_tab{std::move(tab)} {}

    eGraphTab& tab() const { return *m_tab; }
    void addChannelIfAbsent(uint32_t reference);

    void paint(wxDC& dc, wxSize size, eGraphSurface& surface, const eGraphViewport& viewport, bool paneActive);

    // GraphLogMouse.cpp

    // Drags the boundaries between rows. True when the event was for that. Over a legend's name that is shortened, the
    // window's tool tip is the whole name.
    bool onMouse(wxWindow& window, const wxMouseEvent& event);
    void showContextMenu(wxWindow& window, int y, int legendLineHeight);
    // The commands of that menu, for the graph log's page of the command table.
    static void addMenuCommands(eCommandTable& commands);

private:
    bool focusItemAt(int y, int legendLineHeight);
    void runMenuCommand(int commandId, bool upperHalf);

    std::shared_ptr<eGraphTab> m_tab;
    std::vector<eGraphLegend::eCutName> m_cutNames; // As last painted.
    std::optional<int> m_grabbedSeparator;
    bool m_showsResizeCursor = false;
};
