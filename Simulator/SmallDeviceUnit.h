// A simulated small device: it answers the enumeration, its selection and the buffer protocol with its own bytes.
#pragma once

#include "Common/CanFrame.h"

#include <array>
#include <cstdint>
#include <vector>

class eSimSmallDevice
{
public:
    eSimSmallDevice(const std::array<uint8_t, 8>& address, std::vector<uint8_t> descriptor,
                    std::vector<uint8_t> variables);

    // The replies to one frame from the bus, in order.
    std::vector<eCanFrame> receive(const eCanFrame& frame);

    std::array<uint8_t, 8> address;
    std::array<uint8_t, 8> versionBytes{0, 3, 0, 12}; // Bootloader 3, firmware 1.2.
    std::array<uint8_t, 32> identity{};
    std::vector<uint8_t> descriptor;
    std::vector<uint8_t> variables;
    std::vector<uint8_t> webAddress;
    bool refuseWrites = false; // Answers set requests with 0x05.
    bool silent = false;       // Answers nothing at all.
    bool selected = false;
    int bitRateKbps = 500;
    int bootloaderRequests = 0;

private:
    std::vector<eCanFrame> process(uint8_t bufferId, const std::vector<uint8_t>& data);
    std::vector<eCanFrame> acknowledge(uint8_t status) const;
    std::vector<eCanFrame> reply(const std::vector<uint8_t>& data) const;

    // The request being received.
    bool m_receiving = false;
    std::array<uint8_t, 8> m_header{};
    std::vector<uint8_t> m_data;
    size_t m_expected = 0;
};
