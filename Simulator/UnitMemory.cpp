/*
 * Keeps a unit's variables and its uberBuffer, and applies the client's edits to them. Variables
 * are changed in place, whereas an edit of a region goes through `editRegion`, which copies the
 * regions out, changes one, and rebuilds the offsets and the padding. A refused region edit leaves
 * the buffer as it was. Tables have no index, so they are found by walking their blocks from the
 * first.
 */
#include "Simulator/UnitMemory.h"

#include "Common/Crc16.h"
#include "Model/Image/UberRegions.h"
#include "Simulator/UnitTable.h"

namespace
{
constexpr uint16_t noTableToResize = 1023;
constexpr size_t imageHeaderSize = 4;

bool overwrite(eMutableByteSpan memory, size_t offset, eByteSpan bytes)
{
    if (offset + bytes.size() > memory.size())
        return false;
    std::ranges::copy(bytes, memory.begin() + offset);
    return true;
}

// The new bytes may be longer or shorter than the old, so what follows moves: 6 bytes in place of
// 4 shift the rest by 2.
bool splice(eBytes& memory, size_t offset, size_t oldLength, eByteSpan bytes)
{
    if (offset + oldLength > memory.size())
        return false;
    const auto at = memory.erase(memory.begin() + offset, memory.begin() + offset + oldLength);
    memory.insert(at, bytes.begin(), bytes.end());
    return true;
}

bool swapRuns(eMutableByteSpan memory, size_t offset, size_t lengthA, size_t lengthB)
{
    if (offset + lengthA + lengthB > memory.size())
        return false;
    // The runs are adjacent, so a rotation swaps them even when their lengths differ. Offset 4
    // with lengths 2 and 3 puts bytes 6 to 8 first, and bytes 4 and 5 after them.
    std::ranges::rotate(memory.subspan(offset, lengthA + lengthB), memory.begin() + offset + lengthA);
    return true;
}

// The payload is an offset and two lengths.
bool swapRuns(eMutableByteSpan memory, eByteReader& payload)
{
    // The braces fix the order of the three reads; as function arguments they could happen in any
    // order.
    const uint16_t fields[] = {payload.u16(), payload.u16(), payload.u16()};
    return swapRuns(memory, fields[0], fields[1], fields[2]);
}

// The name buffer's header gives the sizes of its parts, and a CRC over the whole group.
void describeNameBuffer(std::vector<eBytes>& regions)
{
    constexpr size_t groupSizeField = 2, crcField = 4, recordCountFields = 10, enumerationsField = 20, namesField = 24;
    constexpr size_t recordSize = 12;
    eBytes& header = regions[N_NameBufferHeader];
    header.resize(uber::nameBufferHeaderSize);
    // Channel regions are described by their number of records: 36 bytes make 3. The two fields
    // after them are sizes in bytes.
    for (size_t i = 0; i <= N_UnifiedChannels32Bit - N_UnifiedChannels8Bit; ++i)
        storeU16(&header[recordCountFields + 2 * i], regions[N_UnifiedChannels8Bit + i].size() / recordSize);
    storeU16(&header[enumerationsField], regions[N_Enumerations].size());
    storeU16(&header[namesField], regions[N_TypesNames].size());

    const auto group = std::span{regions}.first(N_END1);
    size_t size = 0;
    for (const eBytes& region : group)
        size += region.size();
    storeU16(&header[groupSizeField], size);
    // The header is itself part of the group, so its other fields are filled in before the
    // checksum is taken, and the checksum's own field counts as zero.
    storeU16(&header[crcField], 0);
    eCrc16 crc;
    for (const eBytes& region : group)
        crc.update(region);
    storeU16(&header[crcField], crc.value());
}
}

eUnitMemory::eUnitMemory(const eUnitDescription& description)
    : variables{description.defaultVariables}, uberBuffer{description.defaultUberBuffer}, m_description{&description}
{
}

std::optional<bool> eUnitMemory::applyItem(eItem item, eByteReader& payload)
{
    switch (item)
    {
    case eItem::writeImage: return writeImage(payload);
    case eItem::swapImageRuns: return swapRuns(variables, payload);
    case eItem::writeTables: return writeTables(payload);
    case eItem::swapTables: return swapTables(payload);
    case eItem::uberWriteRaw:
    {
        const size_t offset = payload.u16();
        return overwrite(uberBuffer, offset, payload.rest());
    }
    case eItem::uberSplice:
        return editRegion(payload.u8(), [&](eBytes& region) {
            const size_t offset = payload.u16();
            const size_t oldLength = payload.u16();
            return splice(region, offset, oldLength, payload.rest());
        });
    case eItem::uberSwap: return editRegion(payload.u8(), [&](eBytes& region) { return swapRuns(region, payload); });
    case eItem::uberOverwrite:
        return editRegion(payload.u8(), [&](eBytes& region) {
            const size_t offset = payload.u16();
            return overwrite(region, offset, payload.rest());
        });
    default: return std::nullopt;
    }
}

bool eUnitMemory::writeImage(eByteReader& payload)
{
    // The payload is a run of pieces, each an offset, a length and its bytes. They are written as
    // they are read, so the pieces before a refused one stay.
    while (!payload.atEnd())
    {
        const size_t offset = payload.u16();
        if (!overwrite(variables, offset, payload.bytes(payload.u16())))
            return false;
    }
    return true;
}

bool eUnitMemory::writeTables(eByteReader& payload)
{
    const uint16_t table = payload.u16();
    const size_t offset = payload.u16();
    const eByteSpan bytes = payload.rest();
    // No table changes size here: the offset is a byte position in the table region.
    if (table == noTableToResize)
        return editRegion(T_TableBuffer, [&](eBytes& region) { return overwrite(region, offset, bytes); });

    const size_t oldLength = tableBlock(table).size();
    // The table is replaced whole. The client's offset has to agree with our own walk, and the new
    // block has to describe exactly the bytes sent, or the tables after it could no longer be
    // found.
    return oldLength != 0 && tableOffset(table) == offset && eUnitTable{bytes}.blockSize() == bytes.size() &&
           editRegion(T_TableBuffer, [&](eBytes& region) { return splice(region, offset, oldLength, bytes); });
}

bool eUnitMemory::swapTables(eByteReader& payload)
{
    const size_t first = payload.u16();
    const size_t middle = first + payload.u16();
    const auto a = tableOffset(first);
    const auto b = tableOffset(middle);
    const auto end = tableOffset(middle + payload.u16());
    // The walk to the end passes the other two offsets, so if the end is found they are too. First
    // 2 with counts 1 and 3 swaps table 2 with tables 3 to 5.
    return end && editRegion(T_TableBuffer, [&](eBytes& region) { return swapRuns(region, *a, *b - *a, *end - *b); });
}

// Takes the buffer apart, edits one region, and lays all of them out anew.
bool eUnitMemory::editRegion(uint8_t index, const std::function<bool(eBytes&)>& edit)
{
    if (index >= m_description->regionCount || isEndRegion(index) || !hasSoundRegions())
        return false;
    std::vector<eBytes> regions;
    for (uint8_t i = 0; i < m_description->regionCount; ++i)
        regions.emplace_back(region(i).begin(), region(i).end());
    if (!edit(regions[index]))
        return false;
    // The header of the name group repeats the sizes of its regions, so it is renewed before the
    // layout.
    if (index < N_END1)
        describeNameBuffer(regions);

    eBytes rebuilt(uberBuffer.begin(), uberBuffer.begin() + uber::headerSize);
    // One step more than there are regions, because the table also stores where the last one ends.
    // Each offset is stored before the bytes are added, so an end region starts at the unpadded
    // end of its group and spans the padding.
    for (size_t i = 0; i <= regions.size(); ++i)
    {
        storeU16(&rebuilt[uber::regionTableOffset + 2 * i], rebuilt.size() - uber::headerSize);
        if (isEndRegion(i))
            eByteWriter{rebuilt}.padTo(uber::groupAlignment);
        else if (i < regions.size())
            eByteWriter{rebuilt}.bytes(regions[i]);
    }
    // The unit's buffer is untouched up to here, so an edit that makes it too large is dropped
    // whole.
    if (rebuilt.size() > uber::totalSize)
        return false;
    rebuilt.resize(uber::totalSize);
    uberBuffer = std::move(rebuilt);
    return true;
}

bool eUnitMemory::isEndRegion(size_t index) const
{
    return index == N_END1 || index == L_END1 || index == T_END1 || index + 1 == m_description->firstRuntimeRegion ||
           index + 1 == m_description->regionCount;
}

size_t eUnitMemory::regionStart(size_t index) const
{
    return uber::headerSize + loadU16(&uberBuffer[uber::regionTableOffset + 2 * index]);
}

bool eUnitMemory::hasSoundRegions() const
{
    // Equal offsets are fine: that region is empty. `region` relies on this order when it cuts out
    // its span.
    for (size_t i = 0; i < m_description->regionCount; ++i)
        if (regionStart(i) > regionStart(i + 1))
            return false;
    return uberBuffer[0] == uber::magic && uberBuffer[1] == m_description->regionCount &&
           regionStart(m_description->regionCount) <= uberBuffer.size();
}

bool eUnitMemory::isSound() const
{
    return std::equal(variables.begin(), variables.begin() + imageHeaderSize,
                      m_description->defaultVariables.begin()) &&
           hasSoundRegions();
}

eByteSpan eUnitMemory::region(uint8_t index) const
{
    if (index >= m_description->regionCount || !hasSoundRegions())
        return {};
    return eByteSpan{uberBuffer}.first(regionStart(index + 1)).subspan(regionStart(index));
}

eByteSpan eUnitMemory::usedUberBuffer() const
{
    // The region table is not checked here, hence the limit: a damaged offset must not reach past
    // the buffer.
    return eByteSpan{uberBuffer}.first(std::min(regionStart(m_description->regionCount), uberBuffer.size()));
}

std::optional<size_t> eUnitMemory::tableOffset(size_t index) const
{
    const eByteSpan tables = region(T_TableBuffer);
    size_t offset = 0;
    for (size_t i = 0; i < index; ++i)
    {
        // Each block tells its own size: blocks of 20 and 36 bytes put table 2 at offset 56. A
        // size of 0 means that the walk can't go on.
        const size_t size = eUnitTable{tables.subspan(offset)}.blockSize();
        if (size == 0)
            return std::nullopt;
        offset += size;
    }
    return offset;
}

eByteSpan eUnitMemory::tableBlock(size_t index) const
{
    const auto offset = tableOffset(index);
    const eByteSpan rest = offset ? region(T_TableBuffer).subspan(*offset) : eByteSpan{};
    return rest.first(eUnitTable{rest}.blockSize());
}

eMutableByteSpan eUnitMemory::variable(const std::string& name)
{
    const auto found = m_description->variables.find(name);
    if (found == m_description->variables.end())
        return {};
    return eMutableByteSpan{variables}.subspan(found->second.offset, found->second.size);
}

eByteSpan eUnitMemory::variable(const std::string& name) const
{
    return const_cast<eUnitMemory*>(this)->variable(name);
}

eByteSpan eUnitMemory::password() const
{
    const eByteSpan text = variable("ecu/passwordStr");
    const bool enabled = eByteReader{variable("ecu/passwordEnabled")}.u8() != 0;
    // A field that starts with 0 counts as no password even when it is enabled. Otherwise the
    // whole field is returned, not just the text up to its terminator.
    return enabled && !text.empty() && text[0] != 0 ? text : eByteSpan{};
}
