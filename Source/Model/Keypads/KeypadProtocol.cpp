#include "Model/Keypads/KeypadProtocol.h"

#include <algorithm>

namespace keypad
{
namespace
{
constexpr uint32_t bootUpOffset = 0x580;
constexpr uint32_t grayhillLedOffset = 0x80;
constexpr uint32_t grayhillBrightnessOffset = 0x180;
constexpr uint32_t raceGradeKeyId = 0x506;
constexpr uint32_t raceGradeLedId = 0x507;
constexpr uint32_t raceGradeBrightnessId = 0x508;
constexpr uint32_t raceGradeStep = 16;
constexpr uint8_t keyStateLength = 3;
constexpr uint8_t obeyedLength = 8;
} // namespace

eKeypadProtocol::eKeypadProtocol(uint32_t makerCanId) : m_makerCanId{makerCanId} {}

void eKeypadProtocol::setType(uint8_t type)
{
    if (type < 10 && m_type >= 10)
        m_canId = m_makerCanId;
    else if (type > 100 && m_type <= 100)
        m_canId = m_thirdPartyCanId;
    m_type = type;
}

void eKeypadProtocol::setCanId(uint32_t canId)
{
    m_canId = canId;
    if (m_type < 10)
        m_makerCanId = canId;
    else if (m_type > 100)
        m_thirdPartyCanId = canId;
}

uint32_t eKeypadProtocol::raceGradeSlot() const
{
    return static_cast<uint32_t>(std::clamp(static_cast<int>(m_thirdPartyCanId) - 0x18A, 0, 15));
}

uint32_t eKeypadProtocol::keyStateId() const
{
    if (m_type >= 101 && m_type <= 199)
        return raceGradeKeyId + raceGradeStep * raceGradeSlot();
    return m_canId;
}

std::optional<uint32_t> eKeypadProtocol::ledId() const
{
    if (m_type > 200)
        return m_canId + grayhillLedOffset;
    if (m_type > 100)
        return raceGradeLedId + raceGradeStep * raceGradeSlot();
    return std::nullopt;
}

std::optional<uint32_t> eKeypadProtocol::brightnessId() const
{
    if (m_type > 200)
        return m_canId + grayhillBrightnessOffset;
    if (m_type > 100)
        return raceGradeBrightnessId + raceGradeStep * raceGradeSlot();
    return std::nullopt;
}

eCanFrame eKeypadProtocol::bootUpFrame() const
{
    const uint8_t state = 0;
    return eCanFrame::withData(m_canId + bootUpOffset, {&state, 1});
}

eCanFrame eKeypadProtocol::keyStateFrame(int key, bool pressed) const
{
    const uint32_t mask = pressed && key >= 0 && key < 32 ? 1u << key : 0;
    const uint8_t bytes[keyStateLength] = {static_cast<uint8_t>(mask), static_cast<uint8_t>(mask >> 8),
                                           static_cast<uint8_t>(mask >> 16)};
    return eCanFrame::withData(keyStateId(), bytes);
}

eKeypadInput eKeypadProtocol::receive(const eCanFrame& frame) const
{
    eKeypadInput input;
    if (frame.dlc != obeyedLength || frame.remote)
        return input;
    if (frame.id == ledId())
    {
        uint64_t bits = 0;
        for (size_t i = 0; i < frame.data.size(); ++i)
            bits |= static_cast<uint64_t>(frame.data[i]) << (8 * i);
        input.leds = bits;
    }
    else if (frame.id == brightnessId())
    {
        // The MoTeC/RaceGrade keypads are sent their brightness unscaled.
        const int value = m_type > 200 ? (frame.data[0] * 100 + 128) / 255 : frame.data[0];
        input.brightness = wxString::Format("%i%%", value);
    }
    return input;
}

wxString formatReceivedFrame(const eCanFrame& frame)
{
    const auto& d = frame.data;
    return wxString::Format("%03X: dlc=%i: %02X %02X %02X %02X   %02X %02X %02X %02X\n", frame.id, frame.dlc, d[0],
                            d[1], d[2], d[3], d[4], d[5], d[6], d[7]);
}
} // namespace keypad
