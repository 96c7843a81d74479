// Ties a hexadecimal spin control and a "Standard"/"Extended" choice into one CAN identifier: the range follows the
// type, and bit 29 of the identifier says which type it is. The dialog owns both controls.
#pragma once

#include <cstdint>

class wxChoice;
class wxSpinCtrl;

class eCanbusIdInput
{
public:
    static constexpr uint32_t extendedFlag = 1u << 29;
    static constexpr uint32_t standardMask = 0x7FF;
    static constexpr uint32_t extendedMask = 0x1FFFFFFF;
    // Descriptions before this one know no extended identifiers.
    static constexpr uint16_t firstExtendedVersion = 26;

    void attach(uint32_t id, wxSpinCtrl* spin, wxChoice* choice);

    // What the spin control shows, typed text included: GTK commits typed text only when the focus leaves.
    uint32_t getId() const;
    bool isExtended() const;

    // After the user chose the other type: keeps the low bits that the new type holds.
    void onTypeChanged();

private:
    uint32_t typedValue() const;

    wxSpinCtrl* m_spin = nullptr;
    wxChoice* m_choice = nullptr;
};
