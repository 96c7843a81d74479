#include "Core/InternalLogs/LogSectorReader.h"

#include "Common/Lz.h"
#include "Core/Transport.h"
#include "Platform/Clock.h"
#include "Protocol/InternalLogLayout.h"
#include "Protocol/PacketBuilder.h"

void eLogSectorReader::start()
{
    m_bytesRead = m_bytesTransferred = 0;
    m_startTime = getPerfCounter();
}

bool eLogSectorReader::beginSector(uint32_t sector)
{
    // A buffer request has 16 bits for the block's number. Only the compressed transfer reaches the blocks above that.
    const uint32_t firstBlock = sector * internalLog::blocksPerSector;
    m_sectorCompressed = m_compressionWanted || firstBlock > UINT16_MAX;
    if (!m_sectorCompressed)
        return true;

    m_history.clear();
    eBytes payload;
    eByteWriter{payload}.u32(firstBlock).u16(internalLog::blocksPerSector);
    ePacketBuilder packet;
    packet.addItem(eItem::startLogBlocks, payload);
    return theTransport->sendPacketNoLock(packet);
}

bool eLogSectorReader::readBlock(eMutableByteSpan destination, uint32_t block)
{
    m_bytesRead += destination.size();
    if (m_sectorCompressed)
        return readCompressedBlock(destination, block);
    m_bytesTransferred += destination.size();
    return theTransport->requestBuffer(deviceBuffer::logBlocks, destination, static_cast<uint16_t>(block));
}

bool eLogSectorReader::readCompressedBlock(eMutableByteSpan destination, uint32_t block)
{
    const auto compressed =
        theTransport->receiveBuffer(static_cast<uint8_t>(block), internalLog::maxCompressedBlockSize);
    if (!compressed)
        return false;
    m_bytesTransferred += compressed->size();

    const size_t historySize = m_history.size();
    m_history.resize(historySize + destination.size());
    if (lzfDecompress(*compressed, m_history, historySize) != destination.size())
        return false;
    std::ranges::copy(eByteSpan{m_history}.subspan(historySize), destination.begin());
    m_history.erase(m_history.begin(), m_history.end() - std::min(m_history.size(), lzWindowSize));
    return true;
}

bool eLogSectorReader::endSector()
{
    return !m_sectorCompressed || theTransport->sendCommandPacket(eItem::endLogBlocks);
}

double eLogSectorReader::elapsedSeconds() const
{
    return getElapsedSeconds(m_startTime);
}

wxString eLogSectorReader::formatStats() const
{
    return wxString::Format("compression: %6.1f%%, compressed transfter: %6.2f KB/s",
                            100.0 * m_bytesTransferred / std::max<size_t>(m_bytesRead, 1),
                            m_bytesTransferred / 1024.0 / elapsedSeconds());
}
