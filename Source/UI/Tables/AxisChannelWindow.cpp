/*
 * Collects a recipe for the bins of one table axis and accepts it only when it passes the checks.
 * The items write into members of the window; onPropertyChanged() brings the recipe in line with
 * them, derives the bin count where a step is given, and colours doubtful fields. The colours do
 * not block anything: onOK() decides through findRefusal() and the memory check. After that,
 * recipe() gives the result.
 */
#include "UI/Tables/AxisChannelWindow.h"

#include "Common/Prompter.h"
#include "Model/Channels/ChannelDef.h"
#include "Model/Tables/TableMemory.h"
#include "UI/wx/Theme.h"

namespace
{
constexpr int minBins = 2;
constexpr uint8_t decimals = 2;

wxString nameOf(eAxis axis)
{
    return axis == eAxis::x ? "X" : "Y";
}
} // namespace

// m_hasAxis and m_channel are read from m_recipe, so the class must declare it before them, as
// members are initialised in order of declaration. A count of 0 means that the table has no such
// axis yet.
eAxisChannelWindow::eAxisChannelWindow(wxWindow* parent, const eMapTable& table, eAxis axis, int maxBins)
    : ePropertyWindow{parent, nameOf(axis) + " Bins Wizard"}, m_table{table}, m_axis{axis}, m_maxBins{maxBins},
      m_recipe{eBinsRecipe::of(table.axis(axis))}, m_hasAxis{m_recipe.count > 0}, m_channel{static_cast<int>(
                                                                                      m_recipe.channel)}
{
    // The items must be set up before their ranges and visibility can be changed.
    addItems();
    applyChannelLimits();
    showRows();
}

void eAxisChannelWindow::addItems()
{
    // The channel gives the real limits.
    constexpr double unlimited = 1e12;
    const wxString axis = nameOf(m_axis);
    m_tableTypeItem.initEnum("Table type", {{"2D table", 0}, {"3D table", 1}}, &m_hasAxis);
    m_channelItem.initChannel(axis + " axis channel", &m_channel);
    // The numeric items point straight into the recipe. Channel and spacing go through int
    // members, which onPropertyChanged() converts.
    m_minItem.initDouble(axis + " min value", &m_recipe.min, -unlimited, unlimited, 1, decimals);
    m_maxItem.initDouble(axis + " max value", &m_recipe.max, -unlimited, unlimited, 1, decimals);
    // These numbers are cast to eBinSpacing, so they must match its enumerators.
    m_spacingItem.initEnum("Creation type",
                           {{"Step", 0},
                            {"Linear interpolation", 1},
                            {"Exponential interpolation #1", 2},
                            {"Exponential interpolation #2", 3}},
                           &m_spacing);
    m_stepItem.initDouble(axis + " step", &m_recipe.step, 0, unlimited, 1, decimals);
    m_binsItem.initInt(axis + " bins", &m_recipe.count, minBins, m_maxBins);

    // Only the Y axis can be left out, which makes the table 2D. An X axis gets no such choice.
    if (m_axis == eAxis::y)
        addItem(&m_tableTypeItem);
    for (ePropertyItem* item : {&m_channelItem, &m_minItem, &m_maxItem, &m_spacingItem, &m_stepItem, &m_binsItem})
        addItem(item);
}

eBinsRecipe eAxisChannelWindow::recipe() const
{
    // An empty recipe stands for no axis. m_recipe itself is kept, so switching back to 3D brings
    // the entries back.
    return m_hasAxis ? m_recipe : eBinsRecipe{};
}

bool eAxisChannelWindow::hasChannel() const
{
    return m_recipe.channel != channelRef::undefined && !channelRef::isConstant(m_recipe.channel);
}

void eAxisChannelWindow::applyChannelLimits()
{
    // Without a real channel the range is 0 to 100. Limits of -40 and 120 would allow a step of up
    // to 160, the whole span.
    const double low = hasChannel() ? axisChannelDef(m_recipe.channel).minLimit : 0;
    const double high = hasChannel() ? axisChannelDef(m_recipe.channel).maxLimit : 100;
    setItemRange(&m_minItem, low, high);
    setItemRange(&m_maxItem, low, high);
    setItemRange(&m_stepItem, 0, high - low);
}

void eAxisChannelWindow::showRows()
{
    // Reads the recipe and not m_spacing, so the recipe must have been updated first.
    const bool byStep = m_recipe.spacing == eBinSpacing::step;
    for (ePropertyItem* item : {&m_channelItem, &m_minItem, &m_maxItem, &m_spacingItem, &m_binsItem})
        showItem(item, m_hasAxis);
    showItem(&m_stepItem, m_hasAxis && byStep);
    // With a step the count is a result: it stays visible but cannot be typed.
    enableItem(&m_binsItem, !byStep);
}

void eAxisChannelWindow::onPropertyChanged(ePropertyItem* item)
{
    // Copied before anything else, since all that follows reads the recipe.
    m_recipe.channel = static_cast<uint32_t>(m_channel);
    m_recipe.spacing = static_cast<eBinSpacing>(m_spacing);
    if (item == &m_channelItem)
        applyChannelLimits();
    if (item == &m_tableTypeItem || item == &m_spacingItem)
        showRows();
    // A step of 0 gives no count, so the last one stays until a usable step is entered.
    if (m_recipe.spacing == eBinSpacing::step && m_recipe.step > 0)
    {
        // The result may exceed m_maxBins. It is kept as it is, so that markFaults() can colour it
        // and findRefusal() can refuse it.
        m_recipe.count = countSteps(m_recipe.min, m_recipe.max, m_recipe.step);
        refreshItem(&m_binsItem);
    }
    markFaults();
}

void eAxisChannelWindow::markFaults()
{
    // A valid field gets its default colours back, which clears an earlier mark.
    const auto mark = [&](const ePropertyItem& item, bool valid) {
        if (valid)
            grid()->SetPropertyColoursToDefault(item.row);
        else
        {
            grid()->SetPropertyBackgroundColour(item.row, themeColour(eThemeColour::errorField));
            grid()->SetPropertyTextColour(item.row, themeColour(eThemeColour::text));
        }
    };
    for (const ePropertyItem* item : {&m_minItem, &m_maxItem})
    {
        const double value = item->getNumber();
        // Both fields are marked when the order is wrong: 50 and 50 colours the two of them.
        // Without a real channel there are no limits to break, so neither is.
        mark(*item, !hasChannel() || (value >= item->minimum && value <= item->maximum && m_recipe.max > m_recipe.min));
    }
    mark(m_binsItem, m_recipe.count <= m_maxBins);
    grid()->Refresh();
}

// Gives the first fault only, with the field to correct. The channel is checked before the count,
// as the other entries depend on it.
std::optional<eAxisChannelWindow::eRefusal> eAxisChannelWindow::findRefusal() const
{
    const bool byStep = m_recipe.spacing == eBinSpacing::step;
    // When stepping, the count field is locked, so a wrong count sends the user to the step.
    const ePropertyItem* countItem = byStep ? &m_stepItem : &m_binsItem;
    if (m_recipe.channel == channelRef::undefined)
        return eRefusal{"Please specify channel.", &m_channelItem};
    if (channelRef::isConstant(m_recipe.channel))
        return eRefusal{"Constant not allowed here.", &m_channelItem};
    if (isBitAxisUnsupported(m_recipe.channel))
        return eRefusal{"Bitfield requires firmware 0.48 or later.", &m_channelItem};
    if (byStep && m_recipe.step == 0)
        return eRefusal{"Please specify step.", &m_stepItem};
    if (m_recipe.count > m_maxBins)
        return eRefusal{wxString::Format("Too many bins (max %i).", m_maxBins), countItem};
    if (m_recipe.count < minBins)
        return eRefusal{"Not enough bins (a least 2).", countItem};
    return std::nullopt;
}

void eAxisChannelWindow::onOK()
{
    // Without an axis there is nothing to check, and the window closes at once.
    if (m_hasAxis)
    {
        if (const std::optional<eRefusal> refusal = findRefusal())
        {
            showMessageBox(refusal->message);
            // Takes the user to the field at fault; the window stays open.
            grid()->SelectProperty(refusal->item->row, true);
            return;
        }
        const bool isX = m_axis == eAxis::x;
        // Checks the size the table would have, with the other axis unchanged: 12 new X bins on a
        // table 8 high are checked as 12 by 8.
        if (!checkFreeTableMemory(m_table, isX ? m_recipe.count : m_table.width(),
                                  isX ? m_table.height() : m_recipe.count, m_table.getUserName(), "Bins wizard"))
            return;
        // Done last, so that a refused attempt leaves the user's entries as they were typed.
        m_recipe.fitToChannel();
    }
    ePropertyWindow::onOK();
}
