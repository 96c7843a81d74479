#pragma once

#include "Protocol/InternalLogLayout.h"
#include "Simulator/UnitFeature.h"

#include <ctime>
#include <map>

// The flash in which a unit keeps logs of its own, and the receive-log mode in which the client reads it.
class eUnitLogMemory : public eUnitFeature
{
public:
    std::optional<bool> applyItem(eItem item, eByteReader& payload) override;
    bool readBuffer(uint8_t buffer, size_t offset, eMutableByteSpan bytes) override;
    void boot() override { m_inReceiveMode = false; }

    // The buffer replies that follow the acknowledgement of the last packet.
    std::vector<eBytes> takeBlockReplies() { return std::exchange(m_blockReplies, {}); }

    // Stores a log from that sector on, and its record in the next pair of the directory.
    void addLog(uint32_t startSector, eByteSpan packets, const std::tm& startTime, uint16_t lengthSeconds);

    bool isInReceiveMode() const { return m_inReceiveMode; }

    eBytes directory = eBytes(internalLog::entryCount * internalLog::entrySize, 0xFF);
    uint32_t status = internalLog::statusReady; // What it reports in receive-log mode.
    uint16_t eraseStepsPerRequest = 64;

private:
    eBytes readBlock(uint32_t block) const;
    bool queueBlocks(uint32_t first, uint16_t count);
    uint16_t continueErasing();

    std::map<uint32_t, eBytes> m_sectors; // By their place in the ring; an erased one is absent.
    std::vector<eBytes> m_blockReplies;
    size_t m_logCount = 0;
    std::optional<uint16_t> m_eraseStep;
    bool m_inReceiveMode = false;
};
