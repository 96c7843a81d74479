// A simulated CANopen keypad: it answers SDO reads of its identity objects and takes writes of its node number and
// bit rate.
#pragma once

#include "Simulator/BusNode.h"

#include <map>
#include <string>

class eSimKeypad : public eBusNode
{
public:
    eSimKeypad(int node, bool sevenColours, std::string modelId);

    std::vector<eCanFrame> receive(const eCanFrame& frame) override;
    bool isOnBus() const override { return true; }
    uint32_t bitRate() const override { return bitRateKbps * 1000u; }

    int node;
    bool sevenColours;
    uint32_t vendorId;
    std::map<uint16_t, std::string> texts;  // 0x1008 to 0x100B; a seven-colour keypad has numbers at 0x1009, 0x100A.
    uint32_t hardwareRevision = 0x56312E32; // "V1.2" from the most significant byte.
    uint32_t firmwareRevision = 0x332E3156; // "V1.3" from the least.
    int bitRateKbps = 500;
    bool keepsBitRate = false;      // Takes no write of a new bit rate.
    bool acknowledgesWrites = true; // Answers each write as a CANopen node does.
    bool started = false;
    std::vector<eCanFrame> outputs; // The output frames it was sent.

private:
    std::vector<eCanFrame> upload(uint16_t index, uint8_t subIndex);
    std::vector<eCanFrame> acknowledgeDownload(uint16_t index, uint8_t subIndex) const;

    std::string m_segmentText; // Of the text being read.
};
