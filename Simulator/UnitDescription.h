#pragma once

#include "Common/Bytes.h"
#include "Model/Channels/ChannelIds.h"
#include "Protocol/PasswordHash.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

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
    // The settings that choose an output: their values are output numbers, with bit 7 for a conflict.
    std::vector<eVariable> outputSelectors;

    // The channel that a reference in the configuration names.
    std::map<uint16_t, uint16_t> channelsByReference;
    // A reference to one bit of a channel counts the wide channels (16 bits and more) from this id.
    uint16_t firstWideChannelId = 0;

    // The arrays of the user's elements, in the order in which their items take their names.
    struct eElementArray
    {
        std::string name;
        uint8_t settingsRegion;
        uint8_t runtimeRegion;
        size_t recordSize;
        size_t stateSize;
        bool isVariableSize; // Then each record begins with its length less 6 and the size of its state (u16 each).
        bool hasNames;
    };
    std::vector<eElementArray> elementArrays;

    // The channel ids that the elements' channels of 8, 16 and 32 bits take, a slot each.
    struct eUnifiedPool
    {
        uint16_t firstId = 0;
        uint16_t count = 0;
        uint16_t step = 1;
    };
    std::array<eUnifiedPool, 3> unifiedPools{};

    // The sizes of the parts of a program block, from its structures.
    struct eProgramLayout
    {
        size_t tableHeader = 0;
        size_t numberHeader = 0;
        size_t logicalHeader = 0;
        size_t numberOperation = 0;
        size_t logicalOperation = 0;
    };
    eProgramLayout program;
};
