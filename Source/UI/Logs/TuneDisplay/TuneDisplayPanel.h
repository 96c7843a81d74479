#pragma once

#include "UI/Logs/TuneDisplay/TuneDisplayView.h"
#include "UI/Panes/ContainerPane.h"

// The tune display as a pane of a desktop.
class eTuneDisplayPanel : public eContainerPane
{
public:
    explicit eTuneDisplayPanel(wxWindow* parent);

    void refreshLiveValues() override { m_view.tick(); }
    const eTuneDisplayView& view() const { return m_view; }
    // Each column as wide as its captions need in the smallest legible font.
    int leastReadableWidth() const override;

private:
    void OnPaint(wxPaintEvent& event);

    eTuneDisplayView m_view{*this};
};
