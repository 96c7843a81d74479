#pragma once

// The types that a log channel can have, numbered as in the base buffer (not as eStorageType).

#include "Model/Image/StorageType.h"

#include <cstdint>
#include <optional>

enum class eLogType : uint8_t
{
    u8,
    s8,
    u16,
    s16,
    boolean,
    u32,
    s32,
    u8x16,
    enumeration
};

struct eLogTypeInfo
{
    const char* name;
    int64_t rawMin;
    int64_t rawMax;
    uint8_t spaceClass; // One of channelClass.
    int valueBytes;     // Of a limit in the base buffer.
};

// A code that names no type is "??" with the range 0 to 0.
const eLogTypeInfo& getLogTypeInfo(eLogType type);

// One of the eight types other than "enum".
std::optional<eLogType> findLogTypeName(const wxString& name);
std::optional<eLogType> findLogType(eStorageType storage);
