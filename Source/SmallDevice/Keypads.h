// The CANopen keypads on the small-device bus: found by their vendor id, described in one line, moved to another
// node number or bit rate. SDO requests go to 0x600 + node, replies come on 0x580 + node.
#pragma once

#include "SmallDevice/Port.h"

#include <functional>
#include <optional>
#include <vector>
#include <wx/string.h>

namespace Keypad
{
constexpr uint32_t nmtId = 0x000;
constexpr uint32_t sdoRequestBase = 0x600;
constexpr uint32_t sdoReplyBase = 0x580;
constexpr uint32_t outputFrame1Base = 0x200;
constexpr uint32_t outputFrame2Base = 0x300;
constexpr int firstNode = 16;
constexpr int lastNode = 31;
constexpr uint32_t threeColourVendor = 858;
constexpr uint32_t sevenColourVendor = 994;
constexpr int maxTextLength = 21;
} // namespace Keypad

class eTSKeypad
{
public:
    int nodeNumber = 0;
    int kind = 0; // 1: seven colours ("RGB"), 0: three colours ("RG").
    wxString deviceName;
    wxString hardwareRevision;
    wxString firmwareRevision;
    wxString modelId;
    wxString spareText;

    wxString describe() const;
    // The "Firmware" column: "FW " and the revision, unless the revision names itself so.
    wxString firmwareText() const;
    bool setNodeNumber(eISmallDevicePort& port, int number);
    bool setBitRate(eISmallDevicePort& port, int bitRateIndex) const;
    bool sendOutputFrame1(eISmallDevicePort& port, uint32_t a, uint32_t b, uint32_t c) const;
    bool sendOutputFrame2(eISmallDevicePort& port, uint32_t a, uint32_t b, uint32_t c) const;
    bool readRegister1(eISmallDevicePort& port, uint32_t& value, uint16_t index, uint8_t subIndex,
                       const char* name) const;
    bool readRegister3(eISmallDevicePort& port, wxString& text, uint16_t index, const char* name) const;
    // True when the keypad answers a read of its vendor id at the adapter's present bit rate. Leaves the acceptance
    // range at the keypad's reply id.
    bool answersIdentityRead(eISmallDevicePort& port) const;

private:
    bool sendOutputFrame(eISmallDevicePort& port, uint32_t base, uint32_t a, uint32_t b, uint32_t c) const;
};

// "V1.2" from a revision register: read from the most significant byte when that is "V", else from the least.
wxString keypadRevisionText(uint32_t value);
bool isKeypadTextChar(wxUniChar c);
bool sendSdoRequest(eISmallDevicePort& port, int node, uint8_t command, uint16_t index, uint8_t subIndex);
std::optional<eCanFrame> readSdoReply(eISmallDevicePort& port);

class eTSKeypadList
{
public:
    static constexpr int settleMs = 200;
    static constexpr int replyWindowMs = 100;

    eTSKeypadList(eISmallDevicePort& port, eISmallDeviceClock& clock) : m_port(port), m_clock(clock) {}

    // True when any reply came, from a keypad or not.
    bool discoverKeypads();
    size_t keypadCount() const { return m_keypads.size(); }
    bool empty() const { return m_keypads.empty(); }
    bool hasThreeColourKeypad() const;
    bool sendFoundPattern();
    void startKeypads();
    bool setKeypadsBitRate(int bitRateIndex);
    // The keypads that answer no read at the adapter's present bit rate, in list order. Leaves the acceptance range
    // at the last keypad's reply id.
    std::vector<const eTSKeypad*> unansweringKeypads();

    // Finds the keypads at 500 kbit/s or 1 Mbit/s, offers to move them to the other rate, and ends the program.
    // `openAdapter` opens the adapter as the start-up does.
    void toggleKeypadBitRate(const std::function<bool()>& openAdapter);

    std::vector<eTSKeypad>& keypads() { return m_keypads; }
    const std::vector<eTSKeypad>& keypads() const { return m_keypads; }

private:
    bool traceNextFrame();

    eISmallDevicePort& m_port;
    eISmallDeviceClock& m_clock;
    std::vector<eTSKeypad> m_keypads;
};
