// The command bytes of a request packet's items, with their payloads. Docs/link.md has the details.
#pragma once

#include <cstdint>

enum class eItem : uint8_t
{
    // Bare: no length and no payload.
    endUpgrade = 0x01,
    enterBootloader = 0x03,
    beginUpload = 0x06,
    endUpload = 0x07,
    reboot = 0x08,

    // From here on a u16 payload length follows the command byte.
    programFlashPage = 0x90,  // u16 page, 512 bytes
    dataFlashBlock = 0x91,    // u8 block, 256 bytes
    writeTables = 0x95,       // u16 table to resize, u16 offset, bytes
    writeImage = 0x97,        // runs of: u16 offset, u16 count, bytes
    swapTables = 0x98,        // u16 first table, u16 tables in run A, u16 tables in run B
    swapImageRuns = 0x9C,     // u16 offset, u16 length A, u16 length B
    startBlobStream = 0x9D,   // u8 kind, u32 parameter
    stopBlobStream = 0x9E,    //
    enterReceiveLog = 0x9F,   //
    leaveReceiveLog = 0xA0,   //
    eraseInternalLogs = 0xA1, //
    setClock = 0xA3,          // u16 year, u8 month, day, hour, minute, second, tenths
    startLogBlocks = 0xA4,    // u32 first block, u16 count
    endLogBlocks = 0xA5,      //
    writeDeviceName = 0xA6,   // 32 bytes
    checkPassword = 0xA9,     // 32 bytes
    startScope = 0xAA,        // u8 mode
    endScope = 0xAB,          //
    textureFlashBlock = 0xAC, // u32 offset, 256 bytes
    setMeter = 0xB0,          // u8 meter, u32 raw value
    unlock = 0xB1,            // 32 bytes
    programKey = 0xB2,        // 4608 bytes
    writeUrl = 0xB3,          // up to 512 bytes of text
    writeBuffer = 0xB5,       // u16 offset, bytes
    apply = 0xB6,             // u32 init mask
    dbwOverride = 0xB7,       // u8 throttle, u8 mode, u16, u16
    vvtOverride = 0xB8,       // u8 camshaft, u8 mode, u16, u16
    testOutput = 0xB9,        // u8, u8, u8, u16, u16, u16
    uberWriteRaw = 0xBA,      // u16 offset, up to 5096 bytes
    uberSplice = 0xBB,        // u8 region, u16 offset, u16 old length, bytes
    uberSwap = 0xBC,          // u8 region, u16 offset, u16 length A, u16 length B
    uberOverwrite = 0xBD,     // u8 region, u16 offset, bytes
};

constexpr bool hasPayload(eItem item)
{
    return item >= eItem::programFlashPage;
}
