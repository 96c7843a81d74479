// How the bins of one axis are generated: the answers of the bins wizard and of the table creation dialog.
#pragma once

#include "Model/Tables/TableContent.h"

enum class eBinSpacing
{
    step,
    linear,
    exponential1,
    exponential2
};

struct eBinsRecipe
{
    // The axis as it is, with an even step.
    static eBinsRecipe of(const eMapTableAxis& axis);

    // In the channel's raw values. Whether they can be stored is for the caller to ask.
    eTableContentAxis generate() const;

    // Brings min and max into order, and into the channel's full scale.
    void fitToChannel();

    uint32_t channel = channelRef::undefined;
    double min = 0;
    double max = 100;
    double step = 0;
    eBinSpacing spacing = eBinSpacing::step;
    int count = 0; // 0 removes the axis.
};

// How many bins min, min + step, ... lie at or below max. A last one that misses by a rounding error counts.
int countSteps(double min, double max, double step);

// One bit of a channel can be an axis from this configuration version on.
bool isBitAxisUnsupported(uint32_t channel);
