#pragma once

#include "UI/Logs/TuneDisplay/TuneDisplayView.h"
#include "UI/Panes/ContainerPane.h"

#include <map>

// The tune display as a pane of a desktop.
class eTuneDisplayPanel : public eContainerPane
{
public:
    explicit eTuneDisplayPanel(wxWindow* parent);

    void refreshLiveValues() override { m_view.tick(); }
    bool showsCursorValues() const override { return true; }
    const eTuneDisplayView& view() const { return m_view; }
    // Each column as wide as its captions need in the smallest legible font.
    int leastReadableWidth() const override;
    void drawAhead(wxDC& dc) override { m_view.drawAhead(dc); }

private:
    void OnPaint(wxPaintEvent& event);

    eTuneDisplayView m_view{*this};
    // The captions' widths in the smallest legible font as they were measured: the desktop asks for them at each of
    // its layouts, several times as the window first comes up.
    mutable std::map<wxString, int> m_captionWidths;
    mutable double m_captionScale = 0;
    mutable wxSize m_captionProbe;
};
