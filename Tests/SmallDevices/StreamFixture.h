// A ready device made from a built descriptor, with the window's stream state, channel list and variable rows.
#pragma once

#include "SmallDevice/Device.h"
#include "SmallDevice/VariableRows.h"

#include "Simulator/SmallDeviceDescriptors.h"

#include <gtest/gtest.h>

inline std::unique_ptr<eTSDevice> readyDevice(const eSimDescriptorBuilder& builder)
{
    auto device = std::make_unique<eTSDevice>();
    wxString message;
    EXPECT_TRUE(device->setDescriptorBytes(builder.build(), message)) << message;
    const std::vector<uint8_t> variables = simDefaultVariables(builder);
    device->setVariablesBytes(variables);
    device->setState(eTSDevice::ready);
    return device;
}

struct eActiveDevice
{
    explicit eActiveDevice(const eSimDescriptorBuilder& builder) : device(readyDevice(builder))
    {
        std::vector<wxString> notices;
        rows.build(state, channels, *device, notices);
        buildNotices = notices;
    }

    const eTSVariableEntry& entry(const wxString& name) const
    {
        for (const eTSVariableEntry& e : device->descriptor()->entries())
            if (e.name == name)
                return e;
        throw std::runtime_error("no such entry");
    }

    size_t rowOf(const wxString& label) const
    {
        for (size_t i = 0; i < rows.rows().size(); ++i)
            if (rows.rows()[i].label == label)
                return i;
        throw std::runtime_error("no such row");
    }

    const std::string& value(size_t row) const { return channels.rows().at(row).value; }

    void receive(uint32_t id, std::array<uint8_t, 8> data)
    {
        eCanFrame frame{.id = id, .dlc = 8, .data = data};
        channels.decodeStreamFrame(state, frame);
    }

    std::unique_ptr<eTSDevice> device;
    eTSStreamState state;
    eTSChannelList channels;
    eTSVariableRows rows;
    std::vector<wxString> buildNotices;
};
