#pragma once

#include "Model/Elements/Adapter.h"

// The element kinds of the sibling products. They keep their places in the registry, and never have an element here.

class eCanbusKeyboardAdapter : public eAdapter
{
public:
    static constexpr int buttonsPerKeyboard = 12;

    eCanbusKeyboardAdapter() : eAdapter{"CANbus &Keyboard", "kb_", "strell_keyboard", 1} {}

    bool canAdd() const override { return false; }
    uint8_t keyboardType(int) const { return 6; }
    uint32_t canId(int) const { return 0; }
    uint8_t canBus(int) const { return 0; }
};

class eTimerAdapter : public eAdapter
{
public:
    eTimerAdapter() : eAdapter{"Time&r", "r_timer", "strell_timer", 5} {}
};

int keypadColumnCount(uint8_t keyboardType);
bool isSevenColorKeypad(uint8_t keyboardType);

// Why a keyboard cannot be used with a firmware; empty when it can.
wxString keyboardFirmwareProblem(uint8_t keyboardType, int firmwareVersion);
