#pragma once

#include "Core/Scope/ScopeAnalysis.h"
#include "UI/Graphs/Scope/ScopeView.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPane.h"

#include <span>

class eScopeGraph;
class wxScrollBar;
class wxToolBar;

// The pane of the trigger scope: downloads, opens, saves and shows the link's one capture.
class eScopeWindow : public eContainerPane
{
public:
    explicit eScopeWindow(wxWindow* parent);

    // Lists the keys that the pane handles besides those of the scope's key actions.
    static void addCommands(eCommandTable& commands);

    void refreshLiveValues() override;
    // The caption names the capture's file too.
    wxString helpTopic() const override;
    bool needsFastRefresh() const override { return true; }
    void applyColours() override;

    const eScopeTrace& trace() const { return m_trace; }
    eScopeGraph& graph() { return *m_graph; }

    // Whoever changes the view calls `applyView` afterwards.
    eScopeView& view() { return m_view; }
    void applyView();

    // Shows the capture that has just come into the store, whole.
    void fitToCapture();

    void OnGetScopeData();
    void OnZoomIn() { m_view.zoomBy(+1); }
    void OnZoomOut() { m_view.zoomBy(-1); }
    void OnZoomExtents();

private:
    using eScopeKey = eFixedKey<void (eScopeWindow::*)()>;
    static std::span<const eScopeKey> fixedKeys();

    wxToolBar* makeToolBar();
    void updateTitle();

    void OnOpenScope();
    void OnSaveScope();
    void OnMoreCommands();
    void OnConfigureVvtAngles();
    void OnToggleVerticalLines();
    void OnToggleFactors();
    void OnToggleLockCycle();
    void OnScroll(wxScrollEvent& event);
    void OnCharHook(wxKeyEvent& event);

    eScopeAnalysis m_analysis;
    eScopeTrace m_trace;
    std::optional<unsigned> m_decodedGeneration;
    eScopeView m_view;
    wxString m_folder; // Of the last file, which the store forgets at each download.
    eScopeGraph* m_graph = nullptr;
    wxScrollBar* m_scrollBar = nullptr;
};

// Reads the file and shows it in a scope pane of the current desktop.
void openScopeFile(const wxString& path);
