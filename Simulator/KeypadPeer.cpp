/*
 * Answers a key state with one LED frame whose id follows from the key state's own id. Frames of
 * another length, remote or extended frames and unknown ids get no answer and are not counted.
 */
#include "Simulator/KeypadPeer.h"

#include "Platform/Linux/CanWire.h"

#include <bit>

namespace
{
constexpr uint8_t keyStateLength = 3;
constexpr uint32_t firstCanOpenNode = 0x180;
constexpr uint32_t lastCanOpenNode = 0x1FF;
constexpr uint32_t canOpenLedOffset = 0x80;
constexpr uint32_t firstRaceGradeKeys = 0x506;
constexpr uint32_t lastRaceGradeKeys = 0x5F6;
constexpr uint32_t raceGradeStep = 16;
constexpr int ledsPerKey = 3;

std::optional<uint32_t> ledIdFor(uint32_t keyStateId)
{
    if (keyStateId >= firstCanOpenNode && keyStateId <= lastCanOpenNode)
        return keyStateId + canOpenLedOffset;
    // The step leaves out the ids between keypads: 0x516 is answered on 0x517, but 0x517 itself is
    // no key state.
    if (keyStateId >= firstRaceGradeKeys && keyStateId <= lastRaceGradeKeys &&
        (keyStateId - firstRaceGradeKeys) % raceGradeStep == 0)
        return keyStateId + 1;
    return std::nullopt;
}
} // namespace

std::vector<eCanFrame> eKeypadPeer::receive(const eCanFrame& frame)
{
    if (frame.dlc != keyStateLength || frame.remote || frame.isExtended())
        return {};
    const auto ledId = ledIdFor(frame.id);
    if (!ledId)
        return {};
    ++m_keyStates;
    const uint32_t keys = frame.data[0] | frame.data[1] << 8 | frame.data[2] << 16;
    uint64_t leds = 0;
    // The lowest set bit wins when several keys are down. Bit 2 alone lights LED bits 6 to 8, sent
    // as C0 01.
    if (keys != 0)
        leds = uint64_t{7} << (ledsPerKey * std::countr_zero(keys));
    std::array<uint8_t, eCanFrame::maxLength> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(leds >> (8 * i));
    return {eCanFrame::withData(*ledId, bytes)};
}

uint32_t eKeypadPeer::bitRate() const
{
    return eCanNodeSettings::defaultBitRate;
}
