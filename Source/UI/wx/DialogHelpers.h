// Sizing and other small services for windows. A size designed in pixels is a minimum: the content may need more.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

class wxListCtrl;
class wxTopLevelWindow;
class wxWindow;

// The parent for a dialog that is given none: the innermost modal dialog, else the main frame.
wxWindow* defaultDialogParent();

// The largest size for a dialog: the screen's work area, less a margin.
wxSize getWorkAreaLimit();

// The largest client size for a dialog: that, less its frame. The frame's own size is not known before the window
// manager has drawn one, so this allows for a caption of 40 pixels.
wxSize getClientAreaLimit();

// A window's designed minimum size, no larger than the work area: on a small screen the window still fits, and its
// content scrolls or gives way.
wxSize withinWorkArea(wxSize minimum);

// Once the controls exist: scales the dialog's designed size and its windows' minimum sizes, makes room for all its
// content, and centres it.
void scaleDialogLayout(wxTopLevelWindow* dialog);

// As high as its content, and as wide as that client width (-1: as now) or its content.
void fitDialogToContent(wxTopLevelWindow* dialog, bool centre, int clientWidth = -1);

void setClampedSizeCentred(wxTopLevelWindow* window, int width, int height);
// Moved as little as it takes to lie whole on the screen that it is on, its frame included.
void keepOnScreen(wxTopLevelWindow* window);

// A resizable dialog's client size as the user last left it, stored under that settings key when the dialog closes.
// Restoring gives it that size within the screen and never below its content, and centres it; false, and nothing
// changed, when none was stored.
bool restoreDialogSize(wxTopLevelWindow* dialog, const wxString& key);
void storeDialogSize(const wxTopLevelWindow* dialog, const wxString& key);

// Gives the window the program's icon.
void setWindowIcon(wxTopLevelWindow* window);

// SetScrollbar, but with no bar when all fits or the window has no room for one.
void updateScrollbar(wxWindow* window, int orientation, int position, int page, int range);

// -1 when no row is selected.
int getSelectedListItem(const wxListCtrl* list);

// Makes the row the only selected one.
void selectListItem(wxListCtrl* list, int row, bool scroll);

// Asks for a file and saves the window's picture in it.
void exportWindowToPng(wxWindow* window);
