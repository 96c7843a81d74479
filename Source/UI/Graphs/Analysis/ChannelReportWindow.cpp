/*
 * Shows the channel report as a list with one row for each channel and columns for its extremes
 * and average. The rows are made once in the constructor, and later calls only replace their
 * texts. Labels and values are refreshed separately: a rebuild renews both, while a live refresh
 * touches only the values.
 */
#include "UI/Graphs/Analysis/ChannelReportWindow.h"

#include "Core/Communication.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/Theme.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{
constexpr int nameWidth = 120;
constexpr int valueWidth = 70;
constexpr int labelPadding = 24; // The list's own margins, and a gap.
}

eChannelReportWindow::eChannelReportWindow(wxWindow* parent) : eContainerPane{parent}
{
    setIcon("log");
    setCaption("Channel report");
    setHelpTopic(helpTopicName(eHelpTopic::channelReport));

    constexpr long style = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;
    m_list = new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, style, wxDefaultValidator, "listCtrl"};
    m_list->AppendColumn("Channel", wxLIST_FORMAT_LEFT, dpiScaleX(nameWidth));
    for (const char* heading : {"Min", "Max", "Avg"})
        m_list->AppendColumn(heading, wxLIST_FORMAT_RIGHT, dpiScaleX(valueWidth));
    // The rows are inserted empty because setting a text needs an existing row. Their order is
    // that of the report's entries, which the other methods rely on.
    for (int row = 0; row < std::ssize(m_report.entries()); ++row)
        m_list->InsertItem(row, {});

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    sizer->Add(m_list, 1, wxEXPAND);
    SetSizer(sizer);
    setFocusWindow(m_list);

    showLabels();
    recalculate();
}

void eChannelReportWindow::rebuild()
{
    showLabels();
    recalculate();
}

// Another description may name the channels otherwise.
void eChannelReportWindow::showLabels()
{
    // Starts from the standard width, so short labels never make the column narrower than that.
    int widest = dpiScaleX(nameWidth);
    for (int row = 0; const eChannelReportEntry& entry : m_report.entries())
    {
        const wxString label = entry.label();
        m_list->SetItemText(row++, label);
        widest = std::max(widest, m_list->GetTextExtent(label).x + dpiScaleX(labelPadding));
    }
    m_list->SetColumnWidth(0, widest);
}

void eChannelReportWindow::refreshLiveValues()
{
    // Without live logging the figures stay as they are, unless the log has been replaced.
    if (theCommManager->liveLog().liveLogging || m_report.isStale())
        recalculate();
}

void eChannelReportWindow::recalculate()
{
    m_report.update();
    for (int row = 0; row < m_list->GetItemCount(); ++row)
    {
        int column = 0;
        for (const wxString& text : m_report.entries()[row].texts())
        {
            // The increment comes first, so the values go to columns 1 to 3 and the label in
            // column 0 is kept. Only changed texts are written, which avoids needless redrawing
            // during live logging.
            if (m_list->GetItemText(row, ++column) != text)
                m_list->SetItem(row, column, text);
        }
    }
}
