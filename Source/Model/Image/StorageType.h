// The storage types of described values: their codes, names, sizes and limits.
#pragma once

#include <wx/string.h>

#include <cstdint>
#include <optional>

// The numbers are shared with the device and with stored files.
enum class eStorageType : uint8_t
{
    u8,
    s8,
    u12,
    s12,
    u16,
    s16,
    u32,
    s32,
    u32a2, // 32 bits aligned to 2
    s32a2,
    u8x16,
    string8,
    string16,
    string32,
    percent7,
    zero,
    structure,
    channel,
    name,
    placeholder,
    boolean,
    color3,
    color4,
    stringv,
    gradientv,
    texture,
    category,
    undefined
};

// Set in the storage code of an enumeration, beside the code of its paramlist's storage.
constexpr uint8_t enumerationFlag = 0x80;

// Values are placed group by group in this order, so that none needs padding.
namespace layoutGroup
{
constexpr int words = 0;
constexpr int colours = 1;
constexpr int halfWords = 2;
constexpr int texts = 3;
constexpr int bytes = 4;
constexpr int variableLength = 5;
constexpr int count = 6;
}

struct eStorageTypeInfo
{
    const char* name; // Empty for the types that a description cannot name.
    int size;
    int32_t min;
    int32_t max;
    const char* cTypeName;
    int layoutGroup;
};

const eStorageTypeInfo& storageTypeInfo(eStorageType type);
std::optional<eStorageType> findStorageType(const wxString& name);
wxString getStorageCTypeName(eStorageType type);

constexpr bool isSignedStorage(eStorageType type)
{
    return type < eStorageType::u8x16 && (static_cast<uint8_t>(type) & 1) != 0;
}
