#pragma once

#include "UI/Properties/PropertyWindow.h"

#include <deque>

// Shows the odometer, the distance meter and the two hour meters, and takes new values for any of them.
class eSetMetersDialog : public ePropertyWindow
{
public:
    explicit eSetMetersDialog(wxWindow* parent);

    void onPropertyChanged(ePropertyItem* item) override;
    // Sends the meters that are ticked in one packet. True when the device has acknowledged it.
    bool sendMeters() const;

private:
    struct eMeterRow
    {
        uint8_t meterIndex = 0;
        uint16_t channel = 0;
        bool set = false;
        double newValue = 0;
        ePropertyItem setItem;
        ePropertyItem currentItem;
        ePropertyItem newItem;
    };

    int getContentHeight() const override;
    void addMeterRow(uint16_t channel, uint8_t meterIndex);
    void updateRows();
    void onZeroAll();

    std::deque<eMeterRow> m_meterRows; // Only the meters that the firmware logs.
};

void showSetMetersDialog(wxWindow* parent);
