// The ten engine quantities that the analysis panes know by name.
#pragma once

#include <array>
#include <cstdint>

class wxString;

struct eEngineChannel
{
    const char* name;
    const char* currentName; // In the descriptions that have no channel of the first name.
};

inline constexpr std::array<eEngineChannel, 10> engineChannels{{
    {"ecu.rpm", "engine/rpm"},
    {"ecu.oilPress", "sensors/oilPress"},
    {"ecu.oilTemp", "sensors/oilTemp"},
    {"ecu.clt", "sensors/clt"},
    {"ecu.battery", "ecu/batteryVoltage"},
    {"ecu.lambda1", "sensors/lambda1"},
    {"ecu.lambda2", "sensors/lambda2"},
    {"ecu.egt1", "sensors/egt1"},
    {"ecu.egt2", "sensors/egt2"},
    {"ecu.ignAngle", "ignition/angle"},
}};

inline constexpr const char* engineSpeedName = engineChannels[0].name;

// The channel of that name, else the one that the table gives for it; noChannel when there is neither.
uint16_t findEngineChannel(const wxString& name);
