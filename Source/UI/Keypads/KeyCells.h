// What the keyboard editor and the keypad emulator share about their key cells: each cell is a sizer of controls that
// the dialog puts into its key grid or takes out of it, so a sizer may belong to the grid or to nobody.
#pragma once

#include <wx/sizer.h>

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
