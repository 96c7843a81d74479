/*
 * Both byte orders come down to one case here: frameValue turns the eight data bytes into a 64-bit
 * number, and a field is then a shift and a mask on it. loadChannel and storeChannel convert
 * between record bytes and editor settings, with settingsField placing the bits on the way back.
 * The preview runs the settings through storeChannel into a scratch record and decodes the test
 * frame with the result. Nothing is kept between calls; the only shared data is a constant table.
 */
#include "Model/CanFrames/ChannelDecoding.h"

#include "Common/Bytes.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace
{
using namespace receiveChannelField;

// The first entry doubles as the fallback of findCanValueType, so "u8" has to stay at the front.
constexpr eCanValueType valueTypes[] = {
    {"u8", 8, false, false},    {"s8", 8, true, false},      {"u16-le", 16, false, true}, {"u16-be", 16, false, false},
    {"s16-le", 16, true, true}, {"s16-be", 16, true, false}, {"u32-le", 32, false, true}, {"u32-be", 32, false, false},
    {"s32-le", 32, true, true}, {"s32-be", 32, true, false}, {"u64-le", 64, false, true}, {"u64-be", 64, false, false},
    {"s64-le", 64, true, true}, {"s64-be", 64, true, false},
};

constexpr uint64_t lowMask(int bits)
{
    // Shifting a 64-bit number by 64 is undefined, so the full mask is a case of its own.
    // lowMask(12) gives 0xFFF.
    return bits >= 64 ? ~uint64_t{0} : (uint64_t{1} << bits) - 1;
}

// Expects `raw` to have no bits set above `bits`. Flipping the sign bit and subtracting it again
// carries the sign upwards: for 8 bits, 0xFF becomes 0x7F, and less 0x80 that is -1.
int32_t signExtend(uint32_t raw, int bits)
{
    if (bits >= 32)
        return static_cast<int32_t>(raw);
    const uint32_t sign = uint32_t{1} << (bits - 1);
    return static_cast<int32_t>((raw ^ sign) - sign);
}

// The range of a raw value of that width: 0 8-bit, 1 16-bit, 2 32-bit.
std::pair<double, double> rawRange(int valueWidth, bool isSigned)
{
    // Width 0 gives -128 to 127 signed or 0 to 255 unsigned. A double holds the limits of all
    // three widths exactly.
    const int bits = valueWidth <= 0 ? 8 : valueWidth == 1 ? 16 : 32;
    if (isSigned)
        return {-std::ldexp(1.0, bits - 1), std::ldexp(1.0, bits - 1) - 1};
    return {0, std::ldexp(1.0, bits) - 1};
}

int valueWidthOf(int bitCount)
{
    // The smallest width that holds the bits: 12 bits give 1, the 16-bit class.
    return bitCount <= 8 ? 0 : bitCount <= 16 ? 1 : 2;
}

int formatBits(eDataFormat format)
{
    // Custom has no size of its own and counts as 32 bits, which is what loadChannel compares the
    // bit count with.
    const int bytes = formatBytes(format);
    return bytes == 0 ? 32 : bytes * 8;
}

float storedScale(double shown, eChannelType type)
{
    return static_cast<float>(type == eChannelType::floating ? shown / floatChannelScale : shown);
}
}

// Little-endian puts byte k at bits 8k and up, while big-endian puts byte 0 at bits 56 to 63. That
// is why start bit 56 with 8 bits, big-endian, is the first data byte. A length above 8 acts as 8.
uint64_t frameValue(const eCanData& data, bool littleEndian, int length)
{
    uint64_t value = 0;
    for (int k = 0; k < 8; ++k)
    {
        const uint64_t byte = k < length ? data[k] : 0;
        value |= byte << (littleEndian ? 8 * k : 8 * (7 - k));
    }
    return value;
}

uint32_t extractBits(const eCanData& data, const eBitField& field)
{
    // The count is limited to what the 32-bit result holds, and the start bit is taken modulo 64
    // because a larger shift would be undefined. Places shifted in from above bit 63 read as zero.
    const int bits = std::clamp(field.bitCount, 1, 32);
    return static_cast<uint32_t>(frameValue(data, field.littleEndian) >> (field.startBit & 63) & lowMask(bits));
}

void insertBits(eCanData& data, const eBitField& field, uint32_t raw)
{
    const int shift = field.startBit & 63;
    const uint64_t mask = lowMask(std::clamp(field.bitCount, 1, 32)) << shift;
    // The shift binds tighter than the `&`, so `raw` is moved into place first and the mask then
    // drops its surplus bits before they can reach neighbouring fields.
    const uint64_t value = (frameValue(data, field.littleEndian) & ~mask) | (uint64_t{raw} << shift & mask);
    for (int k = 0; k < 8; ++k)
        data[k] = static_cast<uint8_t>(value >> (field.littleEndian ? 8 * k : 8 * (7 - k)));
}

bool fieldInFrame(const eBitField& field, int length)
{
    // Little-endian frames fill from bit 0 upwards, so the field's highest bit decides: start 4
    // with 8 bits ends at bit 11 and needs two bytes.
    if (field.littleEndian)
        return field.startBit + field.bitCount - 1 < 8 * length;
    // Big-endian frames fill from bit 63 downwards, so the lowest bit arrives last and the bit
    // count plays no part. Start 56 gives 7 and fits one byte; start 48 gives 15 and needs two.
    return 63 - field.startBit < 8 * length;
}

double rawFieldValue(const eCanData& data, const eBitField& field, eChannelType type)
{
    const uint64_t shifted = frameValue(data, field.littleEndian) >> (field.startBit & 63);
    // For float the field's bit count is ignored; the low 32 bits after the shift are the number.
    if (type == eChannelType::floating)
        return std::bit_cast<float>(static_cast<uint32_t>(shifted)) * floatChannelScale;
    const int bits = std::clamp(field.bitCount, 1, 32);
    const auto raw = static_cast<uint32_t>(shifted & lowMask(bits));
    // Each branch is cast to double by itself. Left as integers, the two would meet as uint32_t
    // and -1 would become 4294967295.
    return type == eChannelType::signedInt ? static_cast<double>(signExtend(raw, bits)) : static_cast<double>(raw);
}

std::span<const eCanValueType> canValueTypes()
{
    return valueTypes;
}

const eCanValueType& findCanValueType(std::string_view name)
{
    // The comparison is exact, so a name in other letter case also ends at the fallback.
    const auto found = std::ranges::find(valueTypes, name, &eCanValueType::name);
    return found == std::end(valueTypes) ? valueTypes[0] : *found;
}

int canStartBit(const eCanValueType& type, int byteOffset, int bitPosition)
{
    const int bytes = type.width / 8;
    // Big-endian offsets count from the top of the 64-bit number: u16-be at byte 0 starts at (8 -
    // 2 - 0) * 8 = 48, while u16-le at byte 1 starts at 8. A negative result wraps, so -8 becomes
    // 248.
    const int start = type.littleEndian ? byteOffset * 8 + bitPosition : (8 - bytes - byteOffset) * 8 + bitPosition;
    return start & 0xFF;
}

uint32_t readCanValue(const eCanData& data, const eCanValueType& type, int byteOffset, int bitPosition, int bitCount)
{
    // The type supplies only place and byte order. The width read is `bitCount`, and a signed
    // value is not sign-extended here.
    return extractBits(data, {canStartBit(type, byteOffset, bitPosition), bitCount, type.littleEndian});
}

eReceiveChannel newReceiveChannel(const wxString& name)
{
    eReceiveChannel channel;
    // Width 0, kind x8 and the single count in the first class all say 8-bit and must agree, as
    // they do after storeChannel. A bit count of 8 is stored as 7.
    channel.record[valueWidth] = 0;
    channel.record[bitCountMinus1] = 7;
    channel.record[keepOnTimeout] = 1;
    channel.record[startBit] = 56;
    channel.entry.name = name;
    channel.entry.kind = nameKind::x8;
    channel.entry.counts = {1, 0, 0};
    channel.entry.channel = {.isSigned = false, .decimalPlaces = 0, .unitId = 0, .multiplier = 1, .offset = 0};
    return channel;
}

int formatBytes(eDataFormat format)
{
    switch (format)
    {
    case eDataFormat::bits8: return 1;
    case eDataFormat::bits16: return 2;
    case eDataFormat::bits32: return 4;
    case eDataFormat::custom: break;
    }
    return 0;
}

std::array<bool, 8> highlightedBytes(const eReceiveChannelSettings& settings)
{
    std::array<bool, 8> bytes{};
    const int n = formatBytes(settings.format);
    if (n > 0)
    {
        // Negative offsets are lifted to byte 0 and the loop ends at byte 7, so the index stays
        // inside the array.
        for (int k = settings.byteOffset; k < settings.byteOffset + n && k < 8; ++k)
            bytes[std::max(k, 0)] = true;
        return bytes;
    }
    // Unlike settingsField, this takes start and count unclamped. A byte is marked when its eight
    // bits overlap the field: start 4 with 8 bits covers bytes 0 and 1 little-endian, but 7 and 6
    // big-endian.
    const int first = settings.startBit;
    const int last = settings.startBit + settings.customBitCount - 1;
    for (int k = 0; k < 8; ++k)
    {
        const int low = 8 * (settings.littleEndian ? k : 7 - k);
        bytes[k] = low <= last && low + 7 >= first;
    }
    return bytes;
}

eBitField settingsField(const eReceiveChannelSettings& settings)
{
    const int n = formatBytes(settings.format);
    if (n == 0)
    {
        // The count is fixed first because the start limit depends on it: 12 bits entered at start
        // 60 are moved to 52.
        const int count = std::clamp(settings.customBitCount, 1, 32);
        return {std::clamp(settings.startBit, 0, 64 - count), count, settings.littleEndian};
    }
    const int count = settings.extractBitfield ? std::clamp(settings.bitCount, 1, 8 * n) : 8 * n;
    const int position = settings.extractBitfield ? settings.bitPosition : 0;
    // Big-endian byte offsets are mirrored, since byte 0 is the top of the number. A 16-bit value
    // at offset 0 gets 8 - 2 - 0 = 6 and starts at bit 48. loadChannel undoes the same formula.
    const int offset = settings.littleEndian ? settings.byteOffset : 8 - n - settings.byteOffset;
    return {std::clamp(position + 8 * offset, 0, 63), count, settings.littleEndian};
}

uint32_t valueToRaw(double value, float factor, float offset, int width, bool isSigned)
{
    if (factor == 0 || !std::isfinite(value))
        return 0;
    const auto [lowest, highest] = rawRange(width, isSigned);
    const double raw = (value - double{offset}) / double{factor};
    // A NaN scale gets this far, and so does an infinite offset over an infinite factor. Clamping
    // would let the NaN through, and converting it to an integer is undefined.
    if (std::isnan(raw))
        return 0;
    // The limits are whole numbers, so rounding after the clamp cannot leave the range. Value
    // 12.25 with factor 0.5 and offset 10 gives 4.5 and is stored as 5; 300 at factor 1 in an
    // unsigned 8-bit channel becomes 255.
    const double rounded = std::round(std::clamp(raw, lowest, highest));
    // Negative numbers go through int32_t because converting a negative double straight to
    // unsigned is undefined. -1 becomes 0xFFFFFFFF.
    return isSigned ? static_cast<uint32_t>(static_cast<int32_t>(rounded)) : static_cast<uint32_t>(rounded);
}

void storeChannel(const eReceiveChannelSettings& settings, eReceiveChannel& channel)
{
    eChannelRecord& record = channel.record;
    // The old sign and width are taken before anything is written, since keepRaw below compares
    // them with the new ones.
    const bool wasSigned = channel.entry.channel.isSigned;
    const int oldWidth = record[valueWidth];

    const eBitField field = settingsField(settings);
    // The width follows the bits actually taken, not the chosen format: 5 bits extracted from a
    // 16-bit format make an 8-bit channel.
    const int width = valueWidthOf(field.bitCount);
    const bool isSigned = settings.type != eChannelType::unsignedInt;
    // A field that no standard format holds is shown as custom: opened and stored as it was, it keeps its flag.
    const bool keepCustomFlag = !settings.formatEdited && record[startBit] == field.startBit &&
                                record[bitCountMinus1] == field.bitCount - 1 &&
                                (record[isLittleEndian] != 0) == field.littleEndian;
    record[valueWidth] = static_cast<uint8_t>(width);
    record[isFloat] = settings.type == eChannelType::floating;
    record[bitCountMinus1] = static_cast<uint8_t>(field.bitCount - 1);
    record[isLittleEndian] = field.littleEndian;
    record[keepOnTimeout] = settings.keepPrevious;
    record[startBit] = static_cast<uint8_t>(field.startBit);
    if (!keepCustomFlag)
        record[isCustomFormat] = settings.format == eDataFormat::custom;

    eUnifiedChannel& unified = channel.entry.channel;
    // The scale is settled before the default and time-out values, because their raw numbers are
    // computed from the stored multiplier and offset.
    if (settings.scaleEdited)
    {
        unified.multiplier = storedScale(settings.factor, settings.type);
        unified.offset = storedScale(settings.offset, settings.type);
    }
    // A new scale, sign or width changes what a raw number means, so the values are converted
    // again even if the user left them alone. With factor 1 changed to 2, a default of 10 goes
    // from raw 10 to raw 5.
    const bool keepRaw = !settings.valuesEdited && !settings.scaleEdited && wasSigned == isSigned && oldWidth == width;
    if (!keepRaw)
    {
        storeU32(&record[defaultValue],
                 valueToRaw(settings.defaultValue, unified.multiplier, unified.offset, width, isSigned));
        storeU32(&record[timeoutValue],
                 valueToRaw(settings.timeoutValue, unified.multiplier, unified.offset, width, isSigned));
    }
    unified.isSigned = isSigned;
    unified.decimalPlaces = receiveChannelFlags::markerDecimalPlaces;
    unified.unitId = settings.unitId;

    eUberNameEntry& entry = channel.entry;
    entry.name = settings.name;
    entry.kind = static_cast<uint8_t>(nameKind::x8 + width);
    entry.extra = 0;
    // The counts are cleared first because the channel may have had another width before.
    entry.counts = {};
    entry.counts[width] = 1;
}

eReceiveChannelSettings loadChannel(const eReceiveChannel& channel)
{
    const eChannelRecord& record = channel.record;
    const eUnifiedChannel& unified = channel.entry.channel;
    const double factor = unified.multiplier;
    const double offset = unified.offset;

    eReceiveChannelSettings settings;
    settings.name = channel.entry.name;
    const auto raw = [&](size_t at) {
        const uint32_t value = loadU32(&record[at]);
        return unified.isSigned ? static_cast<double>(static_cast<int32_t>(value)) : static_cast<double>(value);
    };
    // These use the stored scale, without the factor of 1000 for float, just as storeChannel does
    // when it converts them back.
    settings.defaultValue = offset + factor * raw(defaultValue);
    settings.timeoutValue = offset + factor * raw(timeoutValue);

    // Float is tested first, since storeChannel marks float channels as signed too.
    settings.type = record[isFloat]    ? eChannelType::floating
                    : unified.isSigned ? eChannelType::signedInt
                                       : eChannelType::unsignedInt;
    const double shownScale = settings.type == eChannelType::floating ? floatChannelScale : 1;
    settings.factor = factor * shownScale;
    settings.offset = offset * shownScale;

    const int count = record[bitCountMinus1] % 32 + 1;
    const int start = record[startBit] % 64;
    settings.littleEndian = record[isLittleEndian] != 0;
    // Bits 6 to 9 are only four, yet they touch two bytes and so need the 16-bit format.
    const int spannedBytes = (start + count - 1) / 8 - start / 8 + 1;
    settings.format = eDataFormat::custom;
    settings.byteOffset = 0;
    settings.bitPosition = start;
    // Smallest format first; the first one that holds both the count and the touched bytes
    // decides.
    for (const eDataFormat format : {eDataFormat::bits8, eDataFormat::bits16, eDataFormat::bits32})
    {
        const int n = formatBytes(format);
        if (count > 8 * n || spannedBytes > n)
            continue;
        // Example for the check below: 24 bits from start bit 40 need the 32-bit format, but
        // big-endian the offset would be 8 - 4 - 5 = -1.
        const int byteOffset = settings.littleEndian ? start / 8 : 8 - n - start / 8;
        // A field that this format could show only at another offset is shown as custom, so that OK keeps it.
        if (byteOffset < 0 || byteOffset > 8 - n)
            break;
        settings.format = record[isCustomFormat] ? eDataFormat::custom : format;
        settings.byteOffset = byteOffset;
        settings.bitPosition = start % 8;
        break;
    }
    settings.bitCount = settings.customBitCount = count;
    settings.startBit = start;
    settings.extractBitfield = count != formatBits(settings.format) || settings.bitPosition != 0;
    settings.keepPrevious = record[keepOnTimeout] != 0;
    settings.unitId = unified.unitId;
    // With these flags clear, storeChannel keeps the stored scale and raw values instead of
    // recomputing them with rounding.
    settings.scaleEdited = false;
    settings.valuesEdited = false;
    settings.formatEdited = false;
    return settings;
}

const char* valueFormatForFactor(float factor)
{
    // The limits must ascend, as the first one not below the factor wins: 0.05 gives "%.1f". They
    // are floats so that a stored 0.1f equals its limit; it is slightly above the double 0.1.
    constexpr std::pair<float, const char*> steps[] = {
        {1e-7f, "%.7f"},  {1e-6f, "%.6f"}, {1e-5f, "%.5f"}, {1e-4f, "%.4f"},
        {0.001f, "%.3f"}, {0.01f, "%.2f"}, {0.1f, "%.1f"},
    };
    for (const auto& [limit, format] : steps)
        if (factor <= limit)
            return format;
    return "%.0f";
}

eChannelPreview previewChannel(const eReceiveChannelSettings& settings, const eCanData& data, int length,
                               const wxString& unitName)
{
    // The scratch record has no scale of its own: the fields' scale counts, edited or not.
    eReceiveChannelSettings shown = settings;
    shown.scaleEdited = true;
    eReceiveChannel scratch;
    // Going through storeChannel makes the preview use the clamped field and the single-precision
    // scale that a real store would give.
    storeChannel(shown, scratch);
    const eBitField field{scratch.record[startBit], scratch.record[bitCountMinus1] + 1, settings.littleEndian};
    // Bytes past the frame's length stay zero, and the clamp keeps the copy inside both arrays.
    eCanData visible{};
    std::copy_n(data.begin(), std::clamp(length, 0, 8), visible.begin());

    eChannelPreview preview;
    preview.inFrame = fieldInFrame(field, length);
    const float factor = scratch.entry.channel.multiplier;
    const float offset = scratch.entry.channel.offset;
    // For float, the 1000 in the raw value cancels the one divided out of the stored factor: raw
    // 1.5 reads as 1500, a factor entered as 2 is 0.002, and the product is 3.
    preview.value = static_cast<float>(rawFieldValue(visible, field, settings.type) * factor + offset);
    const char* format = settings.type == eChannelType::floating ? "%.3f" : valueFormatForFactor(factor);
    preview.text = wxString::Format(format, preview.value) + " ";
    if (unitName != "user")
        preview.text += unitName;
    return preview;
}

// Bit numbers count from the low bit of the field's lowest byte, and big-endian byte numbers are
// mirrored. Start 50 with 6 bits, big-endian, lies in byte 7 - 6 = 1 and gives "1 (2..7)".
wxString channelBytesText(int start, int bitCount, bool littleEndian)
{
    const int last = (start + bitCount - 1) / 8;
    const int first = littleEndian ? start / 8 : 7 - last;
    const int end = littleEndian ? last : 7 - start / 8;
    wxString text = wxString::Format("%i", first);
    if (end != first)
        text += wxString::Format("..%i", end);
    if (start % 8 != 0 || bitCount % 8 != 0)
        text += bitCount == 1 ? wxString::Format(" (%i)", start % 8)
                              : wxString::Format(" (%i..%i)", start % 8, start % 8 + bitCount - 1);
    return text;
}
