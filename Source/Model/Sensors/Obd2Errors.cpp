/*
 * Turns the raw OBD2 error memory into the texts and tint of a list row. The error index ties
 * everything together: it is the position of a record in the area and the key into two constant
 * tables, one of names by position and one of trouble codes by search. decodeObd2Record looks up
 * the code and scales the record's bytes, while countObd2Errors reads just the since-error byte of
 * each record. The functions keep no state between calls, so their order does not matter.
 */
#include "Model/Sensors/Obd2Errors.h"

#include <cmath>

namespace
{
// Lies outside the record indices 0 to 63, so a search for a record never stops at an entry that
// carries it.
constexpr uint8_t noIndex = 255;
constexpr int rpmPerCount = 50;
constexpr int temperatureOffset = 40;
constexpr float fullLoad = 255.0f;

// The position is the error index, so the empty strings must stay: without the seven at 25 to 31,
// MIXTURE_TOO_LEAN would answer for index 26 instead of 33.
const std::array<wxString, obd2::records> errorNames{
    "CLT_LOW",
    "CLT_HIGH",
    "CLT_INTERMITTENT",
    "IAT_LOW",
    "IAT_HIGH",
    "IAT_INTERMITTENT",
    "MAP_LOW",
    "MAP_HIGH",
    "MAP_MALFUNCTION",
    "O2_SENSOR_1_MALFUNCTION",
    "O2_SENSOR_2_MALFUNCTION",
    "O2_SENSOR_2_LOW_VOLTAGE",
    "O2_SENSOR_2_HIGH_VOLTAGE",
    "FUEL_LEVEL_MALFUNCTION",
    "FUEL_LEVEL_LOW_INPUT",
    "FUEL_LEVEL_HIGH_INPUT",
    "FUEL_PRESSURE_TOO_LOW",
    "FUEL_PRESSURE_TOO_HIGH",
    "FUEL_PRESSURE_INTERMITTENT",
    "FUEL_TEMPERATURE_SENSOR_TOO_LOW",
    "FUEL_TEMPERATURE_SENSOR_TOO_HIGH",
    "FUEL_TEMPERATURE_SENSOR_INTERMITTENT",
    "BARO_SENSOR_CIRCUIT_LOW",
    "BARO_SENSOR_CIRCUIT_HIGH",
    "BARO_SENSOR_CIRCUIT_MALFUNCTION",
    "",
    "",
    "",
    "",
    "",
    "",
    "", // 25 to 31
    "-",
    "MIXTURE_TOO_LEAN",
    "MIXTURE_TOO_RICH",
    "INJECTOR_1_FAIL",
    "INJECTOR_2_FAIL",
    "INJECTOR_3_FAIL",
    "INJECTOR_4_FAIL",
    "INJECTOR_5_FAIL",
    "INJECTOR_6_FAIL",
    "OVERBOOST",
    "CATALYST_SYSTEM_EFFICIENCY_BELOW_THRESHOLD",
    "SYSTEM_VOLTAGE_LOW",
    "SYSTEM_VOLTAGE_HIGH",
    "",
    "",
    "", // 45 to 47
    "OXS1B1_VUB_LOW_VOLTAGE",
    "OXS1B1_VM_SHORT_VCC",
    "OXS1B1_VM_OPEN_CIRCUIT",
    "VM_SHORT_GND",
    "UN_SHORT_VCC",
    "UN_OPEN_CIRCUIT",
    "UN_SHORT_GND",
    "IAIP_SHORT_VCC",
    "IAIP_OPEN_CIRCUIT",
    "IAIP_SHORT_GND",
    "HEATER_SHORT_VCC",
    "HEATER_OPEN_LOAD",
    "HEATER_SHORT_GND",
    "",
    "",
    "", // 61 to 63
};

struct eTroubleCode
{
    const char* code;
    uint8_t index; // noIndex: known to the unit, but tied to no record.
};

constexpr eTroubleCode troubleCodes[] = {
    {"P0016", noIndex}, {"P0031", 60},      {"P0032", 58},      {"P0037", noIndex}, {"P0038", noIndex},
    {"P0068", noIndex}, {"P0087", noIndex}, {"P0088", noIndex}, {"P0105", 8},       {"P0106", noIndex},
    {"P0107", 6},       {"P0108", 7},       {"P0111", noIndex}, {"P0112", 3},       {"P0113", 4},
    {"P0117", 0},       {"P0118", 1},       {"P0119", 2},       {"P0125", noIndex}, {"P0130", 9},
    {"P0136", 10},      {"P0137", 11},      {"P0138", 12},      {"P0171", 33},      {"P0172", 34},
    {"P0191", noIndex}, {"P0192", 16},      {"P0193", 17},      {"P0194", 18},      {"P0201", 35},
    {"P0202", 36},      {"P0203", 37},      {"P0204", 38},      {"P0205", 39},      {"P0206", 40},
    {"P0219", noIndex}, {"P0220", noIndex}, {"P0234", noIndex}, {"P0301", noIndex}, {"P0325", noIndex},
    {"P0326", noIndex}, {"P0330", noIndex}, {"P0331", noIndex}, {"P0335", noIndex}, {"P0340", noIndex},
    {"P0363", noIndex}, {"P0371", noIndex}, {"P0372", noIndex}, {"P0374", noIndex}, {"P0420", noIndex},
    {"P0460", 13},      {"P0461", noIndex}, {"P0462", 14},      {"P0463", 15},      {"P0500", noIndex},
    {"P0505", noIndex}, {"P0506", noIndex}, {"P0507", noIndex}, {"P0562", noIndex}, {"P0563", noIndex},
    {"P2100", noIndex}, {"P2101", noIndex},
};
} // namespace

const wxString& obd2ErrorName(size_t index)
{
    // The function returns a reference, so the fallback has to be an object that outlives the
    // call.
    static const wxString none;
    return index < errorNames.size() ? errorNames[index] : none;
}

wxString obd2TroubleCode(size_t index)
{
    for (const eTroubleCode& entry : troubleCodes)
    {
        if (entry.index == index)
            return entry.code;
    }
    return {};
}

eObd2RowTexts decodeObd2Record(size_t index, eByteSpan record)
{
    using namespace obd2;
    // Bytes beyond the end of a short record read as 0, so an empty span decodes as a record
    // without an error.
    const auto byte = [&](size_t at) { return at < record.size() ? record[at] : uint8_t{0}; };
    const int sinceError = byte(sinceErrorByte);
    const int sinceClear = byte(sinceClearByte);

    eObd2RowTexts texts;
    texts.sinceError = wxString::Format("%i", sinceError);
    texts.sinceClear = wxString::Format("%i", sinceClear);
    if (sinceError != 0 && sinceClear != 0)
        texts.tint = eObd2Tint::both;
    else if (sinceError != 0)
        texts.tint = eObd2Tint::sinceError;
    else if (sinceClear != 0)
        texts.tint = eObd2Tint::sinceClear;

    const wxString none = "-";
    const wxString code = obd2TroubleCode(index);
    const bool holdsError = sinceError != 0;
    // An error without a table entry, such as OVERBOOST at 41, also shows "-".
    texts.troubleCode = holdsError && !code.empty() ? code : none;
    if (!holdsError)
    {
        // Without an error the measured bytes must not be decoded: a 0 would appear as a coolant
        // temperature of -40. The counters and the tint are already set and stay.
        texts.rpm = texts.load = texts.map = texts.coolant = texts.intakeAir = none;
        return texts;
    }
    texts.rpm = wxString::Format("%i", byte(rpmByte) * rpmPerCount);
    // Byte 128 gives 128 * 100 / 255 = 50.2 and shows "50".
    texts.load = wxString::Format("%.0f", static_cast<double>(static_cast<float>(byte(loadByte) * 100.0 / fullLoad)));
    texts.map = wxString::Format("%i", static_cast<int>(byte(mapByte)));
    // Byte 130 shows 90; the subtraction runs in int, so bytes below 40 give negative
    // temperatures.
    texts.coolant = wxString::Format("%i", byte(coolantByte) - temperatureOffset);
    texts.intakeAir = wxString::Format("%i", byte(intakeAirByte) - temperatureOffset);
    return texts;
}

size_t countObd2Errors(const eObd2Area& area)
{
    size_t count = 0;
    // The last byte read is 63 * 8 + 5 = 509, inside the 512 of the area.
    for (size_t index = 0; index < obd2::records; ++index)
        count += area[index * obd2::recordSize + obd2::sinceErrorByte] != 0 ? 1 : 0;
    return count;
}
