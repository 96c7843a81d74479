#pragma once

#include "UI/Graphs/Analysis/ScatterPlotConfig.h"
#include "UI/Graphs/LogUserWindow.h"

class eScatterPlotCanvas;

// The pane that plots two channels of the log against each other, coloured by a third. Its path names them.
class eScatterPlotWindow : public eLogUserWindow
{
public:
    static constexpr int defineChannelsTool = 5030;
    // Its page of the command table.
    static constexpr const char* place = "Scatter Plot";

    eScatterPlotWindow(wxWindow* parent, const wxString& path);

    const eScatterPlotConfig& config() const { return m_config; }

    void saveSettings(ePaneSettings& settings) override { m_config.gating.save(settings); }
    void loadSettings(ePaneSettings& settings) override { m_config.gating = eScatterGating::load(settings); }
    void refreshLiveValues() override;

private:
    void onDefineChannels();

    eScatterPlotConfig m_config;
    eScatterPlotCanvas* m_canvas;
};

eContainerPane* createScatterPlotPane(wxWindow* parent, const wxString& path);
