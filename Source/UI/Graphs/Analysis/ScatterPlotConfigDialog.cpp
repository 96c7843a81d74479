/*
 * Shows three channel pickers and two optional colour limits, and applies each edit to the
 * dialog's own copy of the setup. The limit rows write straight into that copy, while a picked
 * channel arrives as a number in its picker's reference and onPropertyChanged() hands it to the
 * selection.
 */
#include "UI/Graphs/Analysis/ScatterPlotConfigDialog.h"

namespace
{
constexpr double largestLimit = 99999;
constexpr int limitDecimals = 2;
}

eScatterPlotConfigDialog::eScatterPlotConfigDialog(wxWindow* parent, const eScatterPlotConfig& config)
    : ePropertyWindow{parent, "Define channels"}, m_config{config}
{
    addCategory("Channels:");
    for (ePicker& picker : m_pickers)
    {
        // The row edits a plain int, so an unbound selection needs a number that stands for no
        // channel.
        picker.reference = static_cast<int>(picker.selection.isBound() ? picker.selection.id() : channelRef::deleted);
        picker.item.initChannel(picker.label, &picker.reference);
        addItem(&picker.item);
    }

    eScatterGating& gating = m_config.gating;
    m_discardAbove.initBool("Discard color samples above", &gating.discardAbove);
    m_aboveValue.initDouble("above value", &gating.aboveValue, -largestLimit, largestLimit, 1, limitDecimals);
    m_discardBelow.initBool("Discard color samples below", &gating.discardBelow);
    m_belowValue.initDouble("below value", &gating.belowValue, -largestLimit, largestLimit, 1, limitDecimals);
    addCategory("Color channel gating:");
    for (ePropertyItem* item : {&m_discardAbove, &m_aboveValue, &m_discardBelow, &m_belowValue})
        addItem(item);
    showLimits();
}

void eScatterPlotConfigDialog::showLimits()
{
    // A value row shows only while its switch is on. Hiding it leaves the value in the setup.
    showItem(&m_aboveValue, m_config.gating.discardAbove);
    showItem(&m_belowValue, m_config.gating.discardBelow);
}

void eScatterPlotConfigDialog::onPropertyChanged(ePropertyItem* item)
{
    for (ePicker& picker : m_pickers)
    {
        if (item != &picker.item)
            continue;
        // A number can be typed too. By name it binds to nothing, as it would after a restart.
        picker.selection.setChannel(picker.reference);
        picker.selection.rebindByName();
    }
    // Runs after every edit, whichever row it was, as it may have been one of the switches.
    showLimits();
}
