// The temperature sensor wizard: computes the calibration table of an NTC input from a predefined sensor or three
// points of the user's, the input's pull-up, and either a best fit of 2 to 32 cells or the fixed 20-cell layout.
// OK rewrites the table in the working image; the opener sends it. No undo step is recorded.
#pragma once

#include "UI/Properties/PropertyWindow.h"

#include <array>

class eMapTable;

class eTemperatureWizard : public ePropertyWindow
{
public:
    // The scale turns degrees Celsius into raw cells (10: tenths of a degree).
    eTemperatureWizard(wxWindow* parent, const wxString& title, eMapTable& table, uint16_t scale);

    void onPropertyChanged(ePropertyItem* item) override;

protected:
    void onOK() override;

private:
    static constexpr int pointCount = 3;

    void addItems();
    void applySensor(size_t index);
    void enablePointRows(bool enable);
    bool isPointRow(const ePropertyItem* item) const;

    eMapTable& m_table;
    uint16_t cellScale;

    int selectedSensor;
    std::array<int, pointCount> m_temperatures{};
    std::array<int, pointCount> m_resistances{}; // Ohm.
    int pullUp = 2200;                           // Ohm.
    double minVoltage = 0.01;                    // The range of the best fit's scan, V.
    double maxVoltage = 5.0;
    bool bestFit = true;
    int cellCount;
    int minUsable = 0; // Degrees Celsius.
    int maxUsable = 0;

    ePropertyItem m_sensorItem;
    ePropertyItem m_pullUpItem;
    ePropertyItem m_bestFitItem;
    ePropertyItem m_cellCountItem;
    ePropertyItem m_minUsableItem;
    ePropertyItem m_maxUsableItem;
    std::array<ePropertyItem, pointCount> m_temperatureItems;
    std::array<ePropertyItem, pointCount> m_resistanceItems;
};

// Shows the wizard on the table; true when the user accepted and the table was rewritten.
bool runTemperatureWizard(wxWindow* parent, eMapTable& table);
