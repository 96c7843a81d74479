/*
 * Converts between the big-endian bytes of an image and the numbers, texts and flags the program
 * works with. Each conversion switches on the item's storage, which parseStorageType() derives
 * from a type name. Functions with a base pointer add the item's offset themselves; those with an
 * address first resolve it through getValuePointer(), and setRawValueAt() also queues the change
 * for the device. Structures have no raw value of their own: size, defaults and comparison come
 * from their definition in theMemoryMap.
 */
#include "Model/Image/MapItem.h"

#include "Common/Bytes.h"
#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Common/TextMove.h"
#include "Common/Trace.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/Upload.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int percent7Full = 127;
constexpr uint32_t opaqueAlpha = 0xFF;

// Rounded up, so that reading, which truncates, gives the same percentage back.
uint8_t toPercent7(int32_t percent)
{
    // 25500 / 127 gives 200, the highest percentage whose code still fits a byte: 200 is stored as
    // 254. For the rounding, 50 becomes (6350 + 99) / 100 = 64, which reads back as 50; truncating
    // would store 63 and read 49.
    constexpr int largest = UINT8_MAX * 100 / percent7Full;
    return static_cast<uint8_t>((std::clamp(percent, 0, largest) * percent7Full + 99) / 100);
}
// Holds each wxString member of eMapItem. The move assignment works from this list, so a new text
// member belongs here too, with the array's count raised.
constexpr std::array<wxString eMapItem::*, 14> itemTexts{
    &eMapItem::id,
    &eMapItem::fullId,
    &eMapItem::name,
    &eMapItem::unit,
    &eMapItem::displayName,
    &eMapItem::typeName,
    &eMapItem::paramListName,
    &eMapItem::defaultText,
    &eMapItem::countLimitId,
    &eMapItem::decimalPlacesVariableName,
    &eMapItem::maxdpChannelFieldName,
    &eMapItem::minVariableName,
    &eMapItem::maxVariableName,
    &eMapItem::domainVariableName,
};
} // namespace

eMapItem& eMapItem::operator=(eMapItem&& other) noexcept
{
    moveTaking(*this, other, itemTexts, &eMapItem::overrides);
    return *this;
}

int32_t scaleToRaw(double value, double divider, double multiplier)
{
    // With divider 10 and multiplier 5, the value 12.5 becomes raw 25, and getScaledValue() turns
    // 25 back into 12.5.
    return roundTo<int32_t>(divider * value / multiplier);
}

void eMapItem::parseStorageType(const wxString& text)
{
    typeName = text;
    // The former type is forgotten first, so that an item parsed a second time keeps no paramlist
    // or structure index. Where names coincide, a basic type wins over a structure, and a
    // structure over a paramlist. Structures and paramlists must be in the memory map before the
    // items that use them are parsed.
    isEnumeration = false;
    setParamList(-1, {});
    structIndex = -1;

    if (const std::optional<eStorageType> basic = findStorageType(text))
        storage = *basic;
    else if (structIndex = theMemoryMap->findStructIndex(text); structIndex >= 0)
        storage = eStorageType::structure;
    else if (const int list = theMemoryMap->findParamListIndex(text); list >= 0)
    {
        setParamList(list, text);
        storage = theMemoryMap->paramLists[list].storage;
        isEnumeration = true;
    }
    else
        debugWarning("Storage '%s' not found.\n", text);
}

void eMapItem::setParamList(int index, const wxString& listName)
{
    paramListIndex = index;
    paramListName = listName;
}

uint8_t eMapItem::getStorageCode() const
{
    return static_cast<uint8_t>(storage) | (isEnumeration ? enumerationFlag : 0);
}

int eMapItem::getStorageSize() const
{
    const eStructDef* structure = getStruct();
    return structure ? structure->size : storageTypeInfo(storage).size;
}

int eMapItem::getLayoutGroup() const
{
    const eStructDef* structure = getStruct();
    return structure && structure->align4 ? layoutGroup::words : storageTypeInfo(storage).layoutGroup;
}

bool eMapItem::isStringType() const
{
    using enum eStorageType;
    return storage == string8 || storage == string16 || storage == string32 || storage == eStorageType::name;
}

const eStructDef* eMapItem::getStruct() const
{
    // Null for a structure item without an index as well; size and layout group then come from the
    // storage type's own entry.
    return isStruct() && structIndex >= 0 ? theMemoryMap->structures[structIndex].get() : nullptr;
}

const eParamList* eMapItem::getParamList() const
{
    return isEnumeration ? &theMemoryMap->paramLists[paramListIndex] : nullptr;
}

eInstance eMapItem::instanceIn(const eInstance& parent) const
{
    // Adds the item's place in its holder to the place of the holder: offset 8 and tableBase 2,
    // inside an instance at address 100 with tableIndex 5, give address 108 and table 7. Channel
    // ids are added class by class.
    return {parent.address + offset, parent.tableIndex + tableBase,
            eChannelSpace::sum(parent.channelIds, channelOffsets)};
}

int32_t eMapItem::getRawValue(const uint8_t* base) const
{
    const uint8_t* bytes = base + offset;
    switch (storage)
    {
    case eStorageType::u8:
    case eStorageType::texture: return bytes[0];
    case eStorageType::s8: return static_cast<int8_t>(bytes[0]);
    case eStorageType::u12:
    case eStorageType::u16: return loadU16(bytes);
    case eStorageType::s12:
    case eStorageType::s16: return static_cast<int16_t>(loadU16(bytes));
    case eStorageType::u32:
    case eStorageType::s32:
    case eStorageType::u32a2:
    case eStorageType::s32a2:
    // Unsigned values share the signed result: 0xFFFFFFFF reads as -1, and writing -1 stores the
    // same four bytes again.
    case eStorageType::color4: return static_cast<int32_t>(loadU32(bytes));
    // The low byte is forced on reading and on writing, so colours that differ only there compare
    // as equal.
    case eStorageType::color3: return static_cast<int32_t>(loadU32(bytes) | opaqueAlpha);
    case eStorageType::percent7: return bytes[0] * 100 / percent7Full;
    case eStorageType::channel: return static_cast<int32_t>(decodeChannelRef(loadU16(bytes)));
    // Takes no bytes, so nothing is read from the image; setRawValue() has no case for it and
    // drops the write.
    case eStorageType::placeholder: return defaultRaw;
    case eStorageType::boolean: return bytes[0] != 0;
    default: return 0;
    }
}

void eMapItem::setRawValue(uint8_t* base, int32_t raw) const
{
    uint8_t* bytes = base + offset;
    switch (storage)
    {
    case eStorageType::u8:
    case eStorageType::s8:
    case eStorageType::texture:
        // The byte types are clamped to their range. The 16-bit types below keep the low 16 bits
        // instead, so the caller must hold raw in range: 70000 would be stored as 4464.
        bytes[0] = static_cast<uint8_t>(std::clamp(raw, storageTypeInfo(storage).min, storageTypeInfo(storage).max));
        break;
    case eStorageType::u12:
    case eStorageType::s12:
    case eStorageType::u16:
    case eStorageType::s16: storeU16(bytes, static_cast<uint16_t>(raw)); break;
    case eStorageType::u32:
    case eStorageType::s32:
    case eStorageType::u32a2:
    case eStorageType::s32a2:
    case eStorageType::color4: storeU32(bytes, static_cast<uint32_t>(raw)); break;
    case eStorageType::color3: storeU32(bytes, static_cast<uint32_t>(raw) | opaqueAlpha); break;
    case eStorageType::percent7: bytes[0] = toPercent7(raw); break;
    case eStorageType::channel: storeU16(bytes, encodeChannelRef(static_cast<uint32_t>(raw))); break;
    case eStorageType::boolean: bytes[0] = raw != 0; break;
    default: break;
    }
}

double eMapItem::getScaledValue(const uint8_t* base) const
{
    return static_cast<double>(getRawValue(base)) * multiplier / divider;
}

void eMapItem::setScaledValue(uint8_t* base, double value) const
{
    setRawValue(base, scaleToRaw(value, divider, multiplier));
}

wxString eMapItem::getStringValue(const uint8_t* base) const
{
    // A name is not stored at `base`: the variable is found by its offset, and its link leads to
    // the text.
    if (storage == eStorageType::name)
        return theMemoryMap->getNameText(theMemoryMap->findVariableLink(offset));
    return stringFromFixedUtf8({base + offset, static_cast<size_t>(getStorageSize())});
}

void eMapItem::setStringValue(uint8_t* base, const wxString& text) const
{
    const int size = getStorageSize();
    const std::string bytes = truncateToUtf8Length(text, size).utf8_string();
    // The rest of the field is zeroed, so nothing of a longer former text stays behind: 3 bytes in
    // a field of 8 are followed by five zeros. A text that fills the field has no terminator.
    std::fill(std::ranges::copy(bytes, base + offset).out, base + offset + size, 0);
}

bool eMapItem::getBool(const uint8_t* base) const
{
    // Any other storage reads as false, and setBool() leaves its bytes alone.
    return storage == eStorageType::boolean && base[offset] != 0;
}

void eMapItem::setBool(uint8_t* base, bool value) const
{
    if (storage == eStorageType::boolean)
        base[offset] = value;
}

int32_t eMapItem::getRawValueAt(eItemAddress address) const
{
    return getRawValue(getValuePointer(address));
}

wxString eMapItem::getStringValueAt(eItemAddress address) const
{
    return getStringValue(getValuePointer(address));
}

void eMapItem::setRawValueAt(int32_t raw, eItemAddress address, ePacketBuilder& builder) const
{
    uint8_t* base = getValuePointer(address);
    // Stored before anything is queued, because the uberBuffer write below takes its bytes from
    // the image: they carry the clamped and encoded value, not `raw`. For region 3, holder offset
    // 16 and item offset 4, it names region 3, offset 20.
    setRawValue(base, raw);
    if (isUberAddress(address))
        eUberBuffer::queueItemWrite(builder, uberAddressRegion(address), uberAddressOffset(address) + offset,
                                    {base + offset, static_cast<size_t>(getStorageSize())});
    else if (!isScratchAddress(address))
        prepareSingleField(builder, *this, address);
}

bool eMapItem::isDefaultAt(eItemAddress address) const
{
    // Empty is the default of a text, matching what resetToDefault() stores; defaultText is not
    // consulted.
    if (isStringType())
        return getStringValueAt(address).empty();
    if (!isStruct())
        return getRawValueAt(address) == defaultRaw;

    // Climbs from the structure through its bases, testing the fields of each level against the
    // same start address. Tables or channels at any level make the answer false without a look at
    // their contents.
    for (const eStructDef* level = getStruct(); level; level = level->getBase())
    {
        const auto isDefault = [&](const eMapItem& field) { return field.isDefaultAt(address + offset); };
        if (!level->tables.empty() || !level->channels.empty() || !std::ranges::all_of(level->fields, isDefault))
            return false;
    }
    return true;
}

void eMapItem::resetToDefault(const eInstance& holder) const
{
    if (const eStructDef* structure = getStruct())
        structure->initInstance(instanceIn(holder));
    else if (isStringType())
        setStringValue(getValuePointer(holder.address), {});
    else
        setRawValue(getValuePointer(holder.address), defaultRaw);
}

void eMapItem::resolveChannelDefault()
{
    // Must run before resetToDefault() and isDefaultAt() use the item, as both rely on defaultRaw.
    // An empty text means undefined, a leading digit makes it a number, and the rest is looked up
    // as a channel name. A name that is not found becomes deleted, with a warning. defaultText
    // stays, so this can run again after the channels change.
    if (storage != eStorageType::channel)
        return;

    if (defaultText.empty())
        defaultRaw = channelRef::undefined;
    else if (wxIsdigit(defaultText[0]))
        defaultRaw = parseInt(defaultText, 0);
    else if (defaultRaw = theLogMap->findChannel(defaultText); defaultRaw == channelRef::none)
    {
        debugWarning("%s: Channel not found '%s'.", id, defaultText);
        defaultRaw = channelRef::deleted;
    }
}

wxString eMapItem::getCTypeName() const
{
    if (const eStructDef* structure = getStruct())
        return structure->id;
    const eParamList* list = getParamList();
    // An enumeration uses its paramlist's name only if the list has no resource type; otherwise it
    // gets the C type of its storage.
    return list && list->resourceType == eResourceType::none ? list->name : getStorageCTypeName(storage);
}

wxString eMapItem::getCMemberName() const
{
    // Only the first element of an array has a count. Its closing 0 is cut, so "rate0" with count
    // 4 becomes "rate", while a single item "rate0" keeps its digit.
    const bool namesArray = count != 0 && id.EndsWith("0");
    return id.Left(id.length() - (namesArray ? 1 : 0)) + getScaleSuffix();
}

wxString eMapItem::getScaleSuffix() const
{
    if (isStruct() || isEnumeration)
        return {};

    // A divider of 10 gives "_x10", and with multiplier 5 "_x10d5". A fractional divider moves to
    // the other side: 0.5 with multiplier 1 gives 1 / 0.5, so "_d2". When both are 1, there is no
    // suffix.
    const bool isWhole = divider == std::trunc(divider);
    const int times = isWhole ? saturate<int>(divider) : 1;
    const int per = isWhole ? multiplier : saturate<int>(multiplier / divider);
    wxString suffix;
    if (times != 1)
        suffix += wxString::Format("x%i", times);
    if (per != 1)
        suffix += wxString::Format("d%i", per);
    return suffix.empty() ? suffix : "_" + suffix;
}
