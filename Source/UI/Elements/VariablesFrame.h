#pragma once

#include "UI/Dialogs/VariablesGrid.h"
#include "UI/Panes/ContainerPane.h"

// The variables editor as a pane. It has no storage: a derived pane supplies the values, through eIVariableValues.
class eVariablesFrame : public eContainerPane, protected eIVariableValues
{
public:
    eVariablesFrame(wxWindow* parent, const wxString& title);

    void setStructure(const eStructDef* type) { m_type = type; }
    void fillProperties() { m_grid->fillProperties(m_type); }
    void setSplitterFraction(double fraction) { m_grid->setSplitterFraction(fraction); }

    // A row is named after its field's id.
    void setRowsShown(const std::vector<wxString>& rowNames, bool shown);
    wxString helpTopic() const override { return caption(); }

private:
    const eStructDef* m_type = nullptr;
    eVariablesGrid* m_grid;
};

// A pane with a caption and nothing else, for a derived pane to fill.
class eVariablesWindow : public eContainerPane
{
public:
    eVariablesWindow(wxWindow* parent, const wxString& caption);
};
