// A frame that the unit sends, as its editor shows it: the record read into plain settings, the checks that the
// settings must pass before they are stored or exported, and the record written back. Every check answers with the
// message for the user and the field that gets the focus.
#pragma once

#include "Model/CanFrames/ChannelDecoding.h"
#include "Model/Image/UberItem.h"

#include <functional>
#include <optional>

namespace transmitFrameField
{
constexpr size_t canId = 0;
constexpr size_t trigger = 4;
constexpr size_t channels = 6; // u16 x 8
constexpr size_t multipliers = 22;
constexpr size_t groupId = 38;
constexpr size_t dlc = 39;
constexpr size_t frequency = 40;
constexpr size_t bus = 41;
constexpr size_t edge = 42; // 1 rising
constexpr size_t bigEndian = 43;
constexpr size_t formats = 44;
constexpr size_t minimumSize = 52;
constexpr int slotCount = 8;
constexpr uint8_t triggeredFrequency = 10;
}

// A format byte: the bit count less one in bits 0 to 4, bit 5 for a signed value.
namespace transmitFormat
{
constexpr uint8_t bitsMask = 0x1F;
constexpr uint8_t signedFlag = 0x20;
constexpr uint8_t u8 = 0x07;
constexpr uint8_t s8 = 0x27;
constexpr uint8_t u16 = 0x0F;
constexpr uint8_t s16 = 0x2F;
constexpr uint8_t u32 = 0x1F;
constexpr uint8_t s32 = 0x3F;
constexpr int bits(uint8_t code)
{
    return (code & bitsMask) + 1;
}
constexpr bool isSigned(uint8_t code)
{
    return (code & signedFlag) != 0;
}
}

// The fixed choices of a slot's format, in the order the editor lists them; then "(custom)".
struct eTransmitFormatChoice
{
    const char* text;
    uint8_t code;
};
std::span<const eTransmitFormatChoice> transmitFormatChoices();
// The choice's index for a fixed code, or nothing for a custom one.
std::optional<int> fixedFormatIndex(uint8_t code);
// "12-bit unsigned", "20-bit signed".
wxString customFormatText(uint8_t code);

constexpr int maxFramesPerBus = 500;
// Where the PC talks to the unit; no frame of the user's may use these on CAN1.
bool isReservedCanId(uint32_t canId, int bus);

struct eTransmitSlot
{
    wxString channel; // As typed: a channel name, a constant, or empty.
    uint8_t format = transmitFormat::u8;
    uint16_t multiplier = 1; // 1, 10, 100, 1000, 0 for raw, or a custom 1 to 1000.
};

struct eTransmitFrameSettings
{
    wxString name;
    int bus = 0;
    uint32_t canId = 0; // Bit 29 for an extended id.
    int dlc = 8;
    bool triggered = false;
    wxString trigger;
    bool risingEdge = true;
    int frequency = 10;
    bool bigEndian = true;
    std::array<eTransmitSlot, transmitFrameField::slotCount> slots;
};

// What the checks found for each slot: the channel, its format and multiplier. Slots that start beyond the data
// length stay empty (channel 2, 8 bits unsigned, multiplier 0).
struct eValidatedSlot
{
    uint32_t channel = 2;
    uint8_t format = transmitFormat::u8;
    uint16_t multiplier = 0;
};
struct eValidatedFrame
{
    std::array<eValidatedSlot, transmitFrameField::slotCount> slots;
    uint32_t trigger = 2; // Read from the trigger's text, as the field may not have reported its last change.
};

enum class eTransmitField
{
    name,
    trigger,
    slot, // with the slot's number
    frequency,
    canId,
};

struct eTransmitProblem
{
    wxString message;
    eTransmitField field;
    int slot = -1;
};

// The slot's first bit; a slot is enabled when that lies inside the data length.
int slotStartBit(const eTransmitFrameSettings& settings, int slot);
bool isSlotEnabled(const eTransmitFrameSettings& settings, int slot);
// A slot whose text names something but whose bits end beyond the data length: its label turns red.
bool isSlotOverflowing(const eTransmitFrameSettings& settings, int slot);

// Readies the editor's working copy: a copy without a record becomes one new element named "object"; a new element
// takes its name and a zero group.
void prepareTransmitItem(eUberItem& item, bool isNew, const wxString& name);

eTransmitFrameSettings loadTransmitFrame(eByteSpan record, const wxString& name);

// The checks in the editor's order. `confirmZeroId` is asked whether an id of 0 is intended; `otherFramesOnBus` gives
// the periodic frames a second of the other elements on a bus. On success `checked` holds what is to be stored.
std::optional<eTransmitProblem> checkTransmitFrame(const eTransmitFrameSettings& settings, int elementIndex,
                                                   const std::function<bool()>& confirmZeroId,
                                                   const std::function<int(int bus)>& otherFramesOnBus,
                                                   eValidatedFrame& checked);
// The frame rate check alone.
std::optional<eTransmitProblem> checkFrameRate(const eTransmitFrameSettings& settings,
                                               const std::function<int(int bus)>& otherFramesOnBus);

// Writes the checked settings into the record.
void storeTransmitFrame(const eTransmitFrameSettings& settings, const eValidatedFrame& checked,
                        eMutableByteSpan record);
