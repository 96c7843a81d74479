/*
 * Reads and writes one axis of a table straight in the table's block: a 16-bit header word for the
 * channel, then one 16-bit word per bin. The header's top bit says whether the bins are signed, so
 * the channel has to be set before bins are written. Values pass through the channel's conversion
 * to raw and back. setBinValue keeps the bins rising, while setRawBin, writeBinValue and
 * parseBinsText do not look at the neighbours. For the live position, the channel's value at the
 * log cursor is placed among the bins.
 */
#include "Common/Bytes.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Log/LogStore.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Tables/MapTable.h"
#include "Model/Tables/NumberList.h"

#include <algorithm>

namespace
{
// Shares the header word with the encoded channel reference, so it has to be masked off before
// decoding.
constexpr uint16_t signedBinsFlag = 0x8000;
constexpr float cellCentre = 0.5F;

uint16_t axisHeader(uint32_t reference)
{
    return encodeChannelRef(reference) | (hasSignedBins(reference) ? signedBinsFlag : 0);
}
} // namespace

const eChannelDef& axisChannelDef(uint32_t reference)
{
    // A reference above idMask is more than a plain id and cannot be looked up as it is; it takes
    // the definition of channelRef::one.
    return theLogMap->getChannelDef(reference <= channelRef::idMask ? reference : channelRef::one);
}

bool hasSignedBins(uint32_t reference)
{
    const eStorageType type = axisChannelDef(reference).getStorageType();
    // Relies on the order of the enumerators: a type behind s16 gets unsigned bins, 0 to 65535,
    // even if it is signed itself.
    return type <= eStorageType::s16 && isSignedStorage(type);
}

eBinRange rawBinRange(bool isSigned)
{
    return isSigned ? eBinRange{INT16_MIN, INT16_MAX} : eBinRange{0, UINT16_MAX};
}

eBinRange rawBinLimits(uint32_t reference)
{
    if (channelRef::isBit(reference))
        return {0, 1};
    const eChannelDef& channel = axisChannelDef(reference);
    const eBinRange range = rawBinRange(hasSignedBins(reference));
    // Each limit is clamped by itself, so a channel with a wider scale still gives limits that a
    // bin can store.
    return {range.clamp(channel.valueToRaw(channel.minLimit)), range.clamp(channel.valueToRaw(channel.maxLimit))};
}

// Bins must rise. The result counts in cells, with bin i at i + 0.5. For bins 10, 20, 40 and value
// 25, the first bin not below is number 2, the fraction is 5 / 20, and the result is 1 + 0.25 +
// 0.5 = 1.75. Values outside stick to the centre of the first or last cell.
float positionAmongBins(std::span<const float> bins, double value)
{
    const auto above = std::ranges::find_if(bins, [&](float bin) { return bin >= value; });
    // Has to come first: it also catches an empty list, for which back() and above[-1] would be
    // invalid.
    if (above == bins.begin())
        return cellCentre;
    if (above == bins.end() || value >= bins.back())
        return static_cast<float>(bins.size()) - cellCentre;
    // The bin before is below the value and this one is not, so the divisor is never zero, even
    // where bins repeat.
    const double fraction = (value - above[-1]) / (*above - above[-1]);
    return static_cast<float>(static_cast<double>(above - bins.begin() - 1) + fraction) + cellCentre;
}

int eMapTableAxis::bins() const
{
    const int width = m_table->width();
    // Width 0 means no bins on either axis, whatever height is stored.
    return m_axis == eAxis::x || width == 0 ? width : m_table->height();
}

int eMapTableAxis::headerOffset() const
{
    // The Y header follows the X header word and the X bins: with 8 columns it lies 2 + 16 = 18
    // bytes further on.
    return eMapTable::headerSize + (m_axis == eAxis::x ? 0 : 2 + 2 * m_table->width());
}

uint8_t* eMapTableAxis::header() const
{
    return m_table->block() + headerOffset();
}

bool eMapTableAxis::isSigned() const
{
    return bins() > 0 && (loadU16(header()) & signedBinsFlag) != 0;
}

uint32_t eMapTableAxis::channelId() const
{
    return bins() > 0 ? decodeChannelRef(loadU16(header()) & ~signedBinsFlag) : channelRef::none;
}

const eChannelDef* eMapTableAxis::channel() const
{
    return bins() > 0 ? &axisChannelDef(channelId()) : nullptr;
}

void eMapTableAxis::setChannel(uint32_t reference) const
{
    // Only the header changes. If the sign flag flips, the same bin words read differently: 0xFFFF
    // is -1 or 65535.
    if (bins() > 0)
        storeU16(header(), axisHeader(reference));
}

bool eMapTableAxis::bindChannelByName(const wxString& channelText, eProjectConversion& report,
                                      const wxString& tableName) const
{
    return bins() > 0 && encodeChannelHeader(channelText, tableName, report, header());
}

bool eMapTableAxis::encodeChannelHeader(const wxString& channelText, const wxString& tableName,
                                        eProjectConversion& report, uint8_t* header)
{
    // A constant has no form in an axis header: its tag is the header's sign flag.
    const uint32_t reference = parseChannelRef(channelText);
    if (reference == channelRef::none || channelRef::isConstant(reference))
    {
        report.addNote(wxString::Format("Axis channel '%s' for table '%s' not found.", channelText, tableName));
        return false;
    }
    // Written only after the text was resolved, so a failed lookup leaves the header as it was.
    storeU16(header, axisHeader(reference));
    return true;
}

int32_t eMapTableAxis::getRawBin(int i) const
{
    const uint16_t word = loadU16(header() + 2 + 2 * i);
    return isSigned() ? static_cast<int16_t>(word) : word;
}

void eMapTableAxis::setRawBin(int i, int32_t raw) const
{
    // Keeps the low 16 bits only, so 65536 would be stored as 0; writeBinValue and setBinValue
    // clamp beforehand.
    storeU16(header() + 2 + 2 * i, static_cast<uint16_t>(raw));
}

float eMapTableAxis::getBinValue(int i) const
{
    return static_cast<float>(axisChannelDef(channelId()).rawToValue(getRawBin(i)));
}

int32_t eMapTableAxis::valueToRaw(double value) const
{
    return axisChannelDef(channelId()).valueToRaw(value);
}

int32_t eMapTableAxis::writeBinValue(int i, double value) const
{
    const int32_t raw = rawBinRange(isSigned()).clamp(valueToRaw(value));
    setRawBin(i, raw);
    return raw;
}

// The rules are applied to raw values, since two different values can round to the same bin.
void eMapTableAxis::setBinValue(int i, double value) const
{
    const int last = bins() - 1;
    // The limits are what the channel allows, the stored range is what a word can hold. Only the
    // end bins are held to the limits.
    const eBinRange limits = rawBinLimits(channelId());
    const eBinRange stored = rawBinRange(isSigned());
    int32_t raw = stored.clamp(valueToRaw(value));

    if (last == 0)
        raw = limits.clamp(raw);
    else if (i == 0)
    {
        // A first bin that reaches the second goes one unit below it, or one raw step if a unit is
        // smaller than that. At 10 raw per unit and a second bin of 200 it becomes 190.
        if (raw >= getRawBin(1))
            raw = std::min(valueToRaw(getBinValue(1) - 1), getRawBin(1) - 1);
        raw = std::max(raw, limits.low);
    }
    else if (i == last)
    {
        if (raw <= getRawBin(i - 1))
            raw = std::max(valueToRaw(getBinValue(i - 1) + 1), getRawBin(i - 1) + 1);
        raw = std::min(raw, limits.high);
    }
    else if (raw <= getRawBin(i - 1) || raw >= getRawBin(i + 1))
        raw = scaleToRaw(getRawBin(i - 1) + getRawBin(i + 1), 1, 2);

    // A limit may have pushed the bin back onto its neighbour.
    if ((i == 0 || raw > getRawBin(i - 1)) && (i == last || raw < getRawBin(i + 1)))
        setRawBin(i, raw);
}

// The first bin gets the low end and the last the high end: 0 to 7000 over 8 bins gives steps of
// 1000. A single bin gets the low end, since the divisor is kept at 1 or more.
void eMapTableAxis::spreadBins() const
{
    const int count = bins();
    const eChannelDef& def = axisChannelDef(channelId());
    const eBinRange stored = rawBinRange(isSigned());
    // A 32-bit channel's scale is wider than a bin can hold.
    const double low =
        std::max<double>(def.fullScaleMin, std::min(def.rawToValue(stored.low), def.rawToValue(stored.high)));
    const double high =
        std::min<double>(def.fullScaleMax, std::max(def.rawToValue(stored.low), def.rawToValue(stored.high)));
    for (int i = 0; i < count; ++i)
        writeBinValue(i, low + (high - low) * i / std::max(count - 1, 1));
}

float eMapTableAxis::getBinFraction(int i) const
{
    const int32_t span = bins() > 1 ? getRawBin(bins() - 1) - getRawBin(0) : 0;
    // Measured in raw values: for bins 0, 50, 200 the middle one gives 0.25. Equal end bins give 0
    // instead of a division by zero.
    return span == 0 ? 0 : static_cast<float>(getRawBin(i) - getRawBin(0)) / static_cast<float>(span);
}

double eMapTableAxis::getLiveValue() const
{
    const uint32_t reference = channelId();
    if (reference == channelRef::none)
        return 0;
    const uint16_t id = channelRef::id(reference);
    const double value = theLogStore->getValueAtCursor(id).value_or(0);
    if (!channelRef::isBit(reference))
        return value;
    // A bit is taken from the raw value, so the logged value is converted back first: raw 6 with
    // bit index 1 gives 6 >> 1 & 1 = 1.
    return theLogMap->getChannelDef(id).valueToRaw(value) >> channelRef::bitIndex(reference) & 1;
}

float eMapTableAxis::getLivePosition() const
{
    std::vector<float> values;
    for (int i = 0; i < bins(); ++i)
        values.push_back(getBinValue(i));
    return positionAmongBins(values, getLiveValue());
}

wxString eMapTableAxis::getLabel() const
{
    // The description's label speaks of the description's channel, which the user may have replaced.
    const bool isX = m_axis == eAxis::x;
    const wxString& ownLabel = isX ? m_table->xBinsDesc : m_table->yBinsDesc;
    if (bins() == 0 || (!ownLabel.empty() && channelId() == (isX ? m_table->xAxisRef : m_table->yAxisRef).channelId))
        return ownLabel;

    // channel() is not null here, since an axis without bins has returned above.
    const wxString unitName = channel()->getUnitName();
    return channelRefToLabel(channelId()) + (unitName.empty() ? wxString{} : wxString::Format("[%s]", unitName));
}

bool eMapTableAxis::isScaled() const
{
    const eChannelDef* def = channel();
    // An element's channel has its decimal places in the multiplier.
    return def && (def->getDivider() != 1 || def->getMultiplier() < 1);
}

bool eMapTableAxis::parseBinsText(const wxString& text) const
{
    // The bins are overwritten even if the text is faulty: missing or unreadable numbers become 0
    // and surplus ones are dropped. The result only reports it.
    eNumberList list = parseNumberList(text);
    list.fitTo(bins());
    for (int i = 0; i < bins(); ++i)
        setRawBin(i, list.values[i]);
    return !list.faulty;
}
