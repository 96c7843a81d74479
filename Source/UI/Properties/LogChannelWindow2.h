#pragma once

#include "UI/Properties/PropertyItem.h"
#include "UI/Properties/PropertyWindow.h"

// Edits a channel's graph colour, display filter, alarm and redline. Every change takes effect at once, and stays
// however the window is closed.
class eLogChannelWindow2 : public ePropertyWindow
{
public:
    eLogChannelWindow2(wxWindow* parent, const wxString& title, uint32_t reference);

    void onPropertyChanged(ePropertyItem* item) override;

protected:
    void onOK() override;
    void onCancel() override { onOK(); }

private:
    void applyToChannel();
    void updateAlarmRows();

    uint16_t m_channel;
    int m_colour;
    int m_filterSamples;
    float m_redline;
    bool m_alarmEnabled;
    int m_condition;
    float m_alarmValue;

    ePropertyItem m_nameRow;
    ePropertyItem m_colourRow;
    ePropertyItem m_filterRow;
    ePropertyItem m_redlineRow;
    ePropertyItem m_alarmEnabledRow;
    ePropertyItem m_conditionRow;
    ePropertyItem m_alarmValueRow;
};

// Runs the window "Channel Properties" for the channel of a reference.
void showChannelProperties(wxWindow* parent, uint32_t reference);
