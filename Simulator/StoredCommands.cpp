/*
 * Checks commands by payload size alone, keeps the latest payload of each until boot, and answers
 * reads of the records buffer with zeros.
 */
#include "Simulator/StoredCommands.h"

#include "Protocol/LinkFrames.h"

namespace
{
struct eCommand
{
    eItem item;
    size_t minSize;
    size_t maxSize;
};

constexpr eCommand commands[] = {
    {eItem::setClock, 8, 8},
    {eItem::writeUrl, 0, 512},
    {eItem::apply, 4, 4},
    {eItem::testOutput, 9, 9},
};
}

std::optional<bool> eStoredCommands::applyItem(eItem item, eByteReader& payload)
{
    const auto command = std::ranges::find(commands, item, &eCommand::item);
    // An item outside the table is left unclaimed, while false reports a known one of the wrong
    // size.
    if (command == std::end(commands))
        return std::nullopt;
    const eByteSpan bytes = payload.rest();
    if (bytes.size() < command->minSize || bytes.size() > command->maxSize)
        return false;
    lastPayloads[item].assign(bytes.begin(), bytes.end());
    return true;
}

// A status record that no feature fills says that nothing is going on.
bool eStoredCommands::readBuffer(uint8_t buffer, size_t /*offset*/, eMutableByteSpan bytes)
{
    // The offset is ignored: each record reads as one zeroed frame.
    return buffer == deviceBuffer::records && copyRange(eFrameBytes{}, 0, bytes);
}
