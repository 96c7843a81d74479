// The shipped description with what a firmware of the keypad products declares: the keyboard and button structures,
// their value lists, 24 button records and the CAN2 settings of "general".
#pragma once

#include "Support/Sandbox.h"

void loadKeypadDescription(const eSandbox& sandbox);
