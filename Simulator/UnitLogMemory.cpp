/*
 * Simulates the flash ring that holds a unit's own logs and serves it to the client. `addLog`
 * fills sectors and the directory; in receive mode the client reads the directory and asks for
 * blocks, which are compressed and queued for `takeBlockReplies`. Erasing advances when the client
 * polls its progress, not with time. Buffer reads and block requests fail outside receive mode.
 */
#include "Simulator/UnitLogMemory.h"

#include "Common/Lz.h"
#include "Protocol/LinkFrames.h"

using namespace internalLog;

void eUnitLogMemory::addLog(uint32_t startSector, eByteSpan packets, const std::tm& startTime, uint16_t lengthSeconds)
{
    uint32_t sector = startSector;
    for (size_t done = 0; done < packets.size(); done += sectorSize)
    {
        // Sectors wrap round the ring, and the unused tail of the last one stays erased.
        eBytes& bytes = m_sectors[sector++ % sectorCount] = eBytes(sectorSize, 0xFF);
        std::ranges::copy(packets.subspan(done, std::min(sectorSize, packets.size() - done)), bytes.begin());
    }

    // A month counts as 32 days, which keeps dates in order without a calendar. In hundredths of a
    // second, 31 December 23:59:59 gives 3,594,239,900, which still fits 32 bits.
    const uint32_t hours = ((startTime.tm_mon + 1) * 32 + startTime.tm_mday) * 24 + startTime.tm_hour;
    eBytes pair;
    for (eByteWriter out{pair}; pair.size() < 2 * entrySize;)
    {
        out.u32(sector - 1).u32(startSector).u32(((hours * 60 + startTime.tm_min) * 60 + startTime.tm_sec) * 100);
        out.u16(static_cast<uint16_t>(startTime.tm_year + 1900)).u16(lengthSeconds).u32(sector - 1);
    }
    // A full directory starts again at its beginning, over the oldest pair.
    std::ranges::copy(pair, directory.begin() + m_logCount++ * pair.size() % directory.size());
}

std::optional<bool> eUnitLogMemory::applyItem(eItem item, eByteReader& payload)
{
    switch (item)
    {
    case eItem::enterReceiveLog:
    case eItem::leaveReceiveLog: m_inReceiveMode = item == eItem::enterReceiveLog; return true;
    case eItem::eraseInternalLogs: m_eraseStep = 0; return true;
    case eItem::startLogBlocks:
    {
        // Read in a statement of its own, because C++ does not fix the order in which arguments
        // are evaluated.
        const uint32_t first = payload.u32();
        return queueBlocks(first, payload.u16());
    }
    case eItem::endLogBlocks: return true;
    default: return std::nullopt;
    }
}

bool eUnitLogMemory::readBuffer(uint8_t buffer, size_t offset, eMutableByteSpan bytes)
{
    if (!m_inReceiveMode)
        return false;

    eFrameBytes record{};
    switch (buffer)
    {
    case deviceBuffer::records:
        storeU32(record.data(), status);
        return offset == statusRecord && copyRange(record, 0, bytes);
    case deviceBuffer::eraseProgress:
        storeU16(record.data(), continueErasing());
        return copyRange(record, offset, bytes);
    case deviceBuffer::logDirectory: return copyRange(directory, offset, bytes);
    // Here the offset is a block number, not a byte position.
    case deviceBuffer::logBlocks: return copyRange(readBlock(static_cast<uint32_t>(offset)), 0, bytes);
    default: return false;
    }
}

eBytes eUnitLogMemory::readBlock(uint32_t block) const
{
    eBytes bytes(blockSize, 0xFF);
    if (const auto sector = m_sectors.find(block / blocksPerSector % sectorCount); sector != m_sectors.end())
        copyRange(sector->second, block % blocksPerSector * blockSize, bytes);
    return bytes;
}

bool eUnitLogMemory::queueBlocks(uint32_t first, uint16_t count)
{
    if (!m_inReceiveMode || count > blocksPerSector)
        return false;

    // One state serves the whole request and is passed on from block to block, so the order of the
    // blocks matters.
    eLzufState stream;
    for (uint32_t block = first; block != first + count; ++block)
    {
        eBytes data(maxCompressedBlockSize);
        data.resize(lzuf_compressChunk(readBlock(block), data, stream));
        const eReplyHeader header{static_cast<uint8_t>(block), eReplyStatus::Data, static_cast<uint16_t>(data.size())};
        eByteWriter{m_blockReplies.emplace_back()}.bytes(header.encode(data)).bytes(data);
    }
    return true;
}

uint16_t eUnitLogMemory::continueErasing()
{
    // The last step clears the sectors and the directory together. With 64 steps per request, the
    // polls before it report 64, 128 and so on; with no erase under way the answer is `eraseDone`.
    if (m_eraseStep && (*m_eraseStep += eraseStepsPerRequest) >= eraseSteps)
    {
        m_eraseStep.reset();
        m_sectors.clear();
        m_logCount = 0;
        std::ranges::fill(directory, 0xFF);
    }
    return m_eraseStep.value_or(eraseDone);
}
