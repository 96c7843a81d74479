/*
 * Copies a channel's settings into members that the rows edit in place, and writes them all back
 * to the channel after each change. Since the channel is already up to date when the window
 * closes, closing only marks the settings as changed.
 */
#include "UI/Properties/LogChannelWindow2.h"

#include "Core/LogChannelSettings.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"

namespace
{
constexpr int maxFilterSamples = 1000;
constexpr int filterStep = 10;
constexpr uint8_t valueDecimals = 2;
}

eLogChannelWindow2::eLogChannelWindow2(wxWindow* parent, const wxString& title, uint32_t reference)
    : ePropertyWindow{parent, title, eButtonSet::okOnly}, m_channel{channelRef::id(reference)}
{
    const eChannelDef& channel = theLogMap->getChannelDef(m_channel);
    m_colour = channel.color;
    m_filterSamples = channel.filterSamples;
    m_redline = channel.redline;
    m_alarmEnabled = channel.alarmEnabled;
    m_condition = static_cast<int>(channel.alarmCondition);
    m_alarmValue = channel.alarmValue;

    // The full scale may run backwards: with a minimum of 100 and a maximum of 0, lowest is 0 and
    // highest 100.
    const auto [lowest, highest] = std::minmax(channel.fullScaleMin, channel.fullScaleMax);
    const double step = 1 / channel.divider;
    m_nameRow.initText(" Log channel", channelRefToLabel(m_channel), true);
    m_colourRow.initGraphColour(" Graph color", &m_colour);
    m_filterRow.initInt(" Filter samples [0=off]", &m_filterSamples, 0, maxFilterSamples, filterStep);
    m_redlineRow.initFloat(" Gauge redline", &m_redline, lowest, highest, step, valueDecimals);
    m_alarmEnabledRow.initBool(" Enable alarm", &m_alarmEnabled);
    // Enumeration rows edit an int, so the entries carry the enum's own values, and applyToChannel
    // can cast the result straight back.
    m_conditionRow.initEnum(
        " Condition",
        {{"Greater", static_cast<int>(eAlarmCondition::greater)}, {"Lower", static_cast<int>(eAlarmCondition::lower)}},
        &m_condition);
    m_alarmValueRow.initFloat(" Alarm value", &m_alarmValue, lowest, highest, step, valueDecimals);

    addCategory("General:");
    addItem(&m_nameRow);
    addItem(&m_colourRow);
    addCategory("Display filter:");
    addItem(&m_filterRow);
    addCategory("Alarm:");
    for (ePropertyItem* row : {&m_alarmEnabledRow, &m_conditionRow, &m_alarmValueRow, &m_redlineRow})
        addItem(row);

    updateAlarmRows();
    enableItem(&m_nameRow, false);
    // A hidden redline row does no harm to the channel: m_redline keeps the value loaded above,
    // and that is what gets written back.
    showItem(&m_redlineRow, channel.gauge);
    applyColours();
}

// Which row changed does not matter, as all members are written. The channel comes first, so that
// it holds the new values when the alarm list is updated.
void eLogChannelWindow2::onPropertyChanged(ePropertyItem*)
{
    applyToChannel();
    updateAlarmRows();
    theLogChannelSettings->updateAlarmChannelsList();
}

// onCancel ends here too, because there is nothing to take back.
void eLogChannelWindow2::onOK()
{
    theLogChannelSettings->markChanged();
    ePropertyWindow::onOK();
}

void eLogChannelWindow2::applyToChannel()
{
    eChannelDef& channel = theLogMap->getChannelDef(m_channel);
    channel.alarmValue = m_alarmValue;
    channel.redline = m_redline;
    channel.alarmCondition = static_cast<eAlarmCondition>(m_condition);
    channel.alarmEnabled = m_alarmEnabled;
    channel.color = m_colour;
    // Fits 16 bits: the value was loaded from such a field, and the row's limits are 0 to 1000.
    channel.filterSamples = static_cast<uint16_t>(m_filterSamples);
}

void eLogChannelWindow2::updateAlarmRows()
{
    enableItem(&m_conditionRow, m_alarmEnabled);
    enableItem(&m_alarmValueRow, m_alarmEnabled);
}

void showChannelProperties(wxWindow* parent, uint32_t reference)
{
    eLogChannelWindow2{parent, "Channel Properties", reference}.showModal();
}
