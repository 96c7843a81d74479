/*
 * Groups the channels of a plot row into axes by unit and works out the range of values each axis
 * shows. A channel's definition comes from theLogMap and its samples from theLogStore;
 * getDisplayRange joins them for one channel, and the axis merges the results of its channels.
 * Entries are addressed by one number that runs across the axes, which findItem turns into an axis
 * and an index for the other methods. Rebinding can change units, so it may build the axes anew.
 */
#include "UI/Graphs/GraphRow.h"

#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"

namespace
{
const eChannelDef& definitionOf(const eChannelSelection& selection)
{
    return theLogMap->getChannelDef(channelRef::id(selection.id()));
}

// An unbound selection has no unit, so it shares an axis with the channels that have none.
wxString unitOf(const eChannelSelection& selection)
{
    return selection.isBound() ? definitionOf(selection).getUnitName() : wxString{};
}

// Such a channel keeps its range of 0 to 1 in getDisplayRange, so that a trace which stays at 0 is
// not scaled to its samples.
bool isBooleanLike(const eChannelDef& channel)
{
    return channel.gaugeMin == 0 && channel.gaugeMax == 1 && channel.divider == 1 && channel.getOffset() == 0;
}

// A trace that hardly moves is not blown up to the row's height: it gets room around it.
void fitToSamples(eDisplayRange& range, const eChannelDef& channel, eSampleRange samples)
{
    const bool hasHotspot = channel.hotspotMax > channel.hotspotMin;
    // The hot-spot's width, or else a tenth of the gauge range. With a gauge of 0 to 100 and no
    // hot-spot the room is 10, and samples from 50 to 52 are shown from 45 to 57.
    const double room =
        hasHotspot ? channel.hotspotMax - channel.hotspotMin : (channel.gaugeMax - channel.gaugeMin) / 10;
    range.min = channel.rawToValue(samples.min);
    range.max = channel.rawToValue(samples.max);
    if (range.max - range.min <= room)
    {
        // Half of the room goes below, less near the gauge's lower end, and the rest goes above.
        // With the same gauge, samples from 7 to 8 get 2 below and 8 above: 5 to 16.
        const double below = std::clamp(range.min - room / 2 - channel.gaugeMin, 0.0, room / 2);
        range.min -= below;
        range.max += room - below;
    }
    // The band stays in view wherever the samples lie: a hot-spot of 80 to 100 and samples from 20
    // to 60 give 20 to 100.
    if (hasHotspot)
    {
        range.min = std::min<double>(range.min, channel.hotspotMin);
        range.max = std::max<double>(range.max, channel.hotspotMax);
    }
}

template <class Value, class Choose>
double extremeOf(const eGraphAxis& axis, Value value, Choose isBetter, double fallback)
{
    // Empty at first instead of a starting number, so the first bound channel counts whatever its
    // value: limits that are all 50 give 50, not the fallback.
    std::optional<double> best;
    for (const eChannelSelection& selection : axis.selections)
    {
        const double candidate = definitionOf(selection).*value;
        if (selection.isBound() && (!best || isBetter(candidate, *best)))
            best = candidate;
    }
    return best.value_or(fallback);
}
}

void eDisplayRange::mergeKind(const eDisplayRange& other)
{
    // Lists are compared by address. Merging a range with itself changes nothing, which
    // eGraphAxis::getDisplayRange relies on for its first channel.
    if (parameterList != other.parameterList)
    {
        parameterList = nullptr;
        enumeration = bitList = false;
    }
    u8x16 = u8x16 && other.u8x16;
}

eDisplayRange getDisplayRange(const eChannelSelection& selection)
{
    if (!selection.isBound())
        return {};

    const eChannelDef& channel = definitionOf(selection);
    // A single bit is drawn as 0 or 1, so the names for the whole channel's values do not apply to
    // it.
    const eParamList* list = channelRef::isBit(selection.id()) ? nullptr : channel.getLogParamList();
    eDisplayRange range{.valid = true,
                        .enumeration = list && !list->bitfield,
                        .bitList = list && list->bitfield,
                        .u8x16 = channel.getSpaceClass() == channelClass::bytes16,
                        .parameterList = list,
                        .divider = channel.divider,
                        .min = channel.gaugeMin,
                        .max = channel.gaugeMax};

    const eLogChannel* data = theLogStore->channel(channelRef::id(selection.id()));
    if (data && channelRef::isBit(selection.id()))
    {
        range.min = 0;
        range.max = 1;
    }
    else if (data && !list && !isBooleanLike(channel))
    {
        // Samples that only mark a missing value are left out, or the marker would stretch the
        // range.
        const eSampleRange samples =
            hasNoValueMarker(channelRef::id(selection.id())) ? data->getValuedMinMax(noValueSample) : data->getMinMax();
        // Without a single usable sample the gauge range stays.
        if (!samples.isEmpty())
            fitToSamples(range, channel, samples);
    }
    return range;
}

void eGraphAxis::addChannel(const eChannelSelection& selection)
{
    selections.push_back(selection);
    // An unbound entry is kept, so that a later rebinding can find it, but has no say in the
    // scale.
    if (!selection.isBound())
        return;

    if (const eChannelDef& channel = definitionOf(selection); autoscale)
    {
        // The first channel replaces the default 0 to 100 and later ones widen it: 0 to 8000 and
        // then -100 to 500 give -100 to 8000.
        min = seeded ? std::min(min, channel.gaugeMin) : channel.gaugeMin;
        max = seeded ? std::max(max, channel.gaugeMax) : channel.gaugeMax;
    }
    seeded = true;
}

eDisplayRange eGraphAxis::getDisplayRange() const
{
    eDisplayRange merged;
    for (const eChannelSelection& selection : selections)
    {
        const eDisplayRange range = ::getDisplayRange(selection);
        if (!range.valid)
            continue;
        // The first valid range is copied whole, so the defaults of an empty range never mix in.
        // Without a valid one the result stays invalid.
        if (!merged.valid)
            merged = range;
        merged.mergeKind(range);
        merged.divider = std::max(merged.divider, range.divider);
        merged.min = autoscale ? std::min(merged.min, range.min) : min;
        merged.max = autoscale ? std::max(merged.max, range.max) : max;
    }
    return merged;
}

double eGraphAxis::maxDivider() const
{
    return extremeOf(*this, &eChannelDef::divider, std::greater{}, 1);
}

double eGraphAxis::minValueLimit() const
{
    return extremeOf(*this, &eChannelDef::minLimit, std::less{}, 0);
}

double eGraphAxis::maxValueLimit() const
{
    return extremeOf(*this, &eChannelDef::maxLimit, std::greater{}, 0);
}

void eGraphRow::addChannel(const eChannelSelection& selection)
{
    if (itemCount() >= maxItems)
        return;
    const wxString unit = unitOf(selection);
    // The first axis with the same unit is used, else a new one at the end. An entry added to an
    // earlier axis shifts the numbers of those behind it: with axes of 2 and 1 entries, item 2
    // becomes item 3.
    const auto axis = std::ranges::find(axes, unit, &eGraphAxis::unit);
    (axis != axes.end() ? *axis : axes.emplace_back(unit)).addChannel(selection);
}

void eGraphRow::addChannel(uint32_t reference)
{
    eChannelSelection selection;
    selection.setChannel(reference);
    addChannel(selection);
}

void eGraphRow::addChannelByName(const wxString& name)
{
    eChannelSelection selection;
    selection.setName(name);
    addChannel(selection);
}

// With axes of 2 and 3 entries, item 3 becomes 3 - 2 = 1 on the second axis: axis 1, index 1. Item
// 5 and negative numbers find nothing.
std::optional<eGraphRow::eItemPlace> eGraphRow::findItem(int item) const
{
    for (int axis = 0; axis < std::ssize(axes) && item >= 0; ++axis)
    {
        if (item < std::ssize(axes[axis].selections))
            return eItemPlace{axis, item};
        item -= std::ssize(axes[axis].selections);
    }
    return std::nullopt;
}

void eGraphRow::removeItem(int item)
{
    const std::optional<eItemPlace> place = findItem(item);
    if (!place)
        return;
    std::vector<eChannelSelection>& selections = axes[place->axis].selections;
    selections.erase(selections.begin() + place->index);
    if (!selections.empty())
        return;

    axes.erase(axes.begin() + place->axis);
    // The axes behind the removed one move down, so active axis 2 becomes 1 when axis 0 goes. If
    // the active one itself goes, the one before it takes over, and 0 is the least.
    if (activeAxis >= place->axis)
        activeAxis = std::max(activeAxis - 1, 0);
}

int eGraphRow::itemCount() const
{
    int count = 0;
    for (const eGraphAxis& axis : axes)
        count += std::ssize(axis.selections);
    return count;
}

std::vector<eChannelSelection> eGraphRow::items() const
{
    std::vector<eChannelSelection> all;
    for (const eGraphAxis& axis : axes)
        all.insert(all.end(), axis.selections.begin(), axis.selections.end());
    return all;
}

// Points into the axis's vector, so adding or removing entries can leave it dangling.
const eChannelSelection* eGraphRow::itemAt(int item) const
{
    const std::optional<eItemPlace> place = findItem(item);
    return place ? &axes[place->axis].selections[place->index] : nullptr;
}

int eGraphRow::axisIndexOfItem(int item) const
{
    // A missing item gives 0 just as one on the first axis does; a caller that must tell them
    // apart has to use itemAt.
    return findItem(item).value_or(eItemPlace{}).axis;
}

bool eGraphRow::containsChannel(uint32_t reference) const
{
    return std::ranges::count(items(), reference, &eChannelSelection::id) > 0;
}

void eGraphRow::rebindAll(void (eChannelSelection::*rebind)())
{
    for (eGraphAxis& axis : axes)
        std::ranges::for_each(axis.selections, rebind);

    // A lone channel keeps its axis, with its scale settings, and only the unit is renewed.
    if (itemCount() == 1)
    {
        axes[axisIndexOfItem(0)].unit = unitOf(*itemAt(0));
    }
    else if (axes.size() == 1 && axes[0].unit.empty() && axes[0].autoscale)
    {
        // Old layouts have no axes, so their channels' units are known only now.
        const std::vector<eChannelSelection> all = items();
        // The entries were copied first, as this destroys them. Adding them again sorts them by
        // unit: two in rpm and one in °C make two axes.
        axes.clear();
        for (const eChannelSelection& selection : all)
            addChannel(selection);
    }
}
