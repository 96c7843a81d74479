// Turns items into rows of the toolkit's property grid, and the rows' values back into the items' variables.
#pragma once

#include <wx/propgrid/propgrid.h>

struct ePropertyItem;

// Null for an item that has not been initialised.
wxPGProperty* createPropertyRow(const ePropertyItem& item, const wxString& name);
// Gives the row the item's value, limits and units.
void loadPropertyRow(const ePropertyItem& item);
// False when the text of a channel row names no channel; `problem` says why.
bool storePropertyRow(ePropertyItem& item, wxString& problem);

// For number rows, in place of the toolkit's own spin editor.
const wxPGEditor* spinEditor();

// The one instance of an editor class, which the toolkit owns.
template <typename Editor>
const wxPGEditor* registeredEditor()
{
    // Made only once: destroying an editor makes the toolkit forget its own editor of the base class.
    static const wxPGEditor* const editor = wxPropertyGrid::RegisterEditorClass(new Editor);
    return editor;
}
