// The views of one table, split: a table of one row has its 2D graph above the grid; any other has the grid and the 3D
// graph, arranged as the user chose.
#pragma once

#include "Common/Signal.h"

#include <wx/splitter.h>
#include <wx/timer.h>

class eMapTable;
class eTableConfig;
class eISurfaceView;
class eTableGridCtrl;

// The numbers are stored in desktop layouts.
enum class eSplitType
{
    gridOnly,
    graphOnly,
    vertical,
    horizontal
};

class eTableTab : public wxSplitterWindow
{
public:
    eTableTab(wxWindow* parent, std::unique_ptr<eTableConfig> config);
    ~eTableTab() override;

    eTableGridCtrl& grid() const { return *m_grid; }
    eTableConfig& config() const { return *m_config; }
    // Null until it is first shown, and without OpenGL.
    eISurfaceView* graph3D() const;
    // The view that takes the keys.
    wxWindow* keyboardWindow();

    eSplitType splitType() const { return m_splitType; }
    // The sash lies at that fraction of the pane's width or height, and stays there when the pane is resized.
    void setSplit(eSplitType type, double sashFraction = 0.5);
    int sashPosition() const;

    // Arranges the views anew if the table has gained or lost its Y axis; true when it has.
    bool followTableShape();

private:
    void redrawGraphSoon();
    void layoutViews();
    void show(wxWindow* first, wxWindow* second = nullptr, wxSplitMode mode = wxSPLIT_HORIZONTAL);
    void placeSash();
    int paneLength() const;
    // Where the sash is drawn; empty where the views are not split.
    wxRect sashArea() const;
    wxWindow* surfaceView();

    std::unique_ptr<eTableConfig> m_config;
    eTableGridCtrl* m_grid;
    wxWindow* m_graph2D;
    wxWindow* m_surfaceView = nullptr;
    bool m_hasYAxis;
    eSplitType m_splitType = eSplitType::vertical;
    double m_sashFraction = 0.5;
    eSubscription m_contentChanged;
    wxTimer m_graphRedraw{this};
    bool m_graphStale = false; // It shows the grid as it was before a change.
    uint64_t m_graphStaleSince = 0;
};
