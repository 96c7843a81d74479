#pragma once

#include "Common/Bytes.h"

// Reads the sectors of a device's internal log memory block by block. The caller holds the adapter lock from
// beginSector to endSector.
class eLogSectorReader
{
public:
    void setCompression(bool compressed) { m_compressionWanted = compressed; }

    // Begins the statistics anew.
    void start();

    bool beginSector(uint32_t sector);
    // The blocks of a sector are read in order. Their numbers count from the start of the memory.
    bool readBlock(eMutableByteSpan destination, uint32_t block);
    bool endSector();

    size_t bytesRead() const { return m_bytesRead; }
    double elapsedSeconds() const;
    wxString formatStats() const;

private:
    bool readCompressedBlock(eMutableByteSpan destination, uint32_t block);

    bool m_compressionWanted = true;
    bool m_sectorCompressed = false;
    eBytes m_history; // The end of what this sector has given so far.
    size_t m_bytesRead = 0;
    size_t m_bytesTransferred = 0;
    uint64_t m_startTime = 0;
};
