/*
 * Turns between an axis and the recipe that describes it. A recipe is taken from the axis, may be
 * fitted to the channel's full scale, and then generates new bins. The free functions count the
 * bins of a stepped range and tell when a bit axis is unsupported.
 */
#include "UI/Tables/BinsRecipe.h"

#include "Common/Numbers.h"
#include "Model/Channels/ChannelDef.h"
#include "Model/Image/MemoryMap.h"

namespace
{
constexpr int firstVersionWithBitAxes = 48;

double exponentOf(eBinSpacing spacing)
{
    return spacing == eBinSpacing::exponential1 ? 1.4 : spacing == eBinSpacing::exponential2 ? 1.6 : 1;
}
} // namespace

eBinsRecipe eBinsRecipe::of(const eMapTableAxis& axis)
{
    eBinsRecipe recipe;
    recipe.count = axis.bins();
    if (recipe.count == 0)
        return recipe;

    recipe.channel = axis.channelId();
    recipe.min = axis.channel()->rawToValue(axis.getRawBin(0));
    recipe.max = axis.channel()->rawToValue(axis.getRawBin(recipe.count - 1));
    // Bins at 10, 20 and 40 give (40 - 10) / 2 = 15, so generating them again moves the middle one
    // to 25.
    recipe.step = recipe.count > 1 ? (recipe.max - recipe.min) / (recipe.count - 1) : 0;
    return recipe;
}

eTableContentAxis eBinsRecipe::generate() const
{
    eTableContentAxis axis{channel, std::vector<int32_t>(count)};
    for (int i = 0; i < count; ++i)
    {
        // The divisor stays at 1 or more, so a single bin gets fraction 0 and lands on min. With
        // five bins and exponential1, bin 2 lies 0.5 to the power 1.4, about 0.38, of the way, so
        // the bins crowd towards min.
        const double fraction = std::pow(i / std::max(count - 1.0, 1.0), exponentOf(spacing));
        axis.setBinValue(i, spacing == eBinSpacing::step ? min + i * step : std::lerp(min, max, fraction));
    }
    return axis;
}

void eBinsRecipe::fitToChannel()
{
    const double low = axisChannelDef(channel).fullScaleMin;
    const double high = axisChannelDef(channel).fullScaleMax;
    if (min > max)
        std::swap(min, max);

    if (min == max || max < low || min > high)
    {
        min = low;
        max = high;
    }
    else if (min < low)
        min = low;
    else if (max > high)
        max = high;
}

int countSteps(double min, double max, double step)
{
    constexpr double tolerance = 1e-6;
    return saturate<int>((max - min) / step + 1 + tolerance);
}

bool isBitAxisUnsupported(uint32_t channel)
{
    return channelRef::isBit(channel) && theMemoryMap->configurationVersion < firstVersionWithBitAxes;
}
