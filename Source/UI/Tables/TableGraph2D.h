// Draws a table of one row as a curve over its X bins, with the grid's selection marked on it.
#pragma once

#include <wx/window.h>

class eTableGridCtrl;

class eTableGraph2D : public wxWindow
{
public:
    eTableGraph2D(wxWindow* parent, eTableGridCtrl& grid);

    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent& event);

    eTableGridCtrl& m_grid;
};
