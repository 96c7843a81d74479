/*
 * Converts between raw and real values of a channel, formats them, and answers questions about its
 * type, unit, alarm and availability. A channel of the user's pools has a unified record in
 * theUberBuffer whose scale and offset replace the channel's own fields; in larger tables its sign
 * and unit do so too. The path from raw value to text runs through rawToValue() and formatValue(),
 * which both fetch the scale through the getters. The global maps and the unit registry must be
 * set up before these methods are called.
 */
#include "Model/Channels/ChannelDef.h"

#include "Common/Numbers.h"
#include "Common/TextMove.h"
#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"

#include <charconv>
#include <cmath>

namespace
{
// Descriptions with no more channels than this are older than typed channels in the user's pools.
constexpr size_t largestUntypedTable = 1024;

std::optional<eUnifiedChannel> unifiedRecord(const eChannelDef& channel)
{
    // A definition outside the channel table has no position to look up.
    if (channel.channelId == noChannel)
        return std::nullopt;
    return theUberBuffer->getUnifiedChannel(channel.channelId);
}

// The pools hold scales in single precision; the user entered, or a file gave, a decimal: 0.001f stands for 0.001,
// not for 0.0010000000475, which puts a large value 0.04 off.
double enteredScale(float value)
{
    if (!std::isfinite(value))
        return value;
    char digits[64];
    // Without a precision, to_chars gives the shortest digits that lead back to the same float,
    // here "0.001". Reading them as a double gives the nearest double to that decimal.
    const auto written = std::to_chars(digits, std::end(digits), value);
    double decimal = value;
    std::from_chars(digits, written.ptr, decimal);
    return decimal;
}

// Used for sign and unit only; scale and offset come from the record in a table of any size. With
// 1024 channels this gives nothing, with 1025 it gives the record.
std::optional<eUnifiedChannel> typedUnifiedRecord(const eChannelDef& channel)
{
    if (theLogMap->channels.size() <= largestUntypedTable)
        return std::nullopt;
    return unifiedRecord(channel);
}

// Enough decimals to tell neighbouring raw values apart.
int decimalsForResolution(float stepsPerUnit)
{
    constexpr int maxDecimals = 7;
    int decimals = 1;
    // 100 steps per unit exceed 10 but not 100, which gives 2 decimals; 1000 steps give 3. There
    // is at least one decimal, even for coarse steps.
    for (float limit = 10; decimals < maxDecimals && stepsPerUnit > limit; limit *= 10)
        ++decimals;
    return decimals;
}

// The decimals that a decimal number written with at most `most` of them has, such as a user's scale: 0.0625 has 4.
int decimalsOf(double number, int most)
{
    double scaled = number;
    // The tolerance absorbs binary rounding: 0.07 becomes 7.000000000000001 after two steps and
    // still counts as whole. A number such as 1/3 never gets there and gives the maximum.
    for (int decimals = 0; decimals < most; ++decimals, scaled *= 10)
        if (std::abs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, std::abs(scaled)))
            return decimals;
    return most;
}

// The item's texts and the definition's own, so that a move copies the rest once: a description's load moves
// thousands of definitions into their lists.
constexpr std::array<wxString eChannelDef::*, 19> channelTexts{
    &eChannelDef::id,
    &eChannelDef::fullId,
    &eChannelDef::name,
    &eChannelDef::unit,
    &eChannelDef::displayName,
    &eChannelDef::typeName,
    &eChannelDef::paramListName,
    &eChannelDef::defaultText,
    &eChannelDef::countLimitId,
    &eChannelDef::decimalPlacesVariableName,
    &eChannelDef::maxdpChannelFieldName,
    &eChannelDef::minVariableName,
    &eChannelDef::maxVariableName,
    &eChannelDef::domainVariableName,
    &eChannelDef::channelName,
    &eChannelDef::displayText,
    &eChannelDef::groupName,
    &eChannelDef::suffix,
    &eChannelDef::linkText,
};
constexpr std::vector<eOverrideVariable> eChannelDef::*channelOverrides = &eChannelDef::overrides;
} // namespace

// The move constructor comes through here as well. A new text member belongs in channelTexts, or
// it is copied with the rest. Being noexcept lets a growing std::vector move its definitions
// instead of copying them.
eChannelDef& eChannelDef::operator=(eChannelDef&& other) noexcept
{
    moveTaking(*this, other, channelTexts, channelOverrides);
    return *this;
}

void eChannelDef::initClientChannel(const wxString& shownName, const wxString& idText, const wxString& unitText,
                                    const wxString& logTypeName, uint16_t scaleMultiplier, double scaleDivider,
                                    uint8_t decimalPlaces)
{
    id = fullId = channelName = idText;
    name = displayName = displayText = shownName;
    unit = unitText;
    unitRef = theUnitRegistry->findUnitByXmlNameOrWarn(unitText);
    // Sets the storage type, which the range below is computed from, so it must come first.
    parseStorageType(logTypeName);
    multiplier = scaleMultiplier;
    divider = scaleDivider;
    precision = decimalPlaces;

    const eStorageTypeInfo& type = storageTypeInfo(storage);
    // The range is what the type can hold after scaling, cut towards zero: 0 to 255 with
    // multiplier 1 and divider 10 gives 0 to 25. The divider must not be 0.
    setRanges(std::trunc(double(type.min) * multiplier / divider), std::trunc(double(type.max) * multiplier / divider));
    hotspotMin = 0;
    hotspotMax = 1;
    alarmEnabled = false;
}

void eChannelDef::setRanges(double low, double high)
{
    gaugeMin = defaultGaugeMin = low;
    gaugeMax = defaultGaugeMax = high;
    fullScaleMin = minLimit = static_cast<float>(low);
    fullScaleMax = maxLimit = static_cast<float>(high);
}

eStorageType eChannelDef::getStorageType() const
{
    // Only the lowest bit of the code changes, so the width stays: a storage code of 4 or 5
    // becomes 5 for a signed record and 4 for an unsigned one.
    const auto record = typedUnifiedRecord(*this);
    if (!record)
        return storage;

    // Each signed type has the code after its unsigned one.
    return static_cast<eStorageType>((static_cast<int>(storage) & ~1) | (record->isSigned ? 1 : 0));
}

double eChannelDef::getMultiplier() const
{
    const auto record = unifiedRecord(*this);
    return record ? enteredScale(record->multiplier) : multiplier;
}

double eChannelDef::getOffset() const
{
    const auto record = unifiedRecord(*this);
    return record ? enteredScale(record->offset) : valueOffset;
}

eUnitRef eChannelDef::getUnitRef() const
{
    const auto record = typedUnifiedRecord(*this);
    // An enumeration keeps its own unit reference even if a record exists, since the record's unit
    // would hide that the values have names.
    return record && !unitRef.isEnumeration() ? theUnitRegistry->getUnitRefById(record->unitId) : unitRef;
}

const wxString& eChannelDef::getUnitName() const
{
    const eUnitRef ref = getUnitRef();
    return theUnitRegistry->getUnit(ref.quantity, ref.unit).name;
}

double eChannelDef::rawToValue(int64_t raw) const
{
    // With multiplier 1, divider 10 and offset -40, raw 250 is -40 + 250 * 1 / 10 = -15.
    return getOffset() + raw * getMultiplier() / divider;
}

int32_t eChannelDef::valueToRaw(double value) const
{
    // The inverse of rawToValue(): the offset goes first, then divider and multiplier swap roles,
    // so -15 leads back to 25 * 10 / 1 = 250.
    return scaleToRaw(value - getOffset(), divider, getMultiplier());
}

wxString eChannelDef::formatRaw(int64_t raw) const
{
    return formatValue(rawToValue(raw));
}

bool eChannelDef::isUserChannel() const
{
    return unifiedRecord(*this).has_value();
}

wxString eChannelDef::formatValue(double value) const
{
    // A user's channel shows every decimal of its scale and its offset, and the whole range of 32 bits.
    if (isUserChannel() && precision == 0 && radix != 16)
    {
        constexpr int maxDecimals = 7;
        // The finer of the two decides: a scale of 0.25 and an offset of 0.125 need 3 decimals.
        const int decimals =
            std::max(decimalsOf(getMultiplier() / divider, maxDecimals), decimalsOf(getOffset(), maxDecimals));
        return formatDecimals(value, decimals);
    }

    // In single precision, like the multiplier of a user's channel, so that 1 / 0.01 is exactly 100.
    const auto stepsPerUnit = static_cast<float>(divider / getMultiplier());
    // Any step other than 1 ends in this branch, so hexadecimal output is left to channels whose
    // raw steps are whole units.
    if (stepsPerUnit != 1)
    {
        constexpr int maxPrecision = 6;
        // A set precision wins, up to 6 decimals; 0 leaves the choice to the scale, where 10 steps
        // per unit give 1 decimal.
        const int decimals = precision ? std::min<int>(precision, maxPrecision) : decimalsForResolution(stepsPerUnit);
        return formatDecimals(value, decimals);
    }

    // An unsigned 32-bit channel goes beyond the range of int.
    if (radix != 16)
        return wxString::Format("%lld", saturate<long long>(value));
    const auto whole = saturate<int32_t>(value);
    // A negative value is cut to the width of its type first, so -1 in a byte prints as 0xFF and
    // not as 0xFFFFFFFF.
    if (storage == eStorageType::u8 || storage == eStorageType::s8)
        return wxString::Format("0x%02X", whole < 0 ? static_cast<uint8_t>(whole) : whole);
    return wxString::Format("0x%04X", storage == eStorageType::s16 ? static_cast<uint16_t>(whole) : whole);
}

uint8_t eChannelDef::getSpaceClass() const
{
    const auto type = findLogType(storage);
    // A storage type that has no log type counts as 8 bits wide.
    return type ? getLogTypeInfo(*type).spaceClass : channelClass::bits8;
}

int eChannelDef::getIdCount() const
{
    return idsPerChannel(getSpaceClass());
}

wxString eChannelDef::getDisplayName() const
{
    wxString rest;
    // The space is part of the match: in group "Fuel", "Fuel Level" becomes "Level", while "Fuels"
    // and a bare "Fuel" stay whole.
    return !groupName.empty() && displayText.StartsWith(groupName + L" ", &rest) ? rest : displayText;
}

bool eChannelDef::isPlaceholder() const
{
    return groupName.StartsWith(L"placeholder");
}

bool eChannelDef::isAvailable() const
{
    // For a linked channel the name alone decides; the pools are not asked.
    if (link != noLink)
        return !theMemoryMap->getNameText(link).empty();
    // A plain channel is no slot of a pool and so is available without a definition.
    return theUberBuffer->unifiedClassOf(channelId) == nameKind::plain ||
           theUberBuffer->isUnifiedChannelDefined(channelId);
}

const eParamList* eChannelDef::getLogParamList() const
{
    const std::vector<eParamList>& lists = theLogMap->paramLists;
    // The cast makes a negative index huge, so one comparison rejects both ends. The pointer leads
    // into the log map's list and lasts only as long as that list stays unchanged.
    return unitRef.isEnumeration() && static_cast<size_t>(paramListIndex) < lists.size() ? &lists[paramListIndex]
                                                                                         : nullptr;
}

bool eChannelDef::isAlarmExceeded(double value) const
{
    // In the threshold's own precision: a value equal to it must not fire.
    const auto level = static_cast<float>(value);
    // As a double, 0.1 lies below the float 0.1, so without the narrowing above a "lower" alarm
    // would fire at its own threshold.
    return alarmEnabled && ((alarmCondition == eAlarmCondition::greater && level > alarmValue) ||
                            (alarmCondition == eAlarmCondition::lower && level < alarmValue));
}

eChannelDisplaySettings eChannelDef::getDisplaySettings() const
{
    // The graph range is narrowed to single precision here, so reading the settings and setting
    // them again can change its last digits.
    return {.gaugeMin = static_cast<float>(gaugeMin),
            .gaugeMax = static_cast<float>(gaugeMax),
            .fullScaleMin = fullScaleMin,
            .fullScaleMax = fullScaleMax,
            .alarmValue = alarmValue,
            .redline = redline,
            .alarmCondition = alarmCondition,
            .alarmEnabled = alarmEnabled,
            .color = color,
            .filterSamples = filterSamples};
}

// Leaves the default graph range and the meaningful limits alone, so the values from the
// description survive a user's change. A new setting has to be added here and in
// getDisplaySettings().
void eChannelDef::setDisplaySettings(const eChannelDisplaySettings& settings)
{
    gaugeMin = settings.gaugeMin;
    gaugeMax = settings.gaugeMax;
    fullScaleMin = settings.fullScaleMin;
    fullScaleMax = settings.fullScaleMax;
    alarmValue = settings.alarmValue;
    redline = settings.redline;
    alarmCondition = settings.alarmCondition;
    alarmEnabled = settings.alarmEnabled;
    color = settings.color;
    filterSamples = settings.filterSamples;
}

int spaceClassFlag(uint8_t spaceClass)
{
    // Indexed by class number: 0 gives 8 bits, 1 gives 128 and 2 gives 32. Any higher class gives
    // 16.
    constexpr int bitsByClass[] = {8, 128, 32};
    return spaceClass < std::size(bitsByClass) ? bitsByClass[spaceClass] : 16;
}
