/*
 * Declares the dialog whose rows write into its own copy of the setup, so that the caller's stays
 * untouched until it fetches config().
 */
#pragma once

#include "UI/Graphs/Analysis/ScatterPlotConfig.h"
#include "UI/Properties/PropertyItem.h"
#include "UI/Properties/PropertyWindow.h"

#include <array>

// "Define channels": edits a copy of a scatter plot's setup.
class eScatterPlotConfigDialog : public ePropertyWindow
{
public:
    eScatterPlotConfigDialog(wxWindow* parent, const eScatterPlotConfig& config);

    const eScatterPlotConfig& config() const { return m_config; }

    void onPropertyChanged(ePropertyItem* item) override;

private:
    struct ePicker
    {
        const char* label;
        eChannelSelection& selection;
        int reference = 0;
        ePropertyItem item = {};
    };

    void showLimits();

    eScatterPlotConfig m_config;
    // The pickers refer to the selections inside m_config, which is therefore declared before
    // them. Each row in turn points at its picker's reference, so the array has to stay in place.
    std::array<ePicker, 3> m_pickers{
        {{"Channel X", m_config.x}, {"Channel Y", m_config.y}, {"Color channel", m_config.colour}}};
    ePropertyItem m_discardAbove;
    ePropertyItem m_aboveValue;
    ePropertyItem m_discardBelow;
    ePropertyItem m_belowValue;
};
