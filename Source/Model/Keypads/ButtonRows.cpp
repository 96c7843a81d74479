#include "Model/Keypads/ButtonRows.h"

#include "Model/Elements/DisabledAdapters.h"

#include <algorithm>

namespace keypad
{
eButtonRows buttonRowsOf(uint8_t buttonType, uint8_t firstState, uint8_t lastState, uint8_t defaultState,
                         int32_t valueOperation, uint8_t keyboardType)
{
    const uint8_t t = buttonType;
    eButtonRows rows;
    if (keyboardType < 10 && !isSevenColorKeypad(keyboardType))
        rows.colourChoices = 4;
    if (keyboardType < 100)
        rows.buttonTypeChoices = 6;

    rows.showFirstState = rows.showLastState = t != 0 && t != 6;
    rows.showDefaultState = t != 0 && t != 5 && t != 6;

    uint32_t states = static_cast<uint32_t>(lastState) - firstState + 1;
    const uint32_t most = t == 2 ? 2 : 4;
    states = std::clamp<uint32_t>(states, 2, most);

    const bool fixedFirst = t == 2 || t == 3 || t == 4;
    const uint8_t first = fixedFirst ? 0 : firstState;
    rows.firstState = first;
    rows.firstStateReadOnly = fixedFirst;

    const uint8_t last = static_cast<uint8_t>(first + states - 1);
    rows.lastState = last;
    rows.lastStateMin = first;
    rows.lastStateMax = first + 3;

    rows.defaultState = defaultState < first ? first : defaultState > last ? last : defaultState;
    rows.defaultStateMin = first;
    rows.defaultStateMax = last;

    const size_t stateRows = t != 0 ? states : 0;
    for (size_t i = 0; i < stateRowCount; ++i)
    {
        rows.showColour[i] = i < stateRows && keyboardType < 10;
        rows.showSetChannel[i] = i < stateRows && t == 1;
        const wxString state = wxString::Format("s%i", static_cast<int>(first + i));
        rows.colourLabels[i] = state + ".color";
        rows.setChannelLabels[i] = state + ".setChannel";
    }

    rows.showValueOperation = t == 5;
    if (t == 6)
    {
        rows.showValueChannel = {true, true, true, false};
        rows.valueChannelLabels.emplace();
        for (size_t i = 0; i < valueChannelRowCount; ++i)
            (*rows.valueChannelLabels)[i] = wxString::Format("LED#%i channel", static_cast<int>(i + 1));
    }
    else
    {
        const size_t shown = t != 5 ? 0 : valueOperation == 0 ? 1 : 4;
        for (size_t i = 0; i < valueChannelRowCount; ++i)
            rows.showValueChannel[i] = i < shown;
    }
    return rows;
}
} // namespace keypad
