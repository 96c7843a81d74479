#pragma once

#include "Common/Signal.h"
#include "UI/Panes/ContainerPane.h"

class eSettingsTree;
class wxSGEvent;
class wxSGProperty;
class wxSGSmartGrid;
struct ePItem;

// The pane in which the user browses and edits the device's settings: all of them, or those of one scope. Every edit
// goes to the device at once.
class eSmartGridWindow : public eContainerPane
{
public:
    eSmartGridWindow(wxWindow* parent, ePItem* scope);
    ~eSmartGridWindow() override;

    wxSGSmartGrid& grid() const { return *m_grid; }
    // Null when there is no current row.
    wxSGProperty* getSelectedProperty() const;

    void saveSettings(ePaneSettings& settings) override;
    void loadSettings(ePaneSettings& settings) override;
    void refreshLiveValues() override;
    bool showsCursorValues() const override { return true; }
    wxString helpTopic() const override { return caption(); }
    int leastReadableWidth() const override;
    int wholeContentWidth() const override;
    void rebuild() override;
    void onProjectOpened() override;
    void afterUndoRedo() override;
    void applyColours() override {}

private:
    void dropRows();
    // The help page text of the selected row, if one is selected.
    std::optional<wxString> selectedSettingHelp() const;
    void onSelectionChanged(wxSGEvent& event);
    void onValueChanged(wxSGEvent& event);
    void onKey(wxSGEvent& event);

    wxSGSmartGrid* m_grid;
    std::unique_ptr<eSettingsTree> m_tree;
    eSubscription m_rowsChanged;
    eSubscription m_descriptionClosing;
    eSubscription m_settingHelp;
};

// An empty path gives "All Settings"; any other is the name of a top-level scope, and null when there is none.
eContainerPane* createSmartGridPane(wxWindow* parent, const wxString& path);
