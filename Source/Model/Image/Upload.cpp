#include "Model/Image/Upload.h"

#include "Common/Files.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/ItemCodes.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>

namespace
{
constexpr int noTableToResize = 1023;
constexpr int maxChunkSize = 4864;
constexpr uint32_t applyAll = 0xFFFFFFFF;
constexpr size_t passwordSize = 16;

int endOf(const eMapItem& variable)
{
    return variable.offset + variable.getStorageSize();
}

void appendRun(ePacketBuilder& builder, int offset, int size)
{
    builder.appendU16(static_cast<uint16_t>(offset));
    builder.appendU16(static_cast<uint16_t>(size));
    builder.appendBytes(eByteSpan{theMemoryMap->workingImage.bytes}.subspan(offset, size));
}

void prepareRun(ePacketBuilder& builder, int offset, int size)
{
    builder.beginItem(eItem::writeImage);
    appendRun(builder, offset, size);
    builder.endItem();
}

void prepareSwap(ePacketBuilder& builder, eItem code, int first, int count1, int count2)
{
    builder.beginItem(code);
    for (const int number : {first, count1, count2})
        builder.appendU16(static_cast<uint16_t>(number));
    builder.endItem();
}

void swapImageRuns(ePacketBuilder& builder, int offset, int length1, int length2)
{
    swapAdjacentRuns(theMemoryMap->workingImage.data() + offset, length1, length2);
    prepareSwap(builder, eItem::swapImageRuns, offset, length1, length2);
}

// The sizes of the pieces in which the variable area is uploaded.
std::vector<int> uploadChunks()
{
    std::vector<int> chunks;
    int done = 0;
    int size = 0;
    for (const eMapVariable* variable : theMemoryMap->imageOrder)
    {
        if (size > 0 && size + variable->getStorageSize() > maxChunkSize)
        {
            chunks.push_back(size);
            done += std::exchange(size, 0);
        }
        size += variable->getStorageSize();
    }
    // The sizes leave out the header and the padding, so the last piece is longer than its variables.
    chunks.push_back(theMemoryMap->variableEnd - done);
    return chunks;
}

void prepareVariables(std::vector<ePacketBuilder>& packets)
{
    int offset = 0;
    for (const int size : uploadChunks())
    {
        debugTrace("prepareVariables: offset=%i, size=%i\n", offset, size);
        ePacketBuilder& builder = packets.emplace_back();
        prepareRun(builder, offset, size);
        offset += size;
        if (offset == theMemoryMap->variableEnd)
            prepareApply(builder, applyAll);
    }
}

void prepareCommand(std::vector<ePacketBuilder>& packets, eItem command)
{
    packets.emplace_back().addItem(command);
}
} // namespace

void prepareDirtyVariables(ePacketBuilder& builder, bool withApply)
{
    std::vector<const eMapVariable*> dirty;
    uint32_t initMask = 0;
    for (eMapVariable* variable : theMemoryMap->imageOrder)
        if (std::exchange(variable->changed, false))
        {
            dirty.push_back(variable);
            initMask |= variable->initMask;
        }
    if (dirty.empty())
        return debugTrace("prepareDirtyVariables: empty\n");

    builder.beginItem(eItem::writeImage);
    for (size_t first = 0, last = 0; first < dirty.size(); first = ++last)
    {
        while (last + 1 < dirty.size() && dirty[last + 1]->offset == endOf(*dirty[last]))
            ++last;
        debugTrace("prepareDirtyVariables: %s .. %s (%i variables)\n", dirty[first]->id, dirty[last]->id,
                   static_cast<int>(last - first + 1));
        appendRun(builder, dirty[first]->offset, endOf(*dirty[last]) - dirty[first]->offset);
    }
    builder.endItem();
    if (withApply)
        prepareApply(builder, initMask);
}

void prepareSingleField(ePacketBuilder& builder, const eMapItem& field, int parentOffset, bool withApply)
{
    prepareRun(builder, parentOffset + field.offset, field.getStorageSize());
    if (withApply)
        prepareApply(builder, field.initMask);
}

void prepareVariable(ePacketBuilder& builder, const eMapItem& variable)
{
    prepareSingleField(builder, variable, 0);
}

void prepareApply(ePacketBuilder& builder, uint32_t initMask)
{
    if (initMask == 0)
        return;
    builder.beginItem(eItem::apply);
    builder.appendU32(initMask);
    builder.endItem();
}

void prepareTableData(ePacketBuilder& builder, int offset, int size)
{
    prepareUpdateTables(builder, offset, size, noTableToResize);
}

void prepareUpdateTables(ePacketBuilder& builder, int offset, int size, int tableToResize)
{
    builder.beginItem(eItem::writeTables);
    builder.appendU16(static_cast<uint16_t>(tableToResize));
    builder.appendU16(static_cast<uint16_t>(offset));
    builder.appendBytes(theUberBuffer->regionBytes(T_TableBuffer).subspan(offset, size));
    builder.endItem();
}

void prepareWholeTable(ePacketBuilder& builder, const eMapTable& table)
{
    prepareUpdateTables(builder, table.blockOffset, table.blockLength, theMemoryMap->indexOfTable(table));
}

void swapAdjacentBinary(ePacketBuilder& builder, int offset, int count1, int count2, bool recordUndo)
{
    debugTrace("swapAdjacentBinary: offset=%i, count1=%i, count2=%i\n", offset, count1, count2);
    if (recordUndo)
        theUndoHistory->recordBinarySwap(offset, count1, count2);
    swapImageRuns(builder, offset, count1, count2);
}

void swapAdjacentVariables(ePacketBuilder& builder, int variableIndex, int at, int count1, int count2, bool recordUndo)
{
    debugTrace("swapAdjacentVariables: varId=%i, at=%i, count1=%i, count2=%i\n", variableIndex, at, count1, count2);
    if (recordUndo)
        theUndoHistory->recordVariableSwap(variableIndex, at, count1, count2);

    const eMapVariable& variable = theMemoryMap->variables[variableIndex];
    const int size = variable.getStorageSize();
    swapImageRuns(builder, variable.offset + at * size, count1 * size, count2 * size);
    prepareApply(builder, variable.initMask);
    if (variable.linkIndex != eMapVariable::noLink)
        theMemoryMap->markLayoutChanged();
}

void swapAdjacentTables(ePacketBuilder& builder, int tableIndex, int count1, int count2, bool recordUndo)
{
    debugTrace("swapAdjacentTables: tableId=%i, count1=%i, count2=%i\n", tableIndex, count1, count2);
    if (count1 <= 0 || count2 <= 0)
        return;
    if (recordUndo)
        theUndoHistory->recordTableSwap(tableIndex, count1, count2);

    const auto first = theMemoryMap->tables.begin() + tableIndex;
    const auto end = first + count1 + count2;
    const eMapTable& last = end[-1];
    std::rotate(first->block(), first[count1].block(), last.block() + last.blockLength);

    // The tables keep their order, and now describe the blocks that moved under them.
    int offset = first->blockOffset;
    for (auto table = first; table != end; ++table)
    {
        table->layoutFromImage(offset);
        offset += table->blockLength;
    }
    prepareSwap(builder, eItem::swapTables, tableIndex, count1, count2);
}

eUploadPackets prepareUpload()
{
    eUploadPackets packets;
    prepareCommand(packets, eItem::beginUpload);
    prepareVariables(packets);
    theUberBuffer->sendImage([&](ePacketBuilder& packet) {
        packets.push_back(std::exchange(packet, {}));
        return true;
    });
    prepareCommand(packets, eItem::endUpload);
    return packets;
}

bool sendUpload(eIDeviceLink& link, eUploadPackets& packets)
{
    link.discardPendingLogFrames();
    link.waitForReadQueueEmpty();
    // After a lost packet the end is not announced: the device must not take half a configuration for a whole one.
    return std::ranges::all_of(packets, [&](ePacketBuilder& packet) { return link.sendPacketNoLock(packet); });
}

void finishUpload(eIDeviceLink& link)
{
    link.addRequestBufferToLogPackets();
    refreshPasswordKey();
}

bool sendAllDataToQARNO()
{
    debugTrace("\n\n%s\neMemoryMap::sendAllDataToQARNO()\n", wxString('=', 50));
    eIDeviceLink& link = deviceLink();
    eUploadPackets packets = prepareUpload();
    const eAdapterLock lock;
    const bool sent = sendUpload(link, packets);
    finishUpload(link);
    return sent;
}

void refreshPasswordKey()
{
    const eMapVariable* enabled = theMemoryMap->findVar("ecu", "passwordEnabled");
    const eMapVariable* password = theMemoryMap->findVar("ecu", "passwordStr");
    if (!enabled || !password)
        return deviceLink().clearPasswordKey();

    eBytes bytes = toUtf8(password->getStringValueAt());
    bytes.resize(passwordSize);
    deviceLink().setPasswordKey(enabled->getRawValueAt() != 0, bytes);
}

void writeImageDumps(const eConfigImage& image, const wxString& pathPrefix)
{
    eConfigImage dump = image;
    if (const eMapVariable* password = theMemoryMap->findVar("ecu", "passwordStr"))
        password->setStringValue(dump.data(), {});

    const auto write = [&](const char* fileName, int offset, int size) {
        writeWholeFile(pathPrefix + fileName, eByteSpan{dump.bytes}.subspan(offset, size));
    };
    write("variables.bin", 0, theMemoryMap->variableEnd);
    write("ubuffer_static.bin", imageLayout::uberBuffer, dump.getStaticUberSize());
    write("ubuffer_total.bin", imageLayout::uberBuffer, dump.getUsedUberSize());
    write("logRequest.bin", imageLayout::logRequest, imageLayout::logRequestSize);
    write("channelsFreq.bin", imageLayout::channelFrequencies, imageLayout::channelFrequenciesSize);
    write("groupFreq.bin", imageLayout::groupFrequencies, imageLayout::groupFrequenciesSize);
}
