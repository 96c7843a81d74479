#include "Simulator/SmallDeviceKeypad.h"

namespace
{
constexpr uint32_t sdoRequestBase = 0x600;
constexpr uint32_t sdoReplyBase = 0x580;

int kbpsOfSevenColourCode(int code)
{
    switch (code)
    {
    case 0: return 1000;
    case 3: return 250;
    case 4: return 125;
    default: return 500;
    }
}

int kbpsOfThreeColourCode(int code)
{
    switch (code)
    {
    case 0: return 125;
    case 1: return 250;
    default: return 500;
    }
}

std::vector<uint8_t> textBytes(const std::string& text, size_t from)
{
    std::vector<uint8_t> bytes(7, 0);
    for (size_t i = 0; i < 7 && from + i < text.size(); ++i)
        bytes[i] = static_cast<uint8_t>(text[from + i]);
    return bytes;
}
} // namespace

eSimKeypad::eSimKeypad(int node, bool sevenColours, std::string modelId)
    : node(node), sevenColours(sevenColours), vendorId(sevenColours ? 994 : 858)
{
    texts[0x1008] = sevenColours ? "Keypad RGB" : "Keypad RG";
    texts[0x1009] = "HW.2";
    texts[0x100A] = "FW.7";
    texts[0x100B] = std::move(modelId);
}

std::vector<eCanFrame> eSimKeypad::upload(uint16_t index, uint8_t subIndex)
{
    const auto reply = [&](std::array<uint8_t, 8> data) {
        return std::vector<eCanFrame>{eCanFrame::withData(sdoReplyBase + node, data)};
    };
    const auto expedited = [&](uint32_t value) {
        return reply({0x43, uint8_t(index), uint8_t(index >> 8), subIndex, uint8_t(value), uint8_t(value >> 8),
                      uint8_t(value >> 16), uint8_t(value >> 24)});
    };
    if (index == 0x1018 && subIndex == 1)
        return expedited(vendorId);
    if (sevenColours && index == 0x1009)
        return expedited(hardwareRevision);
    if (sevenColours && index == 0x100A)
        return expedited(firmwareRevision);
    const auto text = texts.find(index);
    if (text == texts.end())
        return reply({0x80, uint8_t(index), uint8_t(index >> 8), subIndex}); // Abort.
    // The keypad's own form: seven text bytes in each of the three replies.
    m_segmentText = text->second;
    std::array<uint8_t, 8> first{0x41};
    const std::vector<uint8_t> bytes = textBytes(m_segmentText, 0);
    std::copy(bytes.begin(), bytes.end(), first.begin() + 1);
    return reply(first);
}

std::vector<eCanFrame> eSimKeypad::acknowledgeDownload(uint16_t index, uint8_t subIndex) const
{
    // A write is answered from the node number that it reached, before the keypad takes what it says.
    if (!acknowledgesWrites)
        return {};
    const std::array<uint8_t, 8> data{0x60, uint8_t(index), uint8_t(index >> 8), subIndex};
    return {eCanFrame::withData(sdoReplyBase + node, data)};
}

std::vector<eCanFrame> eSimKeypad::receive(const eCanFrame& frame)
{
    if (frame.isExtended() || frame.remote || frame.dlc != 8)
        return {};
    const auto& d = frame.data;
    if (frame.id == 0 && d[0] == 0x01 && (d[1] == 0 || d[1] == node))
    {
        started = true;
        return {};
    }
    if (frame.id == 0x200u + node || frame.id == 0x300u + node)
    {
        outputs.push_back(frame);
        return {};
    }
    if (frame.id != sdoRequestBase + node)
        return {};
    const uint16_t index = static_cast<uint16_t>(d[1] | d[2] << 8);
    switch (d[0])
    {
    case 0x40: return upload(index, d[3]);
    case 0x60:
    case 0x70:
    {
        std::array<uint8_t, 8> segment{static_cast<uint8_t>(d[0] == 0x60 ? 0x00 : 0x10)};
        const std::vector<uint8_t> bytes = textBytes(m_segmentText, d[0] == 0x60 ? 7 : 14);
        std::copy(bytes.begin(), bytes.end(), segment.begin() + 1);
        return {eCanFrame::withData(sdoReplyBase + node, segment)};
    }
    case 0x2F: // Seven colours: one byte.
    {
        const std::vector<eCanFrame> ack = acknowledgeDownload(index, d[3]);
        if (index == 0x2013)
            node = d[4];
        else if (index == 0x2010 && !keepsBitRate)
            bitRateKbps = kbpsOfSevenColourCode(d[4]);
        return ack;
    }
    case 0x23: // Three colours: object 0x6500 sub 1, a command and its argument.
    {
        const std::vector<eCanFrame> ack = acknowledgeDownload(index, d[3]);
        if (index == 0x6500 && d[3] == 1 && d[4] == 0x70)
            node = d[5];
        else if (index == 0x6500 && d[3] == 1 && d[4] == 0x11 && !keepsBitRate)
            bitRateKbps = kbpsOfThreeColourCode(d[5]);
        return ack;
    }
    default: return {};
    }
}
