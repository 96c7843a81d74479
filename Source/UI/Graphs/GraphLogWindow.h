#pragma once

#include "Common/Signal.h"
#include "UI/Graphs/GraphViewport.h"
#include "UI/Graphs/LogUserWindow.h"
#include "UI/Panes/Commands.h"

#include <optional>
#include <span>
#include <vector>
#include <wx/scrolwin.h>

class eCommandTable;
class wxBoxSizer;
class eGraphContainer;
class eGraphLogExporter;
class eTabWindow;
class wxControl;
class wxScrollBar;
class wxToolBar;

// The graph log pane: the tool bar, the tabs, the plot and its scroll bar. It also pauses and resumes the live view.
class eGraphLogWindow : public eLogUserWindow
{
public:
    // Those of its menus: the rows', the legend's and the tab strip's.
    static void addCommands(eCommandTable& commands);
    // The keys that the user may change: their actions, in the order that the shortcuts wizard lists them, before the
    // menus' rows name them; and the rows of those that no menu lists.
    static void addKeyActions();
    static void addKeyRows(eCommandTable& commands);
    using eGraphKey = eKeyRow<void (*)(eGraphLogWindow&, bool shiftDown)>;

    explicit eGraphLogWindow(wxWindow* parent);
    ~eGraphLogWindow() override;

    eGraphViewport& viewport() { return m_viewport; }
    eGraphContainer& container() { return *m_container; }
    wxScrolledWindow& strips() { return *m_strips; }

    // Resuming discards loaded files.
    void toggleLogging();
    void zoomExtents();
    // Repaints the plot and brings the read-outs, the scroll bar and the pause tool up to date.
    void updateView();

    void saveSettings(ePaneSettings& settings) override;
    void loadSettings(ePaneSettings& settings) override;
    // Repaints only when the plot would show something else: while paused and idle, never.
    void refreshLiveValues() override;
    wxString helpTopic() const override;
    bool needsFastRefresh() const override { return true; }
    void applyColours() override;
    void updateTitle() override;

private:
    // What the plot shows that can change without a key, a click or a signal reaching the pane.
    struct ePictureStamp
    {
        bool live = false;
        bool active = false;
        int visibleEndTick = 0;
        int64_t trimmedTicks = 0;
        unsigned generation = 0;
        size_t files = 0;
        size_t bookmarks = 0;
        bool lapCompare = false;
        bool operator==(const ePictureStamp&) const = default;
    };
    ePictureStamp pictureStamp() const;

    void createToolBar();
    // The read-outs beside the tools where the pane is wide enough for both, else below them.
    void placeReadOuts(wxSize paneSize);
    void addTool(int id, const wxString& label, const wxString& iconName, std::function<void()> action = {});
    wxControl* addReadOut(const wxString& widestText);
    void subscribe();

    void onZoomIn();
    void onZoomOut();
    void onMouseWheel(wxMouseEvent& event);
    void onScroll(wxScrollEvent& event);
    void onClearLog();
    void clearLog();
    void onExportCSV();
    void exportWith(const eGraphLogExporter& exporter, const wxString& title, const wxString& filter);

    // GraphLogKeys.cpp
    bool onKey(const wxKeyEvent& event);
    bool runStretchingKey(const wxKeyEvent& event);
    static std::span<const eGraphKey> keyRows();
    friend struct eGraphLogKeys;
    void moveCursor(int steps, bool screen = false, bool withSelection = false);

    eGraphViewport m_viewport;
    wxToolBar* m_toolBar = nullptr;
    wxToolBar* m_readOutBar = nullptr; // The zoom and the cursors' read-outs.
    wxBoxSizer* m_bars = nullptr;      // Both bars, in a row or one above the other.
    wxScrolledWindow* m_strips = nullptr;
    eGraphContainer* m_container = nullptr;
    eTabWindow* m_tabWindow = nullptr;
    wxScrollBar* m_scrollBar = nullptr;
    wxControl* m_zoomLabel = nullptr;
    std::array<wxControl*, 2> m_cursorLabels{};
    bool m_toolShowsLive = true;
    int m_wheelRotation = 0;                   // What a touchpad has turned so far of one notch.
    std::optional<ePictureStamp> m_shownStamp; // Of the last repaint that was asked for.
    std::vector<eSubscription> m_subscriptions;
};

// The graph log of the shown desktop, else of any; null while no desktop has one.
eGraphLogWindow* findGraphLog();
// The active pane's, when that is a graph log.
const eGraphViewport* activeGraphLogViewport();

// These do nothing without a graph log.
void stopGraphLogging();
void zoomGraphLogToLaps(int lapA, int lapB);
