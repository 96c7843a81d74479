#include "Protocol/PacketBuilder.h"

#include "Common/Crc16.h"

#include <algorithm>
#include <stdexcept>

namespace
{
constexpr size_t itemHeaderSize = 3;
constexpr size_t largestPayload = ePacketBuilder::dataCapacity - itemHeaderSize;
constexpr size_t pieceSize = 4864;
constexpr size_t crcOffset = 4;
constexpr size_t frameSize = 8;

// Calls place(payload) for each piece of the bytes. writeHead(out, done, size) writes the fields that lead a piece.
template <class WriteHead, class Place>
void forEachPiece(eByteSpan bytes, WriteHead writeHead, Place place)
{
    for (size_t done = 0; done < bytes.size(); done += pieceSize)
    {
        const eByteSpan piece = bytes.subspan(done, std::min(pieceSize, bytes.size() - done));
        eBytes payload;
        eByteWriter out{payload};
        writeHead(out, done, piece.size());
        out.bytes(piece);
        place(payload);
    }
}
}

void ePacketBuilder::beginItem(eItem item)
{
    m_openItem = item;
    m_openPayload.clear();
}

void ePacketBuilder::appendU8(uint8_t value)
{
    eByteWriter{m_openPayload}.u8(value);
}

void ePacketBuilder::appendU16(uint16_t value)
{
    eByteWriter{m_openPayload}.u16(value);
}

void ePacketBuilder::appendU32(uint32_t value)
{
    eByteWriter{m_openPayload}.u32(value);
}

void ePacketBuilder::appendBytes(eByteSpan bytes)
{
    eByteWriter{m_openPayload}.bytes(bytes);
}

void ePacketBuilder::endItem()
{
    addItem(m_openItem, m_openPayload);
}

void ePacketBuilder::addItem(eItem item, eByteSpan payload)
{
    if (payload.size() <= largestPayload)
        place(item, payload);
    else
        placeInPieces(item, payload);
}

eBytes ePacketBuilder::finalize(uint8_t sequence, uint8_t secondSequence, uint8_t flags, size_t packet) const
{
    const eByteSpan data = items(packet);
    eBytes bytes;
    eByteWriter out{bytes};
    out.u8(packetKind | flags << 2).u8(sequence).u16(headerSize + data.size()).u16(0).u8(secondSequence).bytes(data);
    storeU16(&bytes[crcOffset], crc16Modbus(bytes));
    out.padTo(frameSize);
    return bytes;
}

bool ePacketBuilder::writesConfiguration(const eItemSet& items)
{
    constexpr eItem writes[] = {eItem::writeTables, eItem::writeImage,   eItem::swapTables, eItem::swapImageRuns,
                                eItem::writeBuffer, eItem::uberWriteRaw, eItem::uberSplice, eItem::uberSwap};
    return std::ranges::any_of(writes, [&](eItem item) { return holds(items, item); });
}

void ePacketBuilder::place(eItem item, eByteSpan payload)
{
    m_heldItems.set(static_cast<uint8_t>(item));
    const size_t size = hasPayload(item) ? itemHeaderSize + payload.size() : 1;
    if (m_packets.empty() || m_packets.back().size() + size > dataCapacity)
        m_packets.emplace_back();
    eByteWriter out{m_packets.back()};
    out.u8(static_cast<uint8_t>(item));
    if (hasPayload(item))
        out.u16(payload.size()).bytes(payload);
}

void ePacketBuilder::placeInPieces(eItem item, eByteSpan payload)
{
    const auto placePiece = [&](eByteSpan piece) { place(item, piece); };
    eByteReader in{payload};
    switch (item)
    {
    case eItem::writeImage:
        while (!in.atEnd())
        {
            const uint16_t offset = in.u16();
            const auto head = [&](eByteWriter& out, size_t done, size_t size) { out.u16(offset + done).u16(size); };
            forEachPiece(in.bytes(in.u16()), head, placePiece);
        }
        break;
    case eItem::writeBuffer:
    case eItem::uberWriteRaw:
    {
        const uint16_t offset = in.u16();
        const auto head = [&](eByteWriter& out, size_t done, size_t) { out.u16(offset + done); };
        forEachPiece(in.rest(), head, placePiece);
        break;
    }
    case eItem::uberOverwrite:
    {
        const uint8_t region = in.u8();
        const uint16_t offset = in.u16();
        const auto head = [&](eByteWriter& out, size_t done, size_t) { out.u8(region).u16(offset + done); };
        forEachPiece(in.rest(), head, placePiece);
        break;
    }
    case eItem::uberSplice:
    {
        // The first piece replaces the old bytes, and the others are inserted after it.
        const uint8_t region = in.u8();
        const uint16_t offset = in.u16();
        const uint16_t oldLength = in.u16();
        const auto head = [&](eByteWriter& out, size_t done, size_t) {
            out.u8(region).u16(offset + done).u16(done == 0 ? oldLength : 0);
        };
        forEachPiece(in.rest(), head, placePiece);
        break;
    }
    default: throw std::length_error("The item does not fit a request packet.");
    }
}
