// The changes of scale and sign that the upgrade steps make to raw values. Results saturate; divisions cut toward zero.
#pragma once

#include <cstdint>

void multiplyBy2(int& value);
void multiplyBy5(int& value);
void multiplyBy10(int& value);
void multiplyBy60(int& value);
void divideBy5(int& value);
void subtract100(int& value);
void negate(int& value);

// Adds 5 before dividing, whatever the sign: -14 gives 0.
void roundToTenths(int& value);
void roundToTenthsNegated(int& value);
void roundPositiveToTenths(int& value);

// Compares as unsigned: a negative value gives the limit too.
int limitUnsigned(int64_t value, int limit);
