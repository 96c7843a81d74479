// A simulated small device: it answers the enumeration, its selection and the buffer protocol with its own bytes.
#pragma once

#include "Simulator/BusNode.h"

#include "Common/CanFrame.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class eSimSmallDevice : public eBusNode
{
public:
    eSimSmallDevice(const std::array<uint8_t, 8>& address, std::vector<uint8_t> descriptor,
                    std::vector<uint8_t> variables);

    // The replies to one frame from the bus, in order.
    std::vector<eCanFrame> receive(const eCanFrame& frame) override;
    bool isOnBus() const override { return true; }
    uint32_t bitRate() const override { return static_cast<uint32_t>(bitRateKbps) * 1000; }

    std::array<uint8_t, 8> address;
    std::array<uint8_t, 8> versionBytes{0, 3, 0, 12}; // Bootloader 3, firmware 1.2.
    std::array<uint8_t, 32> identity{};
    std::vector<uint8_t> descriptor;
    std::vector<uint8_t> variables;
    std::vector<uint8_t> webAddress;
    bool refuseWrites = false;              // Answers set requests with 0x05.
    bool refuseVerification = false;        // Answers the verification block (0xF8) with 0x05.
    std::vector<uint8_t> verificationBlock; // The last one taken.
    bool silent = false;                    // Answers nothing at all.
    bool selected = false;
    int bitRateKbps = 500;
    int bootloaderRequests = 0;
    int finishRequests = 0;

    // The bootloader: it takes pages of this size, and after the finishing request it starts the firmware that
    // they hold one second later, by this clock (immediately without one).
    uint16_t pageSize = 256;
    bool inBootloader = false;
    int refusePages = 0;          // So many page requests are refused (0x05) before pages are taken again.
    int silentAfterPages = -1;    // Once it has taken so many pages it answers nothing at all.
    bool refuseFinish = false;    // Answers the finishing request (0x01) with 0x05.
    int unansweredSelections = 2; // After the switch to the bootloader, while it starts.
    std::function<uint64_t()> clockMs;

    // Its tools, by tool number: each moves one step on each poll, and then ends with its result.
    struct eTool
    {
        uint8_t steps = 4;
        uint8_t resultCode = 0;
        bool fails = false;
    };
    std::vector<eTool> tools;
    int runningTool = -1;
    uint8_t toolProgress = 0;
    std::vector<uint8_t> cancelledTools;

    // Its stream: raw values by the item's index in the stream section, sent every period by `dueFrames`.
    std::map<size_t, int32_t> streamValues;
    int streamPeriodMs = 100;
    // The stream frames due by that time; nothing while silent or in its bootloader.
    std::vector<eCanFrame> dueFrames(uint64_t nowMs);
    std::vector<uint8_t> flash;
    int pagesTaken = 0;

private:
    void enterBootloader();
    void startFirmware();
    std::vector<eCanFrame> process(uint8_t bufferId, const std::vector<uint8_t>& data);
    std::vector<eCanFrame> acknowledge(uint8_t status) const;
    std::vector<eCanFrame> reply(const std::vector<uint8_t>& data) const;
    std::vector<eCanFrame> runTool(uint8_t bufferId, const std::vector<uint8_t>& data);

    // The request being received.
    bool m_receiving = false;
    std::array<uint8_t, 8> m_header{};
    std::vector<uint8_t> m_data;
    size_t m_expected = 0;
    int m_selectionsToIgnore = 0;
    bool m_restartPending = false;
    uint64_t m_restartAtMs = 0;
    std::optional<uint64_t> m_nextStreamMs;
};

// A simulated firmware image: magic "TSFW", version x 10, then the descriptor and the variables block, each after its
// length (16 bits, high byte first). The simulated bootloader starts what such a payload describes.
std::vector<uint8_t> simFirmwarePayload(uint16_t versionTenths, const std::vector<uint8_t>& descriptor,
                                        const std::vector<uint8_t>& variables, size_t totalSize = 0);

// A firmware file for a small device. A device name, when given, fills the first two extension blocks.
std::vector<uint8_t> simFirmwareFile(const std::vector<uint8_t>& payload, uint16_t versionTenths, uint8_t typeCode,
                                     uint8_t architecture = 0x21, uint8_t clientMajor = 1,
                                     const std::string& deviceName = {});

// The sample devices of the virtual bus: a big-endian one with sections, rules, banks and tools, and a little-endian
// one that names itself.
std::vector<std::unique_ptr<eSimSmallDevice>> simSampleSmallDevices();
