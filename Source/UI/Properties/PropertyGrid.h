#pragma once

#include "UI/Properties/PropertyItem.h"

#include <wx/propgrid/propgrid.h>

// Is told of each edit that a property grid commits.
class eIPropertyGridListener
{
public:
    // The user has changed the row, and the item's variable holds the new value.
    virtual void onPropertyChanged(ePropertyItem* item) = 0;

protected:
    ~eIPropertyGridListener() = default;
};

// Gives any of the toolkit's property grids the theme's colours, and rows high enough for GTK's controls.
void applyPropertyGridColours(wxPropertyGrid& grid);

// A property grid whose rows are built from items, and write every committed edit into the item's variable.
class ePropertyGrid : public wxPropertyGrid
{
public:
    ePropertyGrid(wxWindow* parent, eIPropertyGridListener* listener, long style = wxBORDER_NONE);

    // Labels may repeat. A row goes under the category added last.
    void addItem(ePropertyItem* item);
    void addCategory(const wxString& title);
    void clear();

    // Shows what the item and its variable hold now: value, label, limits, decimals, units. Tells no listener.
    void refreshItem(ePropertyItem* item);
    // Takes over the text being typed. False when it was refused, which the user has been told.
    bool commitEdit();
    void chooseChannel(wxPGProperty* row);

    // The height of all rows, hidden ones too.
    int getContentHeight() const;
    // The width of a label column that cuts no label.
    int getLabelsWidth();

    void DoShowPropertyError(wxPGProperty* row, const wxString& message) override;

private:
    wxString uniqueName(const wxString& label) const;
    void onPropertyGridChanged(wxPropertyGridEvent& event);

    eIPropertyGridListener* m_listener;
    bool m_editRefused = false;
};
