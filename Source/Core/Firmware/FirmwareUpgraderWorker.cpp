#include "Core/Firmware/FirmwareUpgraderWorker.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/Transport.h"
#include "Protocol/PacketBuilder.h"

namespace
{
// One packet for each block, the last filled up with zeros. writeAddress(builder, block) says where a block goes.
template <class WriteAddress>
void sendBlocks(eUpgradeRun& run, eItem item, eByteSpan data, size_t size, size_t blockSize, WriteAddress writeAddress)
{
    eBytes padded{data.begin(), data.end()};
    padded.resize(roundUp(size, blockSize));
    for (size_t block = 0; run.ok && block < padded.size() / blockSize; ++block)
    {
        run.advance();
        ePacketBuilder builder;
        builder.beginItem(item);
        writeAddress(builder, block);
        builder.appendBytes(eByteSpan{padded}.subspan(block * blockSize, blockSize));
        builder.endItem();
        run.ok = theTransport->sendPacket(builder);
    }
}
}

void eUpgradeRun::advance()
{
    progress.update(++step);
}

int eFirmwareUpgraderWorker::begin(size_t textPages, size_t units)
{
    return static_cast<int>(textPages + units);
}

void eFirmwareUpgraderWorker::programDataFlash(eUpgradeRun& run, uint16_t flashOffset, uint16_t flashSize,
                                               eByteSpan data, uint16_t quota)
{
    // A region without flash exists only in packages. Here it would land on the variables.
    if (flashSize == 0)
        return;
    run.ok = run.ok && quota <= flashSize && data.size() <= quota;
    const size_t firstBlock = flashOffset / flashLayout::dataBlockSize;
    sendBlocks(run, eItem::dataFlashBlock, data, quota, flashLayout::dataBlockSize,
               [&](ePacketBuilder& builder, size_t block) { builder.appendU8(firstBlock + block); });
}

void eFirmwareUpgraderWorker::progremTextFlash(eUpgradeRun& run, eByteSpan pages)
{
    debugTrace(" --- progremTextFlash(): numTextPages:%4i\n", int(pages.size() / flashLayout::textPageSize));
    sendBlocks(run, eItem::programFlashPage, pages, pages.size(), flashLayout::textPageSize,
               [](ePacketBuilder& builder, size_t page) { builder.appendU16(page); });
}

void eFirmwareUpgraderWorker::programTextureFlash(eUpgradeRun& run, eByteSpan data)
{
    sendBlocks(run, eItem::textureFlashBlock, data, data.size(), flashLayout::dataBlockSize,
               [](ePacketBuilder& builder, size_t block) { builder.appendU32(block * flashLayout::dataBlockSize); });
}
