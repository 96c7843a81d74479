/*
 * Builds the pane around a scatter plot, a toolbar above and the canvas below, with the channels
 * read from the pane's path. The canvas shares m_config by reference, so an accepted dialog only
 * needs to assign the new setup, rewrite the path and ask for a repaint.
 */
#include "UI/Graphs/Analysis/ScatterPlotWindow.h"

#include "UI/Dialogs/HelpManual.h"
#include "UI/Graphs/Analysis/ScatterPlotCanvas.h"
#include "UI/Graphs/Analysis/ScatterPlotConfigDialog.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/wx/IconLibrary.h"

#include <wx/sizer.h>
#include <wx/toolbar.h>

eScatterPlotWindow::eScatterPlotWindow(wxWindow* parent, const wxString& path)
    : eLogUserWindow{parent, place}, m_config{eScatterPlotConfig::fromPath(path)}
{
    setIcon("scatterPlot");
    setCaption("Scatter Plot");
    setHelpTopic(helpTopicName(eHelpTopic::scatterPlot));

    constexpr long style = wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER;
    auto* toolBar = new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, "toolbar"};
    toolBar->AddTool(logTool::openLog, "Open log", theIconLibrary->getBundle("open"), "Open log");
    toolBar->AddSeparator();
    toolBar->AddTool(defineChannelsTool, "Define channels", theIconLibrary->getBundle("editTrack"), "Define channels");
    toolBar->Realize();
    m_canvas = new eScatterPlotCanvas{this, m_config, activeGraphLogViewport};

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    sizer->Add(toolBar, 0, wxEXPAND);
    sizer->Add(m_canvas, 1, wxEXPAND);
    SetSizer(sizer);
    setFocusWindow(m_canvas);

    // Bound to this one id, so that events of other tools pass on to other handlers.
    Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { onDefineChannels(); }, defineChannelsTool);
}

void eScatterPlotWindow::refreshLiveValues()
{
    // Only marks the canvas for painting, so several calls before the next paint cost one.
    m_canvas->Refresh();
}

void eScatterPlotWindow::onDefineChannels()
{
    constexpr int dialogWidth = 380;
    constexpr int labelWidth = 240;
    // The dialog shows a channel's id only where its selection is bound, so the names are bound
    // afresh before it copies the setup.
    m_config.rebind();
    eScatterPlotConfigDialog dialog{this, m_config};
    if (dialog.showModal(dialogWidth, labelWidth) != wxID_OK)
        return;
    m_config = dialog.config();
    // The path carries the channels alone. The gating came with the assignment above and is
    // written by saveSettings().
    setPath(m_config.toPath());
    m_canvas->Refresh();
}

eContainerPane* createScatterPlotPane(wxWindow* parent, const wxString& path)
{
    return new eScatterPlotWindow{parent, path};
}
