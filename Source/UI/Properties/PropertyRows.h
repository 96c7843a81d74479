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
    auto editor = std::make_unique<Editor>();
    if (const wxPGEditor* known = wxPropertyGrid::GetEditorByName(editor->GetName()))
        return known;
    return wxPropertyGrid::RegisterEditorClass(editor.release());
}
