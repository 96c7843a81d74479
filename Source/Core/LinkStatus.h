#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

// The status bar fields that the link writes, by their index in the bar.
enum class eStatusField
{
    Connection = 0,
    TriggerSync = 1,
    EngineState = 2,
    Adapter = 3,
    Can1 = 4,
    Can2 = 5,
    UsbLogger = 6,
    UsbBufferUsage = 7,
    BoardTemperature = 8,
    SavingLog = 9,
    Firmware = 10,
    DeviceType = 11,
    Stack = 13,
};

// Why a unit that answers is not connected. It is left alone until it leaves the bus or the user asks for it.
enum class eDeviceRefusal
{
    None,
    Incompatible,
    Locked,
};

// How a field should be coloured.
enum class eStatusLevel
{
    Plain,
    Good,
    Warning,
    Bad,
};

// A field's value, without its prefix.
struct eStatusText
{
    bool operator==(const eStatusText&) const = default;

    wxString text;
    eStatusLevel level = eStatusLevel::Plain;
};

// The alarms to show on the tool bar.
struct eAlarmDisplay
{
    static constexpr size_t maxLabels = 8;

    bool operator==(const eAlarmDisplay&) const = default;

    std::vector<wxString> labels; // With their surrounding blanks.
    bool whiteOnRed = true;       // Otherwise black on yellow: the labels blink.
};
