#include "Model/Keypads/KeypadLayout.h"

#include "Model/Elements/DisabledAdapters.h"

#include <algorithm>

namespace keypad
{
namespace
{
constexpr std::array<int, maxKeys> smallKeypadLeds = {1, 0, 0, 0, 1, 3, 2, 1, 1, 2, 2, 2, 1, 2, 1, 1, 1, 0, 1, 1};
constexpr int makerBottomRowFirstKey = 6;

constexpr const char* keyLabels[keyLabelCount] = {
    "???",
    "water pump",
    "drink",
    "cool suit",
    "rain light",
    "left",
    "home",
    "fan blower",
    "intercooler",
    "launch",
    "TC",
    "wiper fluid",
    "fog light",
    "suspension",
    "alt 2",
    "PIT",
    "AC",
    "seat heater",
    "right",
    "OK",
    "parking lights",
    "flash",
    "data",
    "wipers",
    "radiator fan",
    "fuel reset",
    "power steering",
    "boost",
    "CAL",
    "dome light",
    "helmet blower",
    "up",
    "work lights",
    "low beam",
    "dim / bright",
    "start",
    "oil fan",
    "trans fan",
    "fuel pump two",
    "hazard",
    "sensor",
    "left turn",
    "right turn",
    "seat adjust",
    "down",
    "headlights",
    "high beam",
    "top light",
    "ignition",
    "circuit reset",
    "horn",
    "fuel pump one",
    "-",
};

constexpr const char* buttonTypeTexts[] = {
    "", "latching sw", "non-latching sw", "radio group", "radio", "indicator", "indicator3",
};

constexpr const char colourLetters[] = "NGORBCVW";
constexpr wchar_t litLed = 0x25A0;
constexpr wchar_t darkLed = 0x25A1;
} // namespace

eKeyGrid keyGridOf(uint8_t type)
{
    eKeyGrid grid;
    if (isMakerType(type))
    {
        grid.columns = keypadColumnCount(type);
        grid.rows = 2;
        for (int row = 0; row < grid.rows; ++row)
            for (int column = 0; column < grid.columns; ++column)
                grid.keys.push_back(row * makerBottomRowFirstKey + column);
        return grid;
    }
    grid.columns = type / 10 % 10;
    grid.rows = type % 10;
    const int count = std::min(grid.columns * grid.rows, maxKeys);
    for (int key = 0; key < count; ++key)
        grid.keys.push_back(key);
    return grid;
}

int ledCountOf(uint8_t type, int key)
{
    if (type >= 100)
        return 3;
    return key >= 0 && key < maxKeys ? smallKeypadLeds[key] : 0;
}

wxString keyLabel(int number)
{
    return number >= 0 && number < keyLabelCount ? wxString{keyLabels[number]} : wxString{};
}

wxString buttonTypeText(uint8_t buttonType)
{
    return buttonType < std::size(buttonTypeTexts) ? wxString{buttonTypeTexts[buttonType]} : wxString{"???"};
}

wxString colourLetter(uint8_t colour)
{
    return colour < 8 ? wxString{colourLetters[colour]} : wxString{"?"};
}

wxString ledText(int count, unsigned bits)
{
    wxString text;
    for (int led = 0; led < count; ++led)
        text += bits >> led & 1 ? litLed : darkLed;
    return text;
}

wxString indicatorText(int ledCount, uint8_t first, uint8_t last, unsigned mask)
{
    wxString text(darkLed, ledCount);
    if (mask != 0)
    {
        for (int led = 0; led < ledCount; ++led)
            if (mask >> led & 1)
                text[led] = litLed;
        return text;
    }
    if (first < last)
        for (int position = 0; position < last - first; ++position)
        {
            if (position < ledCount)
                text[position] = litLed;
            else
                text += '?';
        }
    return text;
}

eCellTexts cellTextsOf(const eButton& button, int key, uint8_t shownType, uint8_t chosenType)
{
    const int leds = ledCountOf(shownType, key);
    eCellTexts texts;
    if (button.type == 0)
    {
        texts.indicator = indicatorText(leds, 255, 0, 0);
        return texts;
    }
    texts.type = buttonTypeText(button.type);
    uint8_t first = button.firstState;
    uint8_t last = button.lastState;
    const int states = std::min<int>(static_cast<uint8_t>(last - first + 1), 4);
    wxString letters;
    for (int state = 0; state < states; ++state)
        letters += colourLetter(button.colours[state]);

    const bool isRadio = button.type == 3 || button.type == 4;
    if (isRadio && first == 0 && last == 1)
        texts.states = button.defaultState != 0 ? "default" : "";
    else
        texts.states = wxString::Format("%i..%i/%i", first, last, button.defaultState);
    if (isMakerType(chosenType))
    {
        if (!texts.states.empty())
            texts.states += ", ";
        texts.states += "color: " + letters;
    }

    unsigned mask = 0;
    if (button.type == 6)
    {
        for (size_t led = 0; led < button.valueChannels.size(); ++led)
            if (button.valueChannels[led] != noValueChannel)
                mask |= 1u << led;
        first = last = 0;
    }
    texts.indicator = indicatorText(leds, first, last, mask);
    return texts;
}
} // namespace keypad
