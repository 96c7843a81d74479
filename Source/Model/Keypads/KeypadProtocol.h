// What an emulated keypad says on the CAN bus and what it obeys, by its type and identifier: the boot-up frame, the
// key-state frames, and the LED and brightness frames of the device. It also keeps the identifier that each family
// of keypads used last, as the emulator's controls do.
#pragma once

#include "Common/CanFrame.h"

#include <wx/string.h>

#include <optional>

namespace keypad
{
constexpr uint32_t firstEmulatorCanId = 0x180;
constexpr uint32_t lastEmulatorCanId = 0x1FF;
constexpr uint32_t thirdPartyDefaultCanId = 0x18A;
constexpr uint8_t emulatorDefaultType = 234;

// What one received frame changes on the emulated keypad.
struct eKeypadInput
{
    std::optional<uint64_t> leds;       // Key k owns bits 3k to 3k + 2.
    std::optional<wxString> brightness; // "50%"
};

class eKeypadProtocol
{
public:
    explicit eKeypadProtocol(uint32_t makerCanId);

    uint8_t type() const { return m_type; }
    uint32_t canId() const { return m_canId; }

    // A new type brings back the identifier last used with its family (types below 10, types above 100).
    void setType(uint8_t type);
    // The identifier control changed.
    void setCanId(uint32_t canId);

    eCanFrame bootUpFrame() const;
    // Carries only the key that changed; a release sends three zero bytes.
    eCanFrame keyStateFrame(int key, bool pressed) const;
    eKeypadInput receive(const eCanFrame& frame) const;

    uint32_t keyStateId() const;
    // Nothing for types of 100 and below, which are not told their LEDs.
    std::optional<uint32_t> ledId() const;
    std::optional<uint32_t> brightnessId() const;

private:
    // 0 to 15: the keypad's slot among the MoTeC/RaceGrade identifiers.
    uint32_t raceGradeSlot() const;

    uint8_t m_type = 0;
    uint32_t m_canId = thirdPartyDefaultCanId;
    uint32_t m_makerCanId;
    uint32_t m_thirdPartyCanId = thirdPartyDefaultCanId;
};

// The developer trace line of a received frame.
wxString formatReceivedFrame(const eCanFrame& frame);
} // namespace keypad
