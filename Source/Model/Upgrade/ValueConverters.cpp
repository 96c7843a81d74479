/*
 * Converters that share one signature, so that edits can take them as functions. Products and
 * differences are formed in 64 bits and then limited: 2000000000 doubled gives 2147483647.
 */
#include "Model/Upgrade/ValueConverters.h"

#include "Common/Numbers.h"

#include <algorithm>

void multiplyBy2(int& value)
{
    value = saturate<int>(int64_t{value} * 2);
}

void multiplyBy5(int& value)
{
    value = saturate<int>(int64_t{value} * 5);
}

void multiplyBy10(int& value)
{
    value = saturate<int>(int64_t{value} * 10);
}

void multiplyBy60(int& value)
{
    value = saturate<int>(int64_t{value} * 60);
}

void divideBy5(int& value)
{
    value /= 5;
}

void subtract100(int& value)
{
    value = saturate<int>(int64_t{value} - 100);
}

void negate(int& value)
{
    value = saturate<int>(-int64_t{value});
}

void roundToTenths(int& value)
{
    value = static_cast<int>((int64_t{value} + 5) / 10);
}

// Rounds before negating, as the order matters at the half: 15 gives 2 and then -2, while negating
// first would give -1.
void roundToTenthsNegated(int& value)
{
    roundToTenths(value);
    negate(value);
}

void roundPositiveToTenths(int& value)
{
    value = std::max(value, 0);
    roundToTenths(value);
}

int limitUnsigned(int64_t value, int limit)
{
    return value < 0 || value > limit ? limit : static_cast<int>(value);
}
