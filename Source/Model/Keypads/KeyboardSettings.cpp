#include "Model/Keypads/KeyboardSettings.h"

#include "Model/Elements/DisabledAdapters.h"

#include <algorithm>
#include <map>

namespace keypad
{
namespace
{
constexpr int raceGradeFirstNode = 10;
constexpr int raceGradeSlots = 16;
constexpr int raceGradeStep = 16;
constexpr int bitsPerButton = 4;
constexpr int exportedButtons = 16;
constexpr int makerRowBytes = 3;

bool usesRaceGradeIds(uint8_t type)
{
    return type >= 100 && type <= 200;
}

eCanxChannel buttonChannel(const eButton& button, int byteOffset, int bitPosition)
{
    eCanxChannel channel;
    channel.id = button.name;
    channel.type = "u8";
    channel.byteOffset = byteOffset;
    channel.bitCount = bitsPerButton;
    channel.bitPosition = bitPosition;
    channel.min = button.firstState;
    channel.max = button.lastState;
    return channel;
}
} // namespace

uint32_t keypadCanId(uint8_t type, int nodeId)
{
    const int node = static_cast<uint8_t>(nodeId);
    if (usesRaceGradeIds(type))
        return raceGradeBaseId + raceGradeStep * std::clamp(node - raceGradeFirstNode, 0, raceGradeSlots - 1);
    return canOpenBaseId + node;
}

int nodeIdOf(uint8_t type, uint32_t canId)
{
    const int id = static_cast<int>(canId & 0xFFFF);
    int node = 0;
    if (usesRaceGradeIds(type))
        node = raceGradeFirstNode +
               std::clamp((id - static_cast<int>(raceGradeBaseId)) / raceGradeStep, 0, raceGradeSlots - 1);
    else
        node = id - static_cast<int>(canOpenBaseId);
    return std::clamp(node, firstNodeId, lastNodeId);
}

bool hasSpeedWarning(uint8_t type, int speedIndex)
{
    if (type > 200)
        return false;
    const int expected = isMakerType(type) ? 1 : 0;
    return expected != speedIndex;
}

eSpeedMessage speedMessage(uint8_t type, int bus, const eBusSpeeds& speeds)
{
    const wxString verify = "Please verify CANbus speed.\n\nDefault CANbus speed of Halvorn keyboard is 500 kbps, ";
    eSpeedMessage message;
    if (isMakerType(type))
    {
        if (!isSevenColorKeypad(type) && speeds.indexOf(bus) == 0)
        {
            message.text = "Incompatible CANbus speed.\n\nHalvorn (3 colors) keyboard does NOT support CANbus speed "
                           "1 Mbps,\n";
            message.isWarning = true;
        }
        else
            message.text = verify;
    }
    else if (type <= 100)
    {
        message.text = "Incompatible CANbus speed.\n\nLife Racing keyboard requires CANbus speed 1 Mbps, ";
        message.isWarning = true;
    }
    else
    {
        message.text = "Incompatible CANbus speed.\n\nMoTeC/RaceGrade keyboard requires CANbus speed 1 Mbps, ";
        message.isWarning = true;
    }
    message.text += wxString::Format("but CAN%i uses %s.", bus + 1, speeds.textOf(bus));
    return message;
}

eCanxDocument keyboardCanxDocument(const wxString& name, uint8_t type, const eExportSettings& settings,
                                   std::span<const eButton> buttons)
{
    eCanxFrame frame;
    frame.frequency = settings.frequency;
    frame.id = "keyboard";
    const auto add = [&](int index, int byteOffset, int bitPosition) {
        if (index < static_cast<int>(buttons.size()) && !buttons[index].isUnused())
            frame.channels.push_back(buttonChannel(buttons[index], byteOffset, bitPosition));
    };
    if (isMakerType(type))
    {
        const int columns = keypadColumnCount(type);
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < columns; ++column)
                add(column + 6 * row, column / 2 + makerRowBytes * row, column % 2 == 0 ? 4 : 0);
    }
    else
        for (int index = 0; index < exportedButtons; ++index)
            add(index, index / 2, index % 2 == 0 ? 4 : 0);

    eCanxMessage message;
    message.id = name;
    message.canId = settings.canId;
    message.canbusIF = settings.bus + 1;
    message.frames.push_back(std::move(frame));
    eCanxDocument document;
    document.messages.push_back(std::move(message));
    return document;
}

wxString keyCapOrderText(uint8_t type, std::span<const eButton> buttons,
                         const std::function<wxString(uint16_t)>& codeText)
{
    std::map<uint16_t, int> counts;
    const int columns = keypadColumnCount(type);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < columns; ++column)
        {
            const size_t index = column + 6 * row;
            if (index < buttons.size())
                ++counts[buttons[index].image];
        }
    const wxString line = wxString('=', 60) + "\n";
    wxString text = line;
    for (const auto& [code, count] : counts)
        text += wxString::Format("%i x %s\n", count, codeText(code));
    return text + line;
}
} // namespace keypad
