#pragma once

#include "Common/Bytes.h"

class eIProgress;

// What the steps of one run share.
struct eUpgradeRun
{
    void advance();

    eIProgress& progress;
    bool ok = true; // Once a step has cleared it, the later ones do nothing.
    int step = 0;
};

// Takes what an upgrade puts into a unit's flash.
class eIFirmwareUpgraderWorker
{
public:
    virtual ~eIFirmwareUpgraderWorker() = default;

    // A unit is 256 bytes of data or texture. Returns the number of steps to show.
    virtual int begin(size_t textPages, size_t units) = 0;

    // `data` is followed by zeros up to the quota. Offset and quota are multiples of 256.
    virtual void programDataFlash(eUpgradeRun& run, uint16_t flashOffset, uint16_t flashSize, eByteSpan data,
                                  uint16_t quota) = 0;

    // Whole pages.
    virtual void progremTextFlash(eUpgradeRun& run, eByteSpan pages) = 0;

    virtual void programTextureFlash(eUpgradeRun& run, eByteSpan data) = 0;
};

// Sends it to the bootloader of the selected unit.
class eFirmwareUpgraderWorker : public eIFirmwareUpgraderWorker
{
public:
    int begin(size_t textPages, size_t units) override;
    void programDataFlash(eUpgradeRun& run, uint16_t flashOffset, uint16_t flashSize, eByteSpan data,
                          uint16_t quota) override;
    void progremTextFlash(eUpgradeRun& run, eByteSpan pages) override;
    void programTextureFlash(eUpgradeRun& run, eByteSpan data) override;
};
