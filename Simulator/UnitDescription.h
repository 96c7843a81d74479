#pragma once

#include "Common/Bytes.h"
#include "Model/Channels/ChannelIds.h"
#include "Protocol/PasswordHash.h"

#include <map>
#include <optional>
#include <string>

// The raw value of every channel at one moment, by channel id.
using eChannelValues = std::array<int32_t, maxChannels>;

// What a firmware knows about itself when it is compiled. A plain copy: a unit never looks at the client's model.
struct eUnitDescription
{
    // Of the description that the model has loaded.
    static eUnitDescription fromModel();

    struct eChannel
    {
        uint16_t id;
        double rawPerUnit;
        double offset;
        int32_t minRaw;
        int32_t maxRaw;
    };

    struct eTable
    {
        size_t index;
        double rawPerUnit;
    };

    struct eVariable
    {
        size_t offset;
        size_t size;
    };

    uint16_t configurationVersion = 0;
    uint16_t combinedCrc = 0;
    uint8_t firstRuntimeRegion = 0;
    uint8_t regionCount = 0;
    eHashState passwordHashState{};

    eBytes defaultVariables; // As many bytes as the variable quota.
    eBytes defaultUberBuffer;

    // By full name.
    std::map<std::string, eChannel> channels;
    std::map<std::string, eTable> tables;
    std::map<std::string, eVariable> variables;

    // The channel that a reference in the configuration names.
    std::map<uint16_t, uint16_t> channelsByReference;
};
