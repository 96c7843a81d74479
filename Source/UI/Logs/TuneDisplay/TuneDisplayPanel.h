#pragma once

#include "UI/Panes/ContainerPane.h"

// The tune display as a pane of a desktop.
class eTuneDisplayPanel : public eContainerPane
{
public:
    explicit eTuneDisplayPanel(wxWindow* parent);

    void refreshLiveValues() override { Refresh(); }
    // Each column as wide as its captions need in the smallest legible font.
    int leastReadableWidth() const override;

private:
    void OnPaint(wxPaintEvent& event);

    unsigned m_paintCounter = 0;
};
