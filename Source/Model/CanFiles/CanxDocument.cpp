/*
 * Builds a CANX document from a transmit frame's settings and writes such documents as XML.
 * canxFromTransmitFrame walks the checked slots with a running bit position, and for each exported
 * slot canxChannelLayout picks the container and canxChannelId a unique id. Optional values that
 * were left unset there become missing attributes in canxToXml, so the layout decides which
 * attributes a channel has.
 */
#include "Model/CanFiles/CanxDocument.h"

#include "Common/Xml.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"

#include <wx/xml/xml.h>

#include <map>

namespace
{
constexpr uint32_t firstElementChannel = 2048; // Element channels, constants and bits are not exported.

// A value of zero is written; only an unset one leaves the attribute out.
void setOptional(wxXmlNode* node, const char* name, const std::optional<int>& value)
{
    if (value)
        setXmlAttr(node, name, wxString::Format("%i", *value));
}

// "tx_speed" becomes "rx_speed" and "speed" becomes "rx_speed" too, while a bare "tx_" has nothing
// after the prefix and becomes "rx_tx_".
wxString receivedName(const wxString& name)
{
    if (name.StartsWith("tx_") && name.length() > 3)
        return "rx_" + name.Mid(3);
    return "rx_" + name;
}
}

std::unique_ptr<wxXmlDocument> canxToXml(const eCanxDocument& document)
{
    auto xml = std::make_unique<wxXmlDocument>();
    xml->SetVersion("1.0");
    xml->SetFileEncoding("UTF-8");
    wxXmlNode* root = addXmlChild(nullptr, "CANbuseXport");
    xml->SetRoot(root);
    for (const eCanxMessage& message : document.messages)
    {
        // The identifier 0x123 is written as "123" without the prefix, as "0x123" with it, and as
        // "0x00000123" when it is also extended.
        const wxString canId = !message.prefixedCanId ? wxString::Format("%X", message.canId)
                               : message.extended     ? wxString::Format("0x%08X", message.canId)
                                                      : wxString::Format("0x%03X", message.canId);
        wxXmlNode* mob = addXmlChild(root, "mob", {{"id", message.id}, {"canbusID", canId}});
        setOptional(mob, "canbusIF", message.canbusIF);
        setOptional(mob, "width", message.width);
        setXmlAttr(mob, "ext", message.extended ? "1" : "0");
        for (const eCanxFrame& frame : message.frames)
        {
            wxXmlNode* frameNode = addXmlChild(mob, "frame");
            setOptional(frameNode, "frequency", frame.frequency);
            setOptional(frameNode, "offset", frame.offset);
            if (!frame.id.empty())
                setXmlAttr(frameNode, "id", frame.id);
            for (const eCanxChannel& channel : frame.channels)
            {
                wxXmlNode* node = addXmlChild(frameNode, "channel", {{"id", channel.id}, {"type", channel.type}});
                setOptional(node, "byteOffset", channel.byteOffset);
                setOptional(node, "bitCount", channel.bitCount);
                setOptional(node, "bitPosition", channel.bitPosition);
                setOptional(node, "min", channel.min);
                setOptional(node, "max", channel.max);
                setOptional(node, "decimalPlaces", channel.decimalPlaces);
                setOptional(node, "multiplier", channel.multiplier);
                setOptional(node, "divider", channel.divider);
                setOptional(node, "offset", channel.offset);
                if (!channel.unit.empty())
                    setXmlAttr(node, "unit", channel.unit);
            }
        }
    }
    return xml;
}

bool saveCanxFile(const eCanxDocument& document, const wxString& path)
{
    return saveXmlFile(*canxToXml(document), path);
}

wxString canxChannelId(const wxString& name, const std::vector<wxString>& taken)
{
    wxString base = "c_" + name;
    base.Replace("/", "_");
    const auto isFree = [&](const wxString& id) { return std::ranges::find(taken, id) == taken.end(); };
    wxString id = base.Left(maxCanxIdLength);
    // Tested after the cut, since two long names may differ only in the part cut off. With "c_RPM"
    // taken the next is "c_RPM_2"; the base is shortened to make room, so the number survives the
    // length limit.
    for (int number = 2; !isFree(id); ++number)
    {
        const wxString suffix = wxString::Format("_%i", number);
        id = base.Left(maxCanxIdLength - suffix.length()) + suffix;
    }
    return id;
}

eCanxChannel canxChannelLayout(int firstBit, int bits, bool isSigned, bool bigEndian)
{
    const int byte = firstBit / 8;
    const int bitInByte = firstBit & 7;
    const int end = firstBit + bits;
    const wxString sign = isSigned ? "s" : "u";
    const wxString suffix = bigEndian ? "-be" : "-le";

    eCanxChannel channel;
    // Whole aligned values need no bit count or position, and both stay unset.
    if (bitInByte == 0 && (bits == 8 || bits == 16 || bits == 32))
    {
        channel.type = bits == 8 ? sign + "8" : wxString::Format("%s%i%s", sign, bits, suffix);
        channel.byteOffset = byte;
        return channel;
    }
    if ((end + 7) / 8 <= byte + 2)
    {
        const bool oneByte = (end + 7) / 8 == byte + 1;
        const int width = oneByte ? 8 : 16;
        channel.type = oneByte ? sign + "8" : sign + "16" + suffix;
        channel.byteOffset = byte;
        channel.bitCount = bits;
        // Positions count from the container's lowest bit, which for big-endian lies at its end.
        // Ten bits from bit 12 end at 22 and span bytes 1 and 2: the position is 16 + 8 - 22 = 2
        // for big-endian and 4 for little-endian.
        channel.bitPosition = bigEndian ? width + 8 * byte - end : bitInByte;
        return channel;
    }
    // Anything spanning more than two bytes is placed in the whole frame, without a byte offset.
    // Twenty bits from bit 4 get position 64 - 24 = 40 for big-endian and 4 for little-endian.
    channel.type = sign + "64" + suffix;
    channel.bitCount = bits;
    channel.bitPosition = bigEndian ? (64 - end) & 0xFF : firstBit;
    return channel;
}

eCanxDocument canxFromTransmitFrame(const eTransmitFrameSettings& settings, const eValidatedFrame& checked)
{
    eCanxMessage message;
    message.id = receivedName(settings.name);
    // The low 29 bits are the identifier and bit 29 is the extended flag: 0x20000123 gives 0x123,
    // extended.
    message.canId = settings.canId & 0x1FFFFFFF;
    message.canbusIF = 1;
    message.extended = (settings.canId & (1u << 29)) != 0;

    eCanxFrame frame;
    frame.frequency = settings.frequency;
    std::map<uint32_t, uint8_t> written;
    std::vector<wxString> ids;
    int firstBit = 0;
    for (const eValidatedSlot& slot : checked.slots)
    {
        const int bits = transmitFormat::bits(slot.format);
        const bool exported = slot.channel != channelRef::undefined && slot.channel < firstElementChannel;
        const auto previous = written.find(slot.channel);
        // A channel repeated in the format it was last exported in is left out; in another format
        // it is exported again, under a numbered id.
        if (exported && (previous == written.end() || previous->second != slot.format))
        {
            written[slot.channel] = slot.format;
            eCanxChannel channel =
                canxChannelLayout(firstBit, bits, transmitFormat::isSigned(slot.format), settings.bigEndian);
            channel.id = canxChannelId(channelRefToName(slot.channel), ids);
            ids.push_back(channel.id);
            // A power of ten up to 1000 becomes decimal places, so 100 gives 2; another factor,
            // such as 4, becomes the divider.
            switch (slot.multiplier)
            {
            case 0:
            case 1: break;
            case 10: channel.decimalPlaces = 1; break;
            case 100: channel.decimalPlaces = 2; break;
            case 1000: channel.decimalPlaces = 3; break;
            default: channel.divider = slot.multiplier; break;
            }
            frame.channels.push_back(channel);
        }
        // Slots that are not exported still take up their bits. With three 16-bit slots and the
        // middle one undefined, the third must start at bit 32.
        firstBit += bits;
    }
    message.frames.push_back(std::move(frame));
    return {{std::move(message)}};
}
