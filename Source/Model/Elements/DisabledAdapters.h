#pragma once

#include "Model/Elements/Adapter.h"
#include "Model/Elements/KeyboardAdapter.h"

// The element kinds of the sibling products. They keep their places in the registry, and never have an element here.

class eTimerAdapter : public eAdapter
{
public:
    eTimerAdapter() : eAdapter{"Time&r", "r_timer", "strell_timer", 5} {}
};

int keypadColumnCount(uint8_t keyboardType);
bool isSevenColorKeypad(uint8_t keyboardType);

// Why a keyboard cannot be used with a firmware; empty when it can.
wxString keyboardFirmwareProblem(uint8_t keyboardType, int firmwareVersion);
