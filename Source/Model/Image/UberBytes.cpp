// The bytes of the uberBuffer: growing, shrinking and swapping inside a region, and the request items that make the
// device do the same.
#include "Model/Image/UberBytes.h"

#include "Common/Crc16.h"
#include "Common/Trace.h"
#include "Protocol/ItemCodes.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>
#include <cstring>

namespace
{
// What one item of the full upload carries.
constexpr size_t maxItemBytes = 5096;

namespace nameHeader
{
constexpr uint16_t signature = 0xE916;
constexpr uint32_t version = 0x03840387;

// Offsets from the start of the name group. The three record counts take two bytes each, at 10, 12
// and 14.
constexpr size_t groupSizeAt = 2;
constexpr size_t crcAt = 4;
constexpr size_t versionAt = 6;
constexpr size_t recordCountsAt = 10;
constexpr size_t enumerationsSizeAt = 20;
constexpr size_t namesSizeAt = 24;
}

// A null `from` asks for zeros, which is how space is inserted without content.
void copyOrZero(uint8_t* to, const uint8_t* from, size_t length)
{
    if (from)
        std::copy_n(from, length, to);
    else
        std::fill_n(to, length, 0);
}
}

eUberBytes::eUberBytes(eMutableByteSpan window, const eUberRegionTable& table) : m_window{window}, m_table{table}
{
    resetImage();
}

void eUberBytes::resetImage()
{
    // This also sets every region start to 0, so the distances added below become the starts
    // themselves. The names group begins right behind its header, the later groups at the next
    // aligned offset.
    std::ranges::fill(m_window, 0);
    m_window[0] = uber::magic;
    m_window[1] = m_table.regionCount();
    moveRegionStarts(N_UnifiedChannels8Bit, N_END1, uber::nameBufferHeaderSize);
    moveRegionStarts(L_START8, m_table.regionCount(), roundUp(uber::nameBufferHeaderSize, uber::groupAlignment));

    uint8_t* header = regionBytes(N_NameBufferHeader).data();
    storeU16(header, nameHeader::signature);
    storeU32(header + nameHeader::versionAt, nameHeader::version);
    // Comes last, because it computes sizes and a checksum over what was just written.
    updateNameBufferHeader();
}

size_t eUberBytes::getImageSize() const
{
    // The region table has one start more than there are regions, and that last one is the end of
    // the data.
    return std::min(uber::headerSize + regionStart(m_table.regionCount()), m_window.size());
}

eMutableByteSpan eUberBytes::regionBytes(uint8_t region) const
{
    const size_t size = regionSize(region);
    return m_window.subspan(std::min(uber::headerSize + regionStart(region), m_window.size()), size);
}

// Nothing is checked: the address must lie in an existing region. An edit can move the bytes, so
// resolve the address again after each one.
uint8_t* eUberBytes::resolveAddress(int32_t address) const
{
    const auto region = static_cast<uint8_t>(uberAddressRegion(address));
    return m_window.data() + uber::headerSize + regionStart(region) + uberAddressOffset(address);
}

bool eUberBytes::copyRegionFrom(eByteSpan image, uint8_t region, eMutableByteSpan buffer)
{
    // Cleared first, so a short region is followed by zeros, and one that does not fit leaves only
    // zeros.
    std::ranges::fill(buffer, 0);
    const eByteSpan bytes = uberRegionBytes(image, region);
    if (bytes.size() > buffer.size())
        return false;
    std::ranges::copy(bytes, buffer.begin());
    return true;
}

void eUberBytes::moveRegionStarts(uint8_t first, uint8_t last, ptrdiff_t distance)
{
    // `last` is included, and an empty range, with `first` above `last`, does nothing. A negative
    // distance works because the sum is cut to 16 bits.
    for (uint8_t region = first; region <= last; ++region)
        storeU16(&m_window[uber::regionTableOffset + 2 * region],
                 static_cast<uint16_t>(regionStart(region) + distance));
}

bool eUberBytes::canGrow(uint8_t region, ptrdiff_t growth) const
{
    if (!m_table.isEditable(region))
        return false;
    // The last region of a group is its padding, which can be used up before later groups have to
    // move. With 3 bytes of padding and 16 free bytes, a growth of 19 fits.
    const size_t padding = regionSize(m_table.nextGroupStart(region) - 1);
    return growth <= static_cast<ptrdiff_t>(padding + m_window.size() - getImageSize());
}

// Moves the bytes from `offset` of a region on by `distance`: those of its own group exactly, the later groups in steps
// of 8, and so most of the time not at all.
void eUberBytes::moveTail(uint8_t region, size_t offset, ptrdiff_t distance)
{
    uint8_t* data = m_window.data() + uber::headerSize;
    const uint8_t nextGroup = m_table.nextGroupStart(region);
    const size_t tail = regionStart(region) + offset;
    const size_t usedEnd = regionStart(nextGroup - 1);
    const size_t oldNext = regionStart(nextGroup);
    // If the group's data ends at 21 and the next group starts at 24, a growth of 2 ends at 23 and
    // moves no later group; a growth of 5 ends at 26 and moves them to 32.
    const size_t newNext = roundUp(usedEnd + distance, uber::groupAlignment);
    const size_t laterBytes = regionStart(m_table.regionCount()) - oldNext;

    // When growing, the later groups must make room first, or the tail would overwrite them. When
    // shrinking, they follow after the tail, whose old place they may cover.
    if (newNext > oldNext)
        std::memmove(data + newNext, data + oldNext, laterBytes);
    std::memmove(data + tail + distance, data + tail, usedEnd - tail);
    if (newNext < oldNext)
    {
        std::memmove(data + newNext, data + oldNext, laterBytes);
        // Clears what the later groups left behind, so that no old bytes remain past the end of
        // the image.
        std::fill_n(data + newNext + laterBytes, oldNext - newNext, 0);
    }
    // The new padding between the data and the next group is zeroed as well.
    std::fill(data + usedEnd + distance, data + newNext, 0);

    // The edited region keeps its own start. Those after it in the group shift by the exact
    // distance, later groups and the end mark by the aligned step.
    moveRegionStarts(region + 1, nextGroup - 1, distance);
    moveRegionStarts(nextGroup, m_table.regionCount(), static_cast<ptrdiff_t>(newNext - oldNext));
}

bool eUberBytes::uberInsert(uint8_t region, size_t offset, size_t length, const uint8_t* bytes)
{
    return uberSplice(region, offset, 0, length, bytes);
}

bool eUberBytes::uberDelete(uint8_t region, size_t offset, size_t length)
{
    return uberSplice(region, offset, length, 0);
}

bool eUberBytes::uberSplice(uint8_t region, size_t offset, size_t oldLength, size_t newLength, const uint8_t* bytes)
{
    // The unsigned difference wraps and the cast makes it negative again: 4 new bytes for 10 old
    // ones give -6.
    const auto growth = static_cast<ptrdiff_t>(newLength - oldLength);
    // Counted before the checks, so refused edits count as well; a replacement of equal length
    // counts as neither.
    m_inserts += growth > 0;
    m_deletes += growth < 0;
    if (!canGrow(region, growth) || offset + oldLength > regionSize(region))
        return false;

    // Everything behind the replaced bytes moves before the new ones are written. `bytes` must
    // therefore not point into the window, where its content could shift first.
    if (growth != 0)
        moveTail(region, offset + oldLength, growth);
    copyOrZero(regionBytes(region).data() + offset, bytes, newLength);
    // Regions below N_END1 are covered by the checksum in the name header, so it is renewed even
    // when no size changed.
    if (region < N_END1)
        updateNameBufferHeader();
    return true;
}

bool eUberBytes::uberSwap(uint8_t region, size_t offset, size_t lengthA, size_t lengthB)
{
    if (!m_table.isEditable(region) || offset + lengthA + lengthB > regionSize(region))
        return false;
    // The two runs lie side by side and trade places, so the total length and all region starts
    // stay as they are.
    swapAdjacentRuns(regionBytes(region).data() + offset, lengthA, lengthB);
    if (region < N_END1)
        updateNameBufferHeader();
    return true;
}

void eUberBytes::updateNameBufferHeader()
{
    // Ends where the padding begins, so neither the stored size nor the checksum includes it.
    const eMutableByteSpan group = m_window.subspan(uber::headerSize, regionStart(N_END1));
    const auto store = [&](size_t offset, size_t value) { storeU16(&group[offset], static_cast<uint16_t>(value)); };
    store(nameHeader::groupSizeAt, group.size());
    for (uint8_t unifiedClass = nameKind::x8; unifiedClass <= nameKind::x32; ++unifiedClass)
        store(nameHeader::recordCountsAt + 2 * (unifiedClass - 1),
              regionSize(unifiedRegion(unifiedClass)) / eUnifiedChannel::encodedSize);
    store(nameHeader::enumerationsSizeAt, regionSize(N_Enumerations));
    store(nameHeader::namesSizeAt, regionSize(N_TypesNames));
    // The checksum covers its own field as zero. Clear it first, and store it only after all other
    // fields are final.
    store(nameHeader::crcAt, 0);
    store(nameHeader::crcAt, crc16Modbus(group));
}

std::optional<size_t> eUberBytes::appendRegionSpace(uint8_t region, size_t length)
{
    // Taken before the insert: the old size is where the new space begins.
    const size_t offset = regionSize(region);
    // An array without run-time state has N_ZERO for its region, and appends nothing to it.
    if (length > 0 && (region == N_ZERO || !uberInsert(region, offset, length)))
        return std::nullopt;
    return offset;
}

bool eUberBytes::spliceAndQueue(uint8_t region, size_t offset, size_t oldLength, eByteSpan bytes,
                                ePacketBuilder& builder)
{
    // The window is edited first, and a refusal queues nothing, so the device is not told of a
    // change that did not happen here. Empty `bytes` make this a deletion.
    if (!uberSplice(region, offset, oldLength, bytes.size(), bytes.data()))
        return false;
    // Only ever set here, never cleared, so one edit of the names is remembered through later
    // edits elsewhere.
    m_namesChanged |= region < N_END1;
    builder.beginItem(eItem::uberSplice);
    builder.appendU8(region);
    builder.appendU16(static_cast<uint16_t>(offset));
    // Only the old length is sent as a number; the new one follows from the bytes in the item.
    builder.appendU16(static_cast<uint16_t>(oldLength));
    builder.appendBytes(bytes);
    builder.endItem();
    return true;
}

void eUberBytes::swapAndQueue(uint8_t region, size_t offset, size_t lengthA, size_t lengthB, ePacketBuilder& builder)
{
    // A refused swap ends silently, with nothing queued and no result for the caller.
    if (!uberSwap(region, offset, lengthA, lengthB))
        return;
    m_namesChanged |= region < N_END1;
    builder.beginItem(eItem::uberSwap);
    builder.appendU8(region);
    for (const size_t number : {offset, lengthA, lengthB})
        builder.appendU16(static_cast<uint16_t>(number));
    builder.endItem();
}

bool eUberBytes::replaceRegion(uint8_t region, eByteSpan bytes, ePacketBuilder& builder)
{
    return spliceAndQueue(region, 0, regionSize(region), bytes, builder);
}

// Only queues the write. The window stays as it is, so the caller must see to it that both hold
// the same bytes.
void eUberBytes::queueItemWrite(ePacketBuilder& builder, uint8_t region, size_t offset, eByteSpan bytes)
{
    builder.beginItem(eItem::uberOverwrite);
    builder.appendU8(region);
    builder.appendU16(static_cast<uint16_t>(offset));
    builder.appendBytes(bytes);
    builder.endItem();
}

bool eUberBytes::sendImage(const std::function<bool(ePacketBuilder&)>& send) const
{
    const eByteSpan bytes = image();
    // An image of 12000 bytes goes out as 5096, 5096 and 1808 bytes, at offsets 0, 5096 and 10192.
    for (size_t offset = 0; offset < bytes.size(); offset += maxItemBytes)
    {
        ePacketBuilder builder;
        builder.beginItem(eItem::uberWriteRaw);
        builder.appendU16(static_cast<uint16_t>(offset));
        builder.appendBytes(bytes.subspan(offset, std::min(maxItemBytes, bytes.size() - offset)));
        builder.endItem();
        // Stops at the first failure; the pieces before it have already been handed to `send`.
        if (!send(builder))
            return false;
    }
    return true;
}

void eUberBytes::restoreImage(eByteSpan earlier)
{
    // `earlier` must not be longer than the window. The region starts are part of the image and
    // come back with it; the rest of the window is zeroed.
    std::fill(std::ranges::copy(earlier, m_window.begin()).out, m_window.end(), 0);
}

void eUberBytes::printEditCounters()
{
    debugTrace("xxxxxxxxxxxxxxxxxxxxxxxxxxx: %i inserts, %i deletes\n", m_inserts, m_deletes);
    // Each printout thus covers only the edits since the one before.
    m_inserts = 0;
    m_deletes = 0;
}
