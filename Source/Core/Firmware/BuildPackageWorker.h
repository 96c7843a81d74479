#pragma once

#include "Core/Firmware/FirmwareUpgraderWorker.h"

// Collects what an upgrade would send into a package: a header page, then the sections in the order they came.
class eBuildPackageWorker : public eIFirmwareUpgraderWorker
{
public:
    int begin(size_t textPages, size_t units) override;
    void programDataFlash(eUpgradeRun& run, uint16_t flashOffset, uint16_t flashSize, eByteSpan data,
                          uint16_t quota) override;
    void progremTextFlash(eUpgradeRun& run, eByteSpan pages) override;
    void programTextureFlash(eUpgradeRun& run, eByteSpan data) override;

    // Enciphers the image with the package key, writes it, and shows the file in its folder. The version is in tenths.
    bool writePackageFile(const wxString& path, uint16_t firmwareVersion) const;

private:
    void addSection(eUpgradeRun& run, eByteSpan data, size_t size);

    eBytes m_image;
    size_t m_imageSize = 0;
    size_t m_regionCount = 0;
};
