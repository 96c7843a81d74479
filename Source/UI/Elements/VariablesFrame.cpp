/*
 * Sets up two plain panes: one that puts a tool bar above a grid of variables, and one with just a
 * caption. The grid asks the pane itself for values, so a derived pane answers for them and calls
 * setStructure before fillProperties.
 */
#include "UI/Elements/VariablesFrame.h"

#include "UI/Dialogs/HelpManual.h"
#include "UI/Dialogs/ToolBarHelper.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

// The grid receives *this before the derived pane is constructed, so filling the rows is left to a
// later call of fillProperties.
eVariablesFrame::eVariablesFrame(wxWindow* parent, const wxString& title)
    : eContainerPane{parent}, m_grid{new eVariablesGrid{this, *this, eVariablesGrid::eHost::pane}}
{
    setIcon("listView");
    setCaption(title);
    setFocusWindow(m_grid);
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    wxToolBar* toolBar = makeElementToolBar(
        this, {elementTool::openParameters, elementTool::saveParameters, elementTool::restoreDefaults});
    appendHelpTool(toolBar);
    toolBar->Realize();
    sizer->Add(toolBar, wxSizerFlags().Expand());
    sizer->Add(m_grid, wxSizerFlags(1).Expand());
    addCaptionBar(sizer);
    SetSizer(sizer);
}

void eVariablesFrame::setRowsShown(const std::vector<wxString>& rowNames, bool shown)
{
    for (const wxString& name : rowNames)
    {
        // Names without a row are skipped, so a list may include fields that the present structure
        // lacks.
        if (wxPGProperty* row = m_grid->GetPropertyByName(name))
            m_grid->HideProperty(row, !shown);
    }
}

eVariablesWindow::eVariablesWindow(wxWindow* parent, const wxString& caption) : eContainerPane{parent}
{
    setIcon("listView");
    setCaption(caption);
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    SetSizer(sizer);
}
