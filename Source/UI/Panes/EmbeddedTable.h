// A calibration table's grid drawn inside the rows of another pane, the settings grid's. The host sets its origin, has
// it paint into the host's own device context and forwards keys and the mouse. The table views make it; the host knows
// it only through this.
#pragma once

#include "Common/Single.h"

#include <functional>
#include <memory>

class eTableConfig;
class wxDC;
class wxKeyEvent;
class wxMouseEvent;
class wxSize;
class wxWindow;

class eIEmbeddedTable
{
public:
    virtual ~eIEmbeddedTable() = default;

    // Shows the table as it is now, and repaints only what looks different.
    virtual void refreshGrid() = 0;
    virtual void commitEdit(bool takeFocus) = 0;
    virtual void cancelEdit(bool takeFocus) = 0;
    // The least that shows the whole table at the smallest font.
    virtual wxSize getRequiredSize() = 0;
    virtual void setOrigin(int x, int y) = 0;
    virtual void relayoutToWidth(int width) = 0;
    // The height that it paints at that width: the required size's, and that of the bar below columns that scroll.
    virtual int embeddedHeight() = 0;
    virtual void paintGrid(wxDC& dc, bool active) = 0;
    virtual void onKeyDown(wxKeyEvent& event) = 0;
    virtual void onCharHook(wxKeyEvent& event) = 0;
    virtual void onMouse(wxMouseEvent& event) = 0;
};

// Makes the grid of the table that `config` describes, drawn in `host`. The configuration is not owned.
struct eEmbeddedTableMaker
{
    std::function<std::unique_ptr<eIEmbeddedTable>(wxWindow* host, eTableConfig* config)> make;
};

// Exists while the table views do.
inline eSingle<eEmbeddedTableMaker> theEmbeddedTableMaker;
