// The pane of one calibration table, or of the long-term fuel trims that correct one: a tool bar above the views.
#pragma once

#include "UI/Panes/ContainerPane.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/Tables/TableTab.h"

class eCommandTable;
class wxToolBar;

class eTableWindow : public eContainerPane, private eITableHost
{
public:
    // The index is the table's in the memory map.
    eTableWindow(wxWindow* parent, int tableIndex, const wxString& caption, bool showsFuelTrims);

    // Lists the keys that the pane handles besides those of the table's key actions.
    static void addCommands(eCommandTable& commands);
    ~eTableWindow() override;

    eTableTab& tab() const { return *m_tab; }

    void saveSettings(ePaneSettings& settings) override;
    void loadSettings(ePaneSettings& settings) override;
    void refreshValues() override;
    void refreshLiveValues() override;
    bool showsCursorValues() const override { return true; }
    wxString helpTopic() const override { return caption(); }
    void rebuild() override { refreshValues(); }
    void onProjectOpened() override { m_tab->grid().cancelEdit(false); }
    void afterUndoRedo() override { m_tab->grid().cancelEdit(true); }
    void applyColours() override;
    void setActive(bool active) override;

private:
    bool isTableActive() const override { return isActive(); }
    void toggleFollowCursor() override;
    void rotateView(int deltaYaw, int deltaPitch) override;

    void fillToolBar();
    void setSplit(eSplitType type, double sashFraction = 0.5);
    void updateToolStates();
    void updateFocusWindow();
    void onTool(wxCommandEvent& event);
    void onCharHook(wxKeyEvent& event);

    bool m_showsFuelTrims;
    bool m_followCursor = false;
    int m_liveRefreshes = 0;
    wxToolBar* m_toolBar = nullptr;
    eTableTab* m_tab = nullptr;
    eSubscription m_tableResized;
};

// For the pane factory. Null when the description has no such table.
eContainerPane* createTablePane(wxWindow* parent, const wxString& path);
eContainerPane* createFuelTrimPane(wxWindow* parent);
