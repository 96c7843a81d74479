// The internal log memory of a device: a ring of sectors, and a directory of the logs in it. Docs/link.md describes
// the exchange.
#pragma once

#include <cstddef>
#include <cstdint>

namespace internalLog
{
constexpr size_t blockSize = 512;
constexpr uint16_t blocksPerSector = 256;
constexpr size_t sectorSize = blockSize * blocksPerSector;
constexpr uint32_t sectorCount = 2048;
constexpr size_t maxCompressedBlockSize = 1024;

// Entries 2k and 2k + 1 are two copies of the record of one log.
constexpr size_t entrySize = 20;
constexpr size_t entryCount = 256;

constexpr uint16_t statusRecord = 0;
constexpr uint32_t statusReady = 1;

constexpr uint16_t eraseSteps = 512;
constexpr uint16_t eraseDone = 0xFFFF;

constexpr uint32_t erasedWord = 0xFFFFFFFF;
}
