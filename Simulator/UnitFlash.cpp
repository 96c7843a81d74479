/*
 * Keeps a unit's permanent memory and plays its bootloader. Upgrade items write the program, the
 * data and the textures in blocks of fixed size, and the end of the upgrade accepts the program if
 * its mark, length and checksum agree. The working configuration moves to and from the data flash
 * with `store` and `load`, while `save` and `restore` turn the lasting state into bytes and back.
 */
#include "Simulator/UnitFlash.h"

#include "Common/Crc16.h"
#include "Protocol/FirmwareHeader.h"
#include "Simulator/UnitMemory.h"

#include <random>

namespace
{
// The program: this mark, the version, the length and CRC of the rest, and noise.
constexpr std::string_view programMark = "FOR THE SIMULATOR ONLY";
constexpr size_t noiseSize = 48'000;

constexpr std::string_view savedMark = "vellix-sim flash 1";
constexpr size_t maxFlashSize = 1024 * 1024;

bool program(eBytes& flash, size_t offset, eByteSpan bytes, size_t blockSize, size_t capacity)
{
    if (bytes.size() != blockSize || offset + blockSize > capacity)
        return false;
    // Blocks may leave gaps: the flash grows to the end of this one, and what was skipped reads as
    // erased, 0xFF.
    flash.resize(std::max(flash.size(), offset + blockSize), 0xFF);
    std::ranges::copy(bytes, flash.begin() + offset);
    return true;
}

// 0 unless the program is whole.
uint16_t versionOf(eByteSpan text)
{
    eByteReader in{text};
    const bool marked = std::ranges::equal(in.bytes(programMark.size()), asBytes(programMark));
    const uint16_t version = in.u16();
    const size_t length = in.u32();
    const uint16_t crc = in.u16();
    // The reads above may run past a short text, so the overrun is checked before the version
    // counts. Bytes after `length`, such as the padding of a last page, do not matter.
    return marked && crc16Modbus(in.bytes(length)) == crc && !in.overran() ? version : 0;
}
}

std::optional<bool> eUnitFlash::applyBootloaderItem(eItem item, eByteReader& payload)
{
    using namespace flashLayout;
    switch (item)
    {
    case eItem::programFlashPage:
    {
        // Page 0 drops the old program, so it has to come first: sent later, it would wipe the
        // pages already written.
        const size_t page = payload.u16();
        if (page == 0)
            text.clear();
        return program(text, page * textPageSize, payload.rest(), textPageSize, maxFlashSize);
    }
    case eItem::dataFlashBlock:
    {
        const size_t block = payload.u8();
        // The capacity is the present size, so a write never makes the data flash grow.
        return program(data, block * dataBlockSize, payload.rest(), dataBlockSize, data.size());
    }
    case eItem::textureFlashBlock:
    {
        const size_t offset = payload.u32();
        return program(textures, offset, payload.rest(), dataBlockSize, maxFlashSize);
    }
    // A refused upgrade leaves the version at 0; the previous one is not kept.
    case eItem::endUpgrade: firmwareVersion = versionOf(text); return firmwareVersion != 0;
    default: return std::nullopt;
    }
}

void eUnitFlash::store(const eUnitMemory& memory)
{
    std::copy_n(memory.variables.begin(), std::min<size_t>(memory.variables.size(), flashLayout::variablesSize),
                &data[flashLayout::variablesOffset]);
    std::ranges::copy(memory.uberBuffer, &data[flashLayout::uberBufferOffset]);
}

void eUnitFlash::load(eUnitMemory& memory) const
{
    std::copy_n(&data[flashLayout::variablesOffset],
                std::min<size_t>(memory.variables.size(), flashLayout::variablesSize), memory.variables.begin());
    std::copy_n(&data[flashLayout::uberBufferOffset], memory.uberBuffer.size(), memory.uberBuffer.begin());
}

eBytes eUnitFlash::save() const
{
    eBytes saved;
    // `restore` reads in this same order. The key comes last because its length is not stored: it
    // is whatever remains.
    eByteWriter{saved}.bytes(asBytes(savedMark)).u16(firmwareVersion).bytes(name).bytes(data).bytes(encryptionKey);
    return saved;
}

bool eUnitFlash::restore(eByteSpan saved)
{
    eByteReader in{saved};
    // The parts of fixed size have to be there in full before the first member is assigned. The
    // key may be empty.
    if (!std::ranges::equal(in.bytes(savedMark.size()), asBytes(savedMark)) ||
        in.remaining() < sizeof firmwareVersion + name.size() + data.size())
        return false;
    firmwareVersion = in.u16();
    std::ranges::copy(in.bytes(name.size()), name.begin());
    std::ranges::copy(in.bytes(data.size()), data.begin());
    const eByteSpan key = in.rest();
    encryptionKey.assign(key.begin(), key.end());
    return true;
}

eBytes makeSimulatedFirmware(uint16_t version)
{
    eBytes noise(noiseSize);
    // Seeded with the version, so that the same version gives the same noise each time. A file of
    // version 0 is refused at the end of an upgrade, where 0 means failure.
    std::minstd_rand random{version};
    std::ranges::generate(noise, [&] { return static_cast<uint8_t>(random() >> 8); });

    eBytes text;
    eByteWriter{text}.bytes(asBytes(programMark)).u16(version).u32(noise.size()).u16(crc16Modbus(noise)).bytes(noise);
    return eFirmwareHeader{.firmwareVersion = version}.fileWith(text);
}
