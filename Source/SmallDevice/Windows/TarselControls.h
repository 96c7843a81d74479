// The small-device window's command table and the controls built from its rows: its buttons, its tool bars and its
// popup menus, and the sections' headings, whose mnemonic letters move the focus to the control that each names.
#pragma once

#include "UI/Panes/Commands.h"

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

class wxButton;
class wxNotebook;
class wxSizer;
class wxToolBar;
class wxWindow;

class eTSCommandControls
{
public:
    // The controls' events are handled on `window`, where the popup menus show too.
    explicit eTSCommandControls(wxWindow& window) : m_window(window) {}

    // A row of the window's command table; without a place it applies to the whole window.
    void add(eCommand row, eCommandTable::eHandler run);
    // The menus' entries and the tool bars' tools, once every row was added; the buttons bind their own.
    void bindMenus();
    const eCommand* find(int id) const { return m_commands.find(id); }

    wxButton* button(wxWindow* parent, int id);
    wxToolBar* toolBar(wxWindow* parent, std::initializer_list<int> ids);
    // A section's heading above its control, with the tool bar that acts on it.
    wxSizer* section(wxWindow* control, const char* caption, wxToolBar* bar);
    // The heading's mnemonic letter names `control`.
    void addLabelTarget(const wxString& label, wxWindow* control);
    // Alt and a heading's letter: the focus goes to its control, whose page comes forward when `pages` has it. False
    // when the key names no control that can take it.
    bool focusLabelTarget(const wxKeyEvent& event, wxNotebook* pages);
    // A popup menu of the rows `ids`, in order; `separator` between groups.
    void popupMenu(std::span<const int> ids);

    static constexpr int separator = wxID_SEPARATOR;

private:
    wxWindow& m_window;
    eCommandTable m_commands;
    // The mnemonic letter of each section's heading, and the control that it names.
    std::vector<std::pair<int, wxWindow*>> m_labelTargets;
};
