// Where the panes offer pop-up menus, as a user finds them: for the tests that sweep those menus.
#pragma once

#include <wx/gdicmn.h>

#include <functional>
#include <string>
#include <vector>

class eContainerPane;
class wxToolBar;
class wxWindow;

// Where a pane offers a pop-up menu, as a user finds it: on a cell, a row, a line of a legend, behind a button or a
// tool.
struct eMenuSpot
{
    std::string name;
    std::function<void()> open;
};

wxPoint centreOf(const wxRect& rect);

// A click of that button at that point of the window.
eMenuSpot clickSpot(wxWindow* window, wxPoint point, const std::string& name, int button = 3);
// The tool is used as its click arrives, from the event loop.
eMenuSpot toolSpot(wxToolBar* bar, int toolId, const std::string& name, const std::function<void()>& before = {});

// Every spot of the pane. The open tool of a log pane, with a log loaded, calls loadLog first: it asks what to do with
// the log that is loaded, and opens a file straight away when none is.
std::vector<eMenuSpot> menuSpotsOf(eContainerPane& pane, const std::function<void()>& loadLog);
