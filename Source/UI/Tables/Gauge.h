// A pane that shows one channel's live value on a round dial. No pane type opens it yet. It needs OpenGL.
#pragma once

#include "UI/Panes/ContainerPane.h"

#include <wx/glcanvas.h>

class eGLContext;

struct eGaugeValues
{
    // The value's place between minimum and maximum, 0 to 1.
    float fractionOf(double someValue) const;

    double value = 0;
    double minimum = 0;
    double maximum = 100;
    double tick = 10;
    int decimals = 0;
    // The part of the scale on which the alarm fires, as fractions; none when they are equal.
    float alarmFrom = 0;
    float alarmTo = 0;
};

class eGauge : public wxGLCanvas
{
public:
    explicit eGauge(wxWindow* parent);

    void setValues(const eGaugeValues& values);
    const eGaugeValues& values() const { return m_values; }
    // Draws into the back buffer; false without a context.
    bool render();

private:
    void drawAlarmBand() const;
    void drawScale(eGLContext& context) const;
    void showSizeMenu();

    eGaugeValues m_values;
    float m_fraction = 0;
    float m_previousFraction = 0;
};

class eGaugeChild : public eContainerPane
{
public:
    eGaugeChild(wxWindow* parent, uint16_t channelId);

    eGauge& gauge() const { return *m_gauge; }
    void refreshLiveValues() override;
    bool needsFastRefresh() const override { return true; }

private:
    uint16_t m_channelId;
    eGauge* m_gauge;
};
