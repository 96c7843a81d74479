// Which rows of the button dialog a button shows, and the state numbers it keeps, from its type, its states and the
// keyboard's type. The dialog writes the corrected states back and shows or hides its rows by this alone.
#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <optional>

namespace keypad
{
constexpr size_t stateRowCount = 4;
constexpr size_t valueChannelRowCount = 4;

struct eButtonRows
{
    // The corrected states, and the limits of their rows.
    uint8_t firstState = 0;
    uint8_t lastState = 0;
    uint8_t defaultState = 0;
    bool firstStateReadOnly = false;
    int lastStateMin = 0, lastStateMax = 0;
    int defaultStateMin = 0, defaultStateMax = 0;

    bool showFirstState = false;
    bool showLastState = false;
    bool showDefaultState = false;
    std::array<bool, stateRowCount> showColour{};
    std::array<bool, stateRowCount> showSetChannel{};
    std::array<wxString, stateRowCount> colourLabels;     // "s%i.color" for the state each row stands for.
    std::array<wxString, stateRowCount> setChannelLabels; // "s%i.setChannel"
    bool showValueOperation = false;
    std::array<bool, valueChannelRowCount> showValueChannel{};
    std::optional<std::array<wxString, valueChannelRowCount>> valueChannelLabels; // Set only for type 6.

    // How many choices the colour and button type rows keep; nullopt keeps them all.
    std::optional<size_t> colourChoices;
    std::optional<size_t> buttonTypeChoices;
};

eButtonRows buttonRowsOf(uint8_t buttonType, uint8_t firstState, uint8_t lastState, uint8_t defaultState,
                         int32_t valueOperation, uint8_t keyboardType);
} // namespace keypad
