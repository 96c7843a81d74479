// Draws a table of one row as a curve over its X bins, with the grid's selection marked on it.
#pragma once

#include <wx/window.h>

#include <optional>
#include <vector>

struct eAxisLabel
{
    int centre; // Of the bin's tick.
    int width;
};

// Where the labels of the X bins begin: each centred on its tick but ending by `right`, and left out (none) where it
// would come closer than `gap` to the label before it.
std::vector<std::optional<int>> placeAxisLabels(const std::vector<eAxisLabel>& labels, int right, int gap);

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
