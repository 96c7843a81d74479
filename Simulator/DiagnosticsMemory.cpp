/*
 * Lets one kind of item overwrite part of a byte buffer, which is read back by its buffer number.
 */
#include "Simulator/DiagnosticsMemory.h"

#include "Protocol/LinkFrames.h"

std::optional<bool> eDiagnosticsMemory::applyItem(eItem item, eByteReader& payload)
{
    if (item != eItem::writeBuffer)
        return std::nullopt;
    const size_t offset = payload.u16();
    // The offset is already read, so only the data remains: offset 1530 takes 6 bytes, not 7.
    if (offset + payload.remaining() > bytes.size())
        return false;
    std::ranges::copy(payload.rest(), bytes.begin() + offset);
    return true;
}

bool eDiagnosticsMemory::readBuffer(uint8_t buffer, size_t offset, eMutableByteSpan destination)
{
    return buffer == deviceBuffer::diagnostics && copyRange(bytes, offset, destination);
}
