/*
 * Draws the current alarms as a row of coloured labels. Each change is copied into the bar and
 * requests a repaint, and painting works from that copy alone.
 */
#include "Application/AlarmBar.h"

#include "Core/Communication.h"
#include "UI/wx/Theme.h"

#include <wx/dcclient.h>

namespace
{
constexpr int labelGap = 16;
constexpr int labelPadding = 2;
}

eAlarmBar::eAlarmBar(wxWindow* parent)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // The labels are centred vertically, so a new height moves them all and a partial repaint
    // would leave remnants.
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE);
    SetOwnFont(GetFont().Bold());
    Bind(wxEVT_PAINT, &eAlarmBar::onPaint, this);
    // The callback captures `this`, so the subscription must not outlive the bar.
    m_alarmsChanged = theCommManager->alarmsChanged.subscribe([this](const eAlarmDisplay& alarms) {
        m_alarms = alarms;
        Refresh();
    });
}

void eAlarmBar::onPaint(wxPaintEvent&)
{
    wxPaintDC dc{this};
    dc.SetBackground(GetBackgroundColour());
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxColour{drawnColour(m_alarms.whiteOnRed ? eDrawnColour::alarm : eDrawnColour::warningAlarm)});
    dc.SetTextForeground(drawnColour(m_alarms.whiteOnRed ? eDrawnColour::alarmText : eDrawnColour::warningAlarmText));

    int x = labelGap;
    for (const wxString& label : m_alarms.labels)
    {
        // Padding counts on both sides: a text of 50 by 14 gives a box of 54 by 18, and the next
        // starts at 16 + 54 + 16 = 86.
        const wxSize size = dc.GetTextExtent(label) + 2 * wxSize{labelPadding, labelPadding};
        const wxRect rect{{x, (GetClientSize().y - size.y) / 2}, size};
        dc.DrawRectangle(rect);
        dc.DrawLabel(label, rect, wxALIGN_CENTRE);
        x += size.x + labelGap;
    }
}
