#include "Core/Firmware/BuildPackageWorker.h"

#include "Common/Crc16.h"
#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Platform/Desktop.h"
#include "Protocol/Blowfish.h"
#include "Protocol/FirmwareHeader.h"
#include "Protocol/LinkFrames.h"

#include <wx/utils.h>

namespace
{
constexpr size_t pageSize = flashLayout::textPageSize;
constexpr size_t unitSize = flashLayout::dataBlockSize;
constexpr int progressSteps = 7;
constexpr int pauseAfterStepMs = 100;

namespace headerPage
{
constexpr uint8_t magic[] = {0xE3, 0xBD, 3, 0};
constexpr size_t textPages = 4;
constexpr size_t textureUnits = 6;
constexpr size_t crc = 8;
constexpr size_t regions = 10; // The offset and the quota of each, in units.
constexpr size_t regionSize = 4;
}
}

int eBuildPackageWorker::begin(size_t textPages, size_t units)
{
    m_imageSize = pageSize + roundUp(textPages * pageSize + units * unitSize, pageSize);
    m_image.assign(std::begin(headerPage::magic), std::end(headerPage::magic));
    m_image.resize(pageSize);
    m_regionCount = 0;
    return progressSteps;
}

void eBuildPackageWorker::programDataFlash(eUpgradeRun& run, uint16_t flashOffset, uint16_t flashSize, eByteSpan data,
                                           uint16_t quota)
{
    debugTrace(" --- programDataFlash(): flashOffset:%4i K, flashSize:%4i K, size:%4i, quota:%4i\n", flashOffset / 1024,
               flashSize / 1024, int(data.size()), quota);
    uint8_t* entry = &m_image[headerPage::regions + m_regionCount++ * headerPage::regionSize];
    storeU16(entry, flashOffset / unitSize);
    storeU16(entry + 2, quota / unitSize);
    addSection(run, data, quota);
}

void eBuildPackageWorker::progremTextFlash(eUpgradeRun& run, eByteSpan pages)
{
    debugTrace(" --- progremTextFlash(): numTextPages:%4i\n", int(pages.size() / pageSize));
    storeU16(&m_image[headerPage::textPages], pages.size() / pageSize);
    addSection(run, pages, pages.size());
}

void eBuildPackageWorker::programTextureFlash(eUpgradeRun& run, eByteSpan data)
{
    debugTrace(" --- progremTextureFlash(): size: %i bytes\n", int(data.size()));
    const size_t size = roundUp(data.size(), unitSize);
    storeU16(&m_image[headerPage::textureUnits], size / unitSize);
    addSection(run, data, size);
}

void eBuildPackageWorker::addSection(eUpgradeRun& run, eByteSpan data, size_t size)
{
    const size_t end = m_image.size() + size;
    eByteWriter{m_image}.bytes(data);
    m_image.resize(end);
    wxMilliSleep(pauseAfterStepMs);
    run.advance();
}

bool eBuildPackageWorker::writePackageFile(const wxString& path, uint16_t firmwareVersion) const
{
    eBytes image = m_image;
    image.resize(m_imageSize);
    storeU16(&image[headerPage::crc], crc16Modbus(eByteSpan{image}.first(pageSize)));
    theBlowfishContext->encryptBuffer(image);

    const eFirmwareHeader header{.formatVersion = 1,
                                 .clientMajor = 1,
                                 .clientMinor = 3,
                                 .firmwareVersion = firmwareVersion,
                                 .architecture = eFirmwareHeader::engineControlUnit | eFirmwareHeader::packagedFlag};
    eSafeFile file{path};
    if (!file.isOpen())
    {
        showMessageBox("Cannot create file to write!", wxOK | wxICON_INFORMATION);
        return false;
    }
    file.write(header.fileWith(image));
    if (!file.commit())
    {
        showErrorBox(wxString::Format("Failed to write to file '%s'.", path));
        return false;
    }
    showInFolder(path);
    return true;
}
