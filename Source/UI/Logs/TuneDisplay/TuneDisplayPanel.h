#pragma once

#include "UI/Panes/ContainerPane.h"

// The tune display as a pane of a desktop.
class eTuneDisplayPanel : public eContainerPane
{
public:
    explicit eTuneDisplayPanel(wxWindow* parent);

    void refreshLiveValues() override { Refresh(); }

private:
    void OnPaint(wxPaintEvent& event);

    unsigned m_paintCounter = 0;
};
