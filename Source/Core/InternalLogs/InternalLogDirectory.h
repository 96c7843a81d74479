// The list of the logs in a device's internal memory.
#pragma once

#include "Common/Bytes.h"

// As a device's clock or a file's name gives it, so not always a date that exists.
struct eLogStartTime
{
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 1;
    int minute = 1;
    int second = 0;
};

struct eInternalLogEntry
{
    static constexpr uint16_t flagO = 0x8000;
    static constexpr uint16_t flagE = 0x4000;

    int index = 0; // In the directory.
    uint32_t startSector = 0;
    uint32_t endSector = 0; // The last one of the log.
    uint32_t packedTime = 0;
    uint16_t flagsAndYear = 0;
    uint16_t lengthSeconds = 0;

    int sectorCount() const { return static_cast<int>(endSector - startSector + 1); }
    int sizeKb() const;
    eLogStartTime startTime() const;
};

// The logs that the ring still holds whole, oldest first.
std::vector<eInternalLogEntry> parseInternalLogDirectory(eByteSpan directory);
