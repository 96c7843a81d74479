#pragma once

#include "Common/Signal.h"
#include "Core/LinkStatus.h"

#include <wx/window.h>

// The part of the tool bar's row in which the channels' alarms blink.
class eAlarmBar : public wxWindow
{
public:
    explicit eAlarmBar(wxWindow* parent);

    bool AcceptsFocus() const override { return false; }

private:
    void onPaint(wxPaintEvent& event);

    eAlarmDisplay m_alarms;
    eSubscription m_alarmsChanged;
};
