#pragma once

#include "Common/Signal.h"
#include "UI/Logs/LogGroupRows.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPane.h"

#include <span>

class eDarkModeHeader;
class eLogGroupList;

// A pane that lists channels with their current values: those of a log group, those of one of the user's three custom
// lists, or, as the variables inspector, those of the user's elements.
class eLogGroupWindow : public eContainerPane
{
public:
    static constexpr const char* variablesInspectorName = "Variables Inspector";

    eLogGroupWindow(wxWindow* parent, const wxString& groupName);

    // Lists the keys of the lists' rows, which no one can change.
    static void addCommands(eCommandTable& commands);

    void saveSettings(ePaneSettings& settings) override;
    void loadSettings(ePaneSettings& settings) override;
    void refreshLiveValues() override;
    bool showsCursorValues() const override { return true; }
    void rebuild() override;
    // The names keep room for a dozen letters, or all of the longest, beside the values and units.
    int leastReadableWidth() const override;
    // Every name whole beside what the values shown so far need, and the units; as it is where the user has set the
    // name column's width.
    int wholeContentWidth() const override;

private:
    static constexpr const char* place = "Log Groups";

    // Those that return false do not apply to this list, and the key goes on to the list control.
    using eRowKey = eFixedKey<bool (eLogGroupWindow::*)(int row)>;
    static std::span<const eRowKey> rowKeys();
    bool showRowMenu(int row);
    bool moveRowUp(int row);
    bool moveRowDown(int row);

    bool isNameColumnFitted() const;
    // The value column's width as set by the user or the settings, which it takes where the names leave room.
    int valueColumnWidth() const;
    // What the values shown so far and the column's title need, at most the width set.
    int leastValueWidth() const;
    void fitNameColumn();
    // The list's frame, and its scroll bar.
    int frameWidth() const;
    // Asks the desktop for another width when what the content needs has changed.
    void restateWholeWidth();
    void showContextMenu(int row, wxPoint position);
    void runMenuCommand(int commandId, int row);
    bool onRowKey(const wxKeyEvent& event, int row);
    void moveRow(int row, int direction);
    void selectRow(int row);

    wxString m_groupName;
    int m_customGroup; // 0 unless it is a custom list.
    eLogGroupList* m_list;
    eDarkModeHeader* m_header;
    int m_fittedNameWidth = 0;
    int m_valueWidth = 0;      // As set; see valueColumnWidth().
    int m_shownValueWidth = 0; // As last fitted: another width is the user's.
    int m_statedWholeWidth = 0;
    eSubscription m_customGroupChanged;
};

// Null unless the name is that of a log group or of a custom list.
eContainerPane* createTextLogPane(wxWindow* parent, const wxString& name);
eContainerPane* createVariablesInspectorPane(wxWindow* parent);
