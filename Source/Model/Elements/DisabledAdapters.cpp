/*
 * Looks up keypad types in a fixed table that gives their column count, colour support and the
 * oldest firmware that accepts them. The layout queries fall back to defaults for a type not in
 * the table, while the firmware check reports such a type as a problem.
 */
#include "Model/Elements/DisabledAdapters.h"

#include "Common/Product.h"

#include <algorithm>

namespace
{
struct eKeyboardType
{
    uint8_t type;
    int minimumFirmware;
    const char* name;
    int columns = 6;
    bool hasSevenColors = false;
};

// The rows without a name ask for firmware 0, so no version from 0 up is refused and the empty
// name stays out of the message.
constexpr eKeyboardType keyboardTypes[] = {
    {1, 44, "2x2 Halvorn (7 colors)", 2, true},
    {3, 24, "3x2 Halvorn (7 colors)", 3, true},
    {8, 35, "4x2 Halvorn (7 colors)", 4, true},
    {9, 42, "6x2 Halvorn (7 colors)", 6, true},
    {2, 0, ""},
    {4, 0, ""},
    {6, 0, ""},
    {45, 24, "Life Racing Keyboard"},
    {142, 45, "RaceGrade/MoTeC Keyboard"},
    {153, 45, "RaceGrade/MoTeC Keyboard"},
    {224, 43, "Grayhill Keyboard"},
    {234, 43, "Grayhill Keyboard"},
    {242, 43, "Grayhill Keyboard"},
    {253, 43, "Grayhill Keyboard"},
    {254, 43, "Grayhill Keyboard"},
};

std::optional<eKeyboardType> findKeyboardType(uint8_t type)
{
    const auto found = std::ranges::find(keyboardTypes, type, &eKeyboardType::type);
    return found == std::end(keyboardTypes) ? std::nullopt : std::optional{*found};
}
}

int keypadColumnCount(uint8_t keyboardType)
{
    // A type that is not in the table gets the member defaults: 6 columns here, and no seven
    // colours below.
    return findKeyboardType(keyboardType).value_or(eKeyboardType{}).columns;
}

bool isSevenColorKeypad(uint8_t keyboardType)
{
    return findKeyboardType(keyboardType).value_or(eKeyboardType{}).hasSevenColors;
}

wxString keyboardFirmwareProblem(uint8_t keyboardType, int firmwareVersion)
{
    const auto known = findKeyboardType(keyboardType);
    if (!known)
        return wxString::Format("To use keyboard type '%i' you need newer version of Client software.\n"
                                "The latest version is available at %s",
                                keyboardType, getWebAddress());
    // Type 3 with firmware 23 gives the message with v24.0; with 24 the answer is empty.
    if (firmwareVersion >= known->minimumFirmware)
        return {};
    return wxString::Format("To use '%s' firmware v%i.0 or newer is needed.", known->name, known->minimumFirmware);
}
