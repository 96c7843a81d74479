/*
 * Keeps one table row per storage type and answers questions about a type from it. The numeric
 * code of a type is its row number, so one direction is a plain index and the other a search by
 * name that turns the row found back into a code.
 */
#include "Model/Image/StorageType.h"

#include <algorithm>
#include <iterator>

namespace
{
// In the order of eStorageType.
constexpr eStorageTypeInfo storageTypes[] = {
    {"u8", 1, 0, UINT8_MAX, "uint8_t   ", layoutGroup::bytes},
    {"s8", 1, INT8_MIN, INT8_MAX, "int8_t    ", layoutGroup::bytes},
    {"u12", 2, 0, 4095, "uint16_t  ", layoutGroup::halfWords},
    {"s12", 2, -2048, 2047, "int16_t   ", layoutGroup::halfWords},
    {"u16", 2, 0, UINT16_MAX, "uint16_t  ", layoutGroup::halfWords},
    {"s16", 2, INT16_MIN, INT16_MAX, "int16_t   ", layoutGroup::halfWords},
    {"u32", 4, 0, INT32_MAX, "uint32_t  ", layoutGroup::words},
    {"s32", 4, INT32_MIN, INT32_MAX, "int32_t   ", layoutGroup::words},
    {"u32a2", 4, 0, INT32_MAX, "uint32a2_t ", layoutGroup::halfWords},
    {"s32a2", 4, INT32_MIN, INT32_MAX, "int32a2_t ", layoutGroup::halfWords},
    {"u8x16", 16, 0, UINT8_MAX, "unknown   ", layoutGroup::bytes},
    {"string8", 8, 0, 1, "char      ", layoutGroup::texts},
    {"string16", 16, 0, 1, "char      ", layoutGroup::texts},
    {"string32", 32, 0, 1, "char      ", layoutGroup::texts},
    {"percent7", 1, 0, 1, "uint8_t   ", layoutGroup::bytes},
    {"zero", 0, 0, 1, "unknown   ", layoutGroup::bytes},
    {"", 0, 0, 1, "unknown   ", layoutGroup::halfWords}, // structure
    {"channel", 2, 0, UINT16_MAX, "uint16_t  ", layoutGroup::halfWords},
    {"name", 0, 0, 1, "unknown   ", layoutGroup::bytes},
    {"", 0, 0, 1, "unknown   ", layoutGroup::bytes}, // placeholder
    {"bool", 1, 0, 1, "bool      ", layoutGroup::bytes},
    {"color3", 4, 0, 1, "color_t   ", layoutGroup::colours},
    {"color4", 4, 0, 1, "color_t   ", layoutGroup::colours},
    {"stringv", 1, 0, 1, "uint8_t   ", layoutGroup::variableLength},
    {"gradientv", 1, 0, 1, "uint8_t   ", layoutGroup::variableLength},
    {"texture", 1, 0, UINT8_MAX, "uint8_t\t  ", layoutGroup::bytes},
    {"category", 0, 0, 1, "unknown   ", layoutGroup::bytes},
    {"", 0, 0, 1, "unknown   ", layoutGroup::bytes}, // undefined
};
// A new enumerator needs a row at the same position. This catches a missing or surplus row, but
// not two rows in the wrong order.
static_assert(std::size(storageTypes) == static_cast<size_t>(eStorageType::undefined) + 1);
} // namespace

const eStorageTypeInfo& storageTypeInfo(eStorageType type)
{
    // Codes past the end share the last row: 200 is cut to 27, the code of `undefined`, so the
    // index stays inside the table.
    return storageTypes[static_cast<size_t>(std::min(type, eStorageType::undefined))];
}

std::optional<eStorageType> findStorageType(const wxString& name)
{
    const std::string text = name.utf8_string();
    const auto* found = std::ranges::find(storageTypes, text, &eStorageTypeInfo::name);
    // Several rows have an empty name. Without the first test an empty text would match the
    // earliest of them and come back as `structure`.
    if (text.empty() || found == std::end(storageTypes))
        return std::nullopt;
    // "s16" is found in row 5, which is the code of s16.
    return static_cast<eStorageType>(found - storageTypes);
}

wxString getStorageCTypeName(eStorageType type)
{
    // The padding of the table is kept: u8 gives "uint8_t" with three blanks after it.
    return storageTypeInfo(type).cTypeName;
}
