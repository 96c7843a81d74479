// The unit's OBD2 error memory: 64 records of 8 bytes at offset 1024 of its buffer 0x4B, one per error index, and
// what the error list shows of each.
#pragma once

#include "Common/Bytes.h"
#include "Common/Rgb.h"

#include <wx/string.h>

#include <array>

namespace obd2
{
constexpr uint8_t buffer = 0x4B;
constexpr uint16_t offset = 1024;
constexpr size_t records = 64;
constexpr size_t recordSize = 8;
constexpr size_t areaSize = records * recordSize;

// Bytes of a record.
constexpr size_t rpmByte = 0;        // engine speed / 50
constexpr size_t loadByte = 1;       // 255 is 100 %
constexpr size_t mapByte = 2;        // kPa
constexpr size_t coolantByte = 3;    // degC + 40
constexpr size_t intakeAirByte = 4;  // degC + 40
constexpr size_t sinceErrorByte = 5; // Not 0: the record holds an error.
constexpr size_t sinceClearByte = 6;
} // namespace obd2

using eObd2Area = std::array<uint8_t, obd2::areaSize>;

// The name of error index n; empty for the indices that have none.
const wxString& obd2ErrorName(size_t index);
// The SAE trouble code of error index n; empty when it has none.
wxString obd2TroubleCode(size_t index);

enum class eObd2Tint
{
    none,       // Both counters 0.
    sinceClear, // Only the since-clear counter.
    sinceError, // Only the since-error counter.
    both        // The theme's text colour.
};

// What one row of the list shows of its record. "-" stands for a value that a record without an error lacks.
struct eObd2RowTexts
{
    wxString troubleCode;
    wxString sinceError;
    wxString sinceClear;
    wxString rpm;
    wxString load;
    wxString map;
    wxString coolant;
    wxString intakeAir;
    eObd2Tint tint = eObd2Tint::none;

    bool operator==(const eObd2RowTexts&) const = default;
};

eObd2RowTexts decodeObd2Record(size_t index, eByteSpan record);

// The records that hold an error.
size_t countObd2Errors(const eObd2Area& area);
