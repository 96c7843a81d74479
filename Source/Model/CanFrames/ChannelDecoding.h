// How a received channel lies in the eight data bytes of a CAN frame, how its raw value becomes a value, and how the
// channel editor's settings become a channel record and a record becomes settings again. No window is involved: the
// editor fills an eReceiveChannelSettings from its controls and shows what comes back.
#pragma once

#include "Model/Image/NameEntry.h"

#include <array>
#include <optional>
#include <span>
#include <string_view>

// The channel record, 16 bytes, multi-byte fields big-endian.
namespace receiveChannelField
{
constexpr size_t defaultValue = 0;
constexpr size_t timeoutValue = 4;
constexpr size_t valueWidth = 8; // 0 8-bit, 1 16-bit, 2 32-bit: the unified class less one.
constexpr size_t isFloat = 9;
constexpr size_t bitCountMinus1 = 10;
constexpr size_t isLittleEndian = 11;
constexpr size_t keepOnTimeout = 12;
constexpr size_t startBit = 13;
constexpr size_t isCustomFormat = 14;
constexpr size_t reservedByte = 15; // Kept as read.
constexpr size_t recordSize = 16;
}

// Byte 0 of a received channel's unified record: the editors set bit 6 (stored as 16 decimal places) and bit 7 for
// signed and float values.
namespace receiveChannelFlags
{
constexpr uint8_t marker = 0x40;
constexpr uint8_t isSigned = 0x80;
constexpr uint8_t markerDecimalPlaces = marker >> 2;
}

// Float channels keep factor and offset divided by this and multiply the raw float by it.
constexpr double floatChannelScale = 1000.0;

using eCanData = std::array<uint8_t, 8>;
using eChannelRecord = std::array<uint8_t, receiveChannelField::recordSize>;

enum class eChannelType : uint8_t
{
    unsignedInt = 0,
    signedInt = 1,
    floating = 2,
};

enum class eDataFormat : uint8_t
{
    bits8 = 0,
    bits16 = 1,
    bits32 = 2,
    custom = 3,
};

// Where the value's bits lie: bits `startBit` to startBit + bitCount - 1 of the frame read as one 64-bit number,
// little- or big-endian.
struct eBitField
{
    int startBit = 56;
    int bitCount = 8;
    bool littleEndian = false;

    bool operator==(const eBitField&) const = default;
};

// The eight data bytes as one number in the field's byte order; bytes at and beyond `length` count as zero.
uint64_t frameValue(const eCanData& data, bool littleEndian, int length = 8);

// The field's bits, unsigned, from the frame's eight bytes.
uint32_t extractBits(const eCanData& data, const eBitField& field);
// Writes the low bitCount bits of `raw` into the field, leaving the other bits as they are.
void insertBits(eCanData& data, const eBitField& field, uint32_t raw);

// Whether the frame of `length` bytes holds the whole field.
bool fieldInFrame(const eBitField& field, int length);

// The raw value of a field as its type reads it: unsigned, two's complement of bitCount bits, or, for float, the 32
// bits from the start bit as a single-precision number times 1000.
double rawFieldValue(const eCanData& data, const eBitField& field, eChannelType type);

// The 14 value types of the CAN exchange files. The two 8-bit types count bits as the big-endian ones do.
struct eCanValueType
{
    std::string_view name;
    int width; // bits
    bool isSigned;
    bool littleEndian;
};

std::span<const eCanValueType> canValueTypes();
// "u8" for a name that no type has, as a file reader must take it.
const eCanValueType& findCanValueType(std::string_view name);

// The start bit of a value of that type at byteOffset and bitPosition, modulo 256 as one byte holds it.
int canStartBit(const eCanValueType& type, int byteOffset, int bitPosition);

// Raw value (two's complement for signed types) of bitCount bits of that type at byteOffset and bitPosition.
uint32_t readCanValue(const eCanData& data, const eCanValueType& type, int byteOffset, int bitPosition, int bitCount);

// What the channel editor shows. Factor and offset are as the user sees them: for float channels 1000 times what is
// stored.
struct eReceiveChannelSettings
{
    wxString name;
    eChannelType type = eChannelType::unsignedInt;
    eDataFormat format = eDataFormat::bits8;
    bool littleEndian = false;
    // Standard formats.
    int byteOffset = 0;
    int bitPosition = 0;
    int bitCount = 8;
    bool extractBitfield = false;
    // Custom format.
    int customBitCount = 8;
    int startBit = 56;

    double factor = 1;
    double offset = 0;
    double defaultValue = 0;
    double timeoutValue = 0;
    bool keepPrevious = true;
    uint16_t unitId = 0;

    // The fields that the user changed since loading; a field left alone keeps its stored value on store.
    bool scaleEdited = true;
    bool valuesEdited = true;
    bool formatEdited = true; // The Data format choice; the custom flag stays as stored while the field stays too.
};

// A channel's record and name entry: what the channel list stores.
struct eReceiveChannel
{
    eChannelRecord record{};
    eUberNameEntry entry;
};

// The record and entry of a channel that was just added: 8 bits big-endian at start bit 56, unsigned, factor 1.
eReceiveChannel newReceiveChannel(const wxString& name);

// The data byte sizes of the standard formats: 1, 2, 4; 0 for custom.
int formatBytes(eDataFormat format);

// The data bytes that the editor highlights: the format's bytes from the byte offset, or, in the custom format, the
// bytes that hold bits of the field as entered.
std::array<bool, 8> highlightedBytes(const eReceiveChannelSettings& settings);

// The field that the settings describe, the custom start bit limited to 64 - bitCount.
eBitField settingsField(const eReceiveChannelSettings& settings);

// Writes the settings into `channel` (bytes 0 to 14 and the name entry); byte 15 is left as it is. A factor or offset
// that was not edited keeps the stored single-precision number, and default and time-out values that were not edited
// keep their raw numbers.
void storeChannel(const eReceiveChannelSettings& settings, eReceiveChannel& channel);

// The settings that give the record back when stored unchanged.
eReceiveChannelSettings loadChannel(const eReceiveChannel& channel);

// A value as a raw number of the record's width: (value - offset) / factor, clamped and rounded half away from zero.
// A factor of 0 gives raw 0.
uint32_t valueToRaw(double value, float factor, float offset, int valueWidth, bool isSigned);

// The preview of the editor: the value of the field in the test frame, its text and whether the frame holds it.
struct eChannelPreview
{
    double value = 0;
    wxString text; // Number, a blank, and the unit unless it is "user".
    bool inFrame = false;
};

eChannelPreview previewChannel(const eReceiveChannelSettings& settings, const eCanData& data, int length,
                               const wxString& unitName);

// The printf format for a value of that factor: "%.7f" .. "%.0f".
const char* valueFormatForFactor(float factor);

// The list's "Bytes (bits)" text: "0", "0..1 (4..11)", "0 (3)".
wxString channelBytesText(int startBit, int bitCount, bool littleEndian);
