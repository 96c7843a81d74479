/*
 * Pairs a report with the list control inside a container pane, and answers a request to refresh
 * the values with a full recalculation.
 */
#pragma once

#include "UI/Graphs/Analysis/ChannelReport.h"
#include "UI/Panes/ContainerPane.h"

class wxListCtrl;

// The pane that lists the channel report.
class eChannelReportWindow : public eContainerPane
{
public:
    explicit eChannelReportWindow(wxWindow* parent);

    void refreshValues() override { recalculate(); }
    void rebuild() override;
    void refreshLiveValues() override;

private:
    void showLabels();
    void recalculate();

    wxListCtrl* m_list;
    eChannelReport m_report;
};
