// What a CAN keypad looks like, by its type code: which keys it has and where, how many LEDs each key carries, and
// the texts that the keyboard editor and the keypad emulator show for a key. One table of types serves both windows.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <vector>

namespace keypad
{
constexpr int maxKeys = 20;
constexpr int buttonsPerKeyboard = 12;
constexpr int keyLabelCount = 53;
constexpr uint16_t blankKey = 52; // "-", the default of the other makers' palette.
constexpr uint16_t makerDefaultKey = 16;
constexpr int cellMinimumWidth = 185;
constexpr int gridMinimumWidth = 600;

inline bool isMakerType(uint8_t type)
{
    return type <= 9;
}

// The keys shown, row by row. A maker keypad has two rows of keypadColumnCount keys, the bottom row starting at key
// 6; the others have (type / 10) % 10 columns and type % 10 rows, keys counted row by row, never more than 20.
struct eKeyGrid
{
    int columns = 0;
    int rows = 0;
    std::vector<int> keys;
};
eKeyGrid keyGridOf(uint8_t type);

// How many LEDs key `key` carries: 3 on every key from type 100, else the fixed table of the smaller keypads.
int ledCountOf(uint8_t type, int key);

// The text printed on a key of the other makers' palette, by key number 0 to 52; empty beyond.
wxString keyLabel(int number);

// "latching sw", "radio" and so on; empty for 0, "???" beyond the seven types.
wxString buttonTypeText(uint8_t buttonType);

// The letter of an LED colour from "NGORBCVW"; "?" for a value above 7.
wxString colourLetter(uint8_t colour);

// A row of LEDs, one square each: lit ones black.
wxString ledText(int count, unsigned bits);

// The editor's LED row: with a mask the masked LEDs are black; otherwise the states after the first are, and each of
// them beyond the key's LEDs shows "?".
wxString indicatorText(int ledCount, uint8_t first, uint8_t last, unsigned mask);

constexpr uint8_t noValueChannel = 2; // A set-value channel reference that names no channel.

// The fields of one button record that the keypad windows show.
struct eButton
{
    wxString name;
    uint16_t image = 0;
    uint8_t type = 0;
    uint8_t firstState = 0;
    uint8_t lastState = 0;
    uint8_t defaultState = 0;
    std::array<uint8_t, 4> colours{};
    std::array<int32_t, 3> valueChannels{noValueChannel, noValueChannel, noValueChannel};

    bool isUnused() const { return name.empty() && type == 0; }
};

// The three texts under a key and its LED row, as the keyboard editor shows them for a keyboard of type `shownType`
// (whose grid is on screen) while `chosenType` is chosen.
struct eCellTexts
{
    wxString type;
    wxString states;
    wxString indicator;
};
eCellTexts cellTextsOf(const eButton& button, int key, uint8_t shownType, uint8_t chosenType);
} // namespace keypad
