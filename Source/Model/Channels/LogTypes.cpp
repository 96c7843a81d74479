#include "Model/Channels/LogTypes.h"

#include "Model/Description/ChannelSpace.h"

#include <wx/string.h>

namespace
{
constexpr eLogTypeInfo logTypes[] = {
    {"u8", 0, UINT8_MAX, channelClass::bits8, 1},
    {"s8", INT8_MIN, INT8_MAX, channelClass::bits8, 1},
    {"u16", 0, UINT16_MAX, channelClass::bits16, 2},
    {"s16", INT16_MIN, INT16_MAX, channelClass::bits16, 2},
    {"bool", 0, 1, channelClass::bits8, 1},
    {"u32", 0, UINT32_MAX, channelClass::bits32, 4},
    {"s32", INT32_MIN, INT32_MAX, channelClass::bits32, 4},
    {"u8x16", 0, UINT8_MAX, channelClass::bytes16, 1},
    {"enum", INT32_MIN, INT32_MAX, channelClass::bytes16, 0},
};

constexpr eLogTypeInfo unknownType{"??", 0, 0, channelClass::bytes16, 0};
} // namespace

const eLogTypeInfo& getLogTypeInfo(eLogType type)
{
    const auto code = static_cast<size_t>(type);
    return code < std::size(logTypes) ? logTypes[code] : unknownType;
}

std::optional<eLogType> findLogTypeName(const wxString& name)
{
    for (size_t code = 0; code < static_cast<size_t>(eLogType::enumeration); ++code)
    {
        if (name == logTypes[code].name)
            return static_cast<eLogType>(code);
    }
    return std::nullopt;
}

std::optional<eLogType> findLogType(eStorageType storage)
{
    switch (storage)
    {
    case eStorageType::u8: return eLogType::u8;
    case eStorageType::s8: return eLogType::s8;
    case eStorageType::u16: return eLogType::u16;
    case eStorageType::s16: return eLogType::s16;
    case eStorageType::boolean: return eLogType::boolean;
    case eStorageType::u32: return eLogType::u32;
    case eStorageType::s32: return eLogType::s32;
    case eStorageType::u8x16: return eLogType::u8x16;
    default: return std::nullopt;
    }
}
