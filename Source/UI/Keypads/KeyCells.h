// What the keyboard editor and the keypad emulator share about their key cells: each cell is a sizer of controls that
// the dialog puts into its key grid or takes out of it, so a sizer may belong to the grid or to nobody. The cells lie
// in a grid of five rows of four in a body that scrolls where the screen is too low for them.
#pragma once

#include <wx/sizer.h>

class eScrolledBody;
class wxBitmapButton;
class wxStaticText;

// The top of a key cell: its LED row above the key image.
struct eKeyCell
{
    wxBoxSizer* sizer = nullptr;
    wxStaticText* indicator = nullptr;
    wxBitmapButton* key = nullptr;
};

// The scrolled body that holds the key grid, and the grid, still empty.
struct eKeyArea
{
    eScrolledBody* body = nullptr;
    wxGridSizer* grid = nullptr;
};

// The body scrolls `scrollStep` pixels a line; the grid's rows are `rowGap` pixels apart.
eKeyArea makeKeyArea(wxWindow* parent, int scrollStep, int rowGap);
// A line of text centred across a cell, one line of the font high: 13 pixels cut the LED squares off on GTK.
wxStaticText* makeCellText(wxWindow* keys);
// The cell's sizer, at least `minWidth` wide, with its LED row and its key of id `keyId`, `keyBorder` pixels clear of
// the cell's sides.
void makeKeyCell(wxWindow* keys, eKeyCell& cell, int keyId, int minWidth, int keyBorder);

// Deletes the cells' sizers once, whether the grid holds them or not, leaving their controls to the dialog. The grid's
// items are taken out first, so that no sizer is deleted twice.
template <class Cells>
void releaseKeyCells(wxGridSizer& grid, Cells& cells)
{
    while (!grid.IsEmpty())
        grid.Detach(static_cast<int>(grid.GetItemCount()) - 1);
    for (auto& cell : cells)
    {
        while (!cell.sizer->IsEmpty())
            cell.sizer->Detach(0);
        delete cell.sizer;
        cell.sizer = nullptr;
    }
}
