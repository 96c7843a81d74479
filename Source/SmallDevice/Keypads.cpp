/*
 * Drives the keypads with single eight-byte frames through one shared port. Discovery fills the
 * list: it starts the nodes, asks them all for a vendor id, then reads the texts of each
 * recognised one, and the other list methods act on what it found. A keypad's kind chooses the
 * object and byte layout of its writes. The port's acceptance range is shared state that discovery
 * and the identity read narrow, so whoever needs other frames afterwards must widen it. The rate
 * toggle strings these steps together and needs the adapter to change rate after the keypads were
 * told.
 */
#include "SmallDevice/Keypads.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"

#include <array>

using namespace Keypad;

namespace
{
constexpr int sdoReplyTimeoutMs = 500;
constexpr uint8_t uploadRequest = 0x40;
constexpr uint8_t segmentRequest0 = 0x60;
constexpr uint8_t segmentRequest1 = 0x70;
constexpr uint8_t downloadOneByte = 0x2F;
constexpr uint8_t downloadFourBytes = 0x23;
// Command 1 followed by node 0, which CANopen takes as a start for all nodes at once.
constexpr uint8_t startAllNodes[8] = {0x01};
// The first four bytes of a good answer: a four-byte upload, object 0x1018 with its low byte
// first, sub-index 1. The vendor id follows in the other four.
constexpr uint8_t vendorReply[4] = {0x43, 0x18, 0x10, 0x01};
constexpr uint16_t identityObject = 0x1018;
constexpr uint32_t allOnes = 0xFFFFFFFF;

// Bytes 5A 03 00 00 give 0x35A, which is 858, the three-colour vendor. Each byte is widened before
// its shift, so a high top byte cannot run into the sign bit of an int.
uint32_t loadU32Le(const uint8_t* at)
{
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

// Callers list just the leading bytes; the array's remaining elements are zero.
bool writeFrame(eISmallDevicePort& port, uint32_t id, const std::array<uint8_t, 8>& data)
{
    return port.write(eCanFrame::withData(id, data));
}

void traceFrame(const eCanFrame& frame)
{
    const auto& d = frame.data;
    debugTrace("frame 0x%03X:  %02X %02X %02X %02X  --  %02X %02X %02X %02X\n", frame.plainId(), d[0], d[1], d[2], d[3],
               d[4], d[5], d[6], d[7]);
}

// Index 0 is 1 Mbit/s and index 1 is 500 kbit/s, as in toggleKeypadBitRate. An index outside the
// table falls back to code 2, the one for 500 kbit/s.
int sevenColourCode(int index)
{
    constexpr int codes[] = {0, 2, 3, 4};
    return index >= 0 && index < 4 ? codes[index] : 2;
}

// These codes fall as the index rises, unlike the seven-colour ones: index 3 gives 0 here and 4
// there. The two tables cannot be exchanged.
int threeColourCode(int index)
{
    constexpr int codes[] = {2, 2, 1, 0}; // No code for 1 Mbit/s: it gets 500 kbit/s.
    return index >= 0 && index < 4 ? codes[index] : 2;
}
} // namespace

bool isKeypadTextChar(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '.' ||
           c == '_';
}

wxString keypadRevisionText(uint32_t value)
{
    const bool fromTop = (value >> 24) == 'V';
    wxString text;
    for (int i = 0; i < 4; ++i)
    {
        const wxUniChar c = static_cast<char>((value >> (8 * (fromTop ? 3 - i : i))) & 0xFF);
        text += isKeypadTextChar(c) ? c : wxUniChar('?');
    }
    return text;
}

// The index goes out low byte first, so 0x1018 is sent as 18 10. For node 16 the frame's id is
// 0x610.
bool sendSdoRequest(eISmallDevicePort& port, int node, uint8_t command, uint16_t index, uint8_t subIndex)
{
    return writeFrame(port, sdoRequestBase | (node & 0xFF),
                      {command, static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), subIndex});
}

// Skips shorter frames, and each further read starts a new timeout. Neither the sender nor the
// object is checked, so the caller must first narrow the acceptance range to the one node it asks.
std::optional<eCanFrame> readSdoReply(eISmallDevicePort& port)
{
    uint16_t errors = 0;
    while (std::optional<eCanFrame> frame = port.read(sdoReplyTimeoutMs, errors))
        if (frame->dlc == 8)
            return frame;
    return std::nullopt;
}

wxString eTSKeypad::describe() const
{
    wxString text = "keypad ";
    // The digits are swapped for display: a model id that begins with "PKP24" reads as "4x2". The
    // length is tested before the digits are indexed.
    if (modelId.StartsWith("PKP") && modelId.length() >= 5 && wxIsdigit(modelId[3]) && wxIsdigit(modelId[4]))
        text += wxString::Format("%cx%c ", modelId[4], modelId[3]);
    return text + (kind == 1 ? "RGB" : "RG");
}

wxString eTSKeypad::firmwareText() const
{
    // A three-colour keypad's revision text may carry the prefix itself ("FW.7").
    return firmwareRevision.Upper().StartsWith("FW") ? firmwareRevision : "FW " + firmwareRevision;
}

// The write goes to the old number, because the field changes only after the port has taken the
// frame. No reply is awaited, so true does not mean that the keypad agreed. Seven-colour keypads
// take the number in object 0x2013, three-colour ones as the second data byte of 0x6500, sub-index
// 1.
bool eTSKeypad::setNodeNumber(eISmallDevicePort& port, int number)
{
    const uint8_t n = static_cast<uint8_t>(number);
    const std::array<uint8_t, 8> data = kind == 1
                                            ? std::array<uint8_t, 8>{downloadOneByte, 0x13, 0x20, 0x00, n}
                                            : std::array<uint8_t, 8>{downloadFourBytes, 0x00, 0x65, 0x01, 0x70, n};
    if (!writeFrame(port, sdoRequestBase | (nodeNumber & 0xFF), data))
        return false;
    nodeNumber = n;
    return true;
}

// Leaves the keypad's answer unread in the port; setKeypadsBitRate collects frames after all the
// writes. Index 1 sends 2F 10 20 00 02 to a seven-colour keypad and 23 00 65 01 11 02 to a
// three-colour one.
bool eTSKeypad::setBitRate(eISmallDevicePort& port, int bitRateIndex) const
{
    const std::array<uint8_t, 8> data =
        kind == 1
            ? std::array<uint8_t, 8>{downloadOneByte, 0x10, 0x20, 0x00, uint8_t(sevenColourCode(bitRateIndex))}
            : std::array<uint8_t, 8>{downloadFourBytes, 0x00, 0x65, 0x01, 0x11, uint8_t(threeColourCode(bitRateIndex))};
    return writeFrame(port, sdoRequestBase | (nodeNumber & 0xFF), data);
}

bool eTSKeypad::sendOutputFrame(eISmallDevicePort& port, uint32_t base, uint32_t a, uint32_t b, uint32_t c) const
{
    std::array<uint8_t, 8> data{};
    if (kind == 1)
        data = {uint8_t(a), uint8_t(b), uint8_t(c)};
    else
        data = {uint8_t(a), uint8_t(((a >> 8) & 0x0F) | (b & 0x0F) << 4), uint8_t(b >> 4)};
    return writeFrame(port, base | (nodeNumber & 0xFF), data);
}

bool eTSKeypad::sendOutputFrame1(eISmallDevicePort& port, uint32_t a, uint32_t b, uint32_t c) const
{
    return sendOutputFrame(port, outputFrame1Base, a, b, c);
}

bool eTSKeypad::sendOutputFrame2(eISmallDevicePort& port, uint32_t a, uint32_t b, uint32_t c) const
{
    return sendOutputFrame(port, outputFrame2Base, a, b, c);
}

bool eTSKeypad::readRegister1(eISmallDevicePort& port, uint32_t& value, uint16_t index, uint8_t subIndex,
                              const char* name) const
{
    const bool sent = sendSdoRequest(port, nodeNumber, uploadRequest, index, subIndex);
    const std::optional<eCanFrame> reply = sent ? readSdoReply(port) : std::nullopt;
    // The upper four bits are 4 in an answer that carries data; a refusal has another value there.
    if (reply && (reply->data[0] >> 4) == 4)
    {
        value = loadU32Le(&reply->data[4]);
        debugTrace("readRegister1: %20s: %04X\n", name, value);
        return true;
    }
    debugTrace("readRegister1: FAILED to get %s\n", name);
    value = 0;
    // The result tells whether the node answered at all. After a refusal it is true with a value
    // of 0.
    return sent && reply;
}

// Reads a text in three exchanges: the opening request, then two segments whose commands differ in
// the toggle bit that CANopen wants alternated. The first missing reply ends the loop, which
// spares the remaining timeouts, and leaves the text empty.
bool eTSKeypad::readRegister3(eISmallDevicePort& port, wxString& text, uint16_t index, const char* name) const
{
    std::vector<eCanFrame> replies;
    const uint8_t commands[] = {uploadRequest, segmentRequest0, segmentRequest1};
    for (const uint8_t command : commands)
    {
        const bool sent = command == uploadRequest ? sendSdoRequest(port, nodeNumber, command, index, 0)
                                                   : writeFrame(port, sdoRequestBase | (nodeNumber & 0xFF), {command});
        std::optional<eCanFrame> reply = sent ? readSdoReply(port) : std::nullopt;
        if (!reply)
            break;
        replies.push_back(*reply);
    }
    const bool complete = replies.size() == std::size(commands);
    if (complete && (replies[0].data[0] >> 4) == 4)
    {
        text.clear();
        // All three replies are searched, so a short text sent within the first one is found too.
        // The character test drops the echoed index, such as 08 10 00 for object 0x1008, and any
        // padding zeros.
        for (const eCanFrame& reply : replies)
            for (size_t i = 1; i < 8; ++i)
                if (const wxUniChar c = static_cast<char>(reply.data[i]); isKeypadTextChar(c))
                    text += c;
        debugTrace("readRegister3: %20s: %s\n", name, text);
    }
    else
    {
        debugTrace("readRegister3: FAILED to get %s\n", name);
        text.clear();
    }
    return complete;
}

bool eTSKeypadList::discoverKeypads()
{
    m_keypads.clear();
    m_clock.sleepMs(settleMs);
    // Lets through the ids 0x590 to 0x59F, the replies of nodes 16 to 31.
    m_port.setAcceptanceRange(sdoReplyBase + firstNode, sdoReplyBase + lastNode);
    if (!writeFrame(m_port, nmtId, {startAllNodes[0]}))
    {
        debugTrace("failed to send frame\n");
        return false;
    }
    m_clock.sleepMs(settleMs);
    // All nodes are asked before anything is read, so absent nodes do not cost a timeout each.
    for (int node = firstNode; node <= lastNode; ++node)
        sendSdoRequest(m_port, node, uploadRequest, identityObject, 1);
    m_clock.sleepMs(settleMs);

    std::vector<eCanFrame> replies;
    uint16_t errors = 0;
    // Ends at the first silent window, or at 32 full-length replies. All of them are gathered
    // before the texts are read, because those reads take frames from the same port and would
    // swallow waiting identity replies.
    while (replies.size() < 32)
    {
        const std::optional<eCanFrame> frame = m_port.read(replyWindowMs, errors);
        if (!frame)
            break;
        if (frame->dlc == 8)
            replies.push_back(*frame);
    }

    for (const eCanFrame& frame : replies)
    {
        // Signed arithmetic makes an id below the reply base negative, so the range test rejects
        // it.
        const int node = static_cast<int>(frame.plainId()) - static_cast<int>(sdoReplyBase);
        if (node < 0 || node >= 32 || !std::equal(std::begin(vendorReply), std::end(vendorReply), frame.data.begin()))
            continue;
        const uint32_t vendor = loadU32Le(&frame.data[4]);
        debugTrace("Got VendorID from node 0x%02X: VendorID=%03X", node, vendor);
        if (vendor != threeColourVendor && vendor != sevenColourVendor)
        {
            debugTrace(" (NOT RECOGNIZED)\n");
            continue;
        }
        eTSKeypad keypad;
        keypad.nodeNumber = node;
        keypad.kind = vendor == sevenColourVendor ? 1 : 0;
        // From here on only this node can answer, which readSdoReply relies on.
        m_port.setAcceptanceRange(sdoReplyBase + node, sdoReplyBase + node);
        debugTrace(" %s\n", keypad.kind == 1 ? "[7 colors (RGB)]" : "[3 colors (RG)]");
        keypad.readRegister3(m_port, keypad.deviceName, 0x1008, "Device Name");
        // Seven-colour keypads hold their revisions as four characters in one register,
        // three-colour ones as segmented text. A read that fails leaves its field without a usable
        // text, but the keypad still joins the list.
        if (keypad.kind == 1)
        {
            uint32_t hardware = 0, firmware = 0;
            keypad.readRegister1(m_port, hardware, 0x1009, 0, "Hardware Revision");
            keypad.readRegister1(m_port, firmware, 0x100A, 0, "Firmware Revision");
            keypad.hardwareRevision = keypadRevisionText(hardware);
            keypad.firmwareRevision = keypadRevisionText(firmware);
        }
        else
        {
            keypad.readRegister3(m_port, keypad.hardwareRevision, 0x1009, "Hardware Revision");
            keypad.readRegister3(m_port, keypad.firmwareRevision, 0x100A, "Firmware Revision");
        }
        keypad.readRegister3(m_port, keypad.modelId, 0x100B, "Model ID");
        m_keypads.push_back(std::move(keypad));
    }
    return !replies.empty();
}

bool eTSKeypadList::hasThreeColourKeypad() const
{
    return std::any_of(m_keypads.begin(), m_keypads.end(), [](const eTSKeypad& k) { return k.kind == 0; });
}

// The first frame carries 00 FF 00 for seven colours and 00 F0 FF for three; the second is all
// zeros.
bool eTSKeypadList::sendFoundPattern()
{
    bool sent = true;
    for (const eTSKeypad& keypad : m_keypads)
    {
        keypad.sendOutputFrame1(m_port, 0, allOnes, 0);
        sent = keypad.sendOutputFrame2(m_port, 0, 0, 0);
    }
    return sent;
}

void eTSKeypadList::startKeypads()
{
    if (!writeFrame(m_port, nmtId, {startAllNodes[0]}))
        return;
    for (const eTSKeypad& keypad : m_keypads)
    {
        keypad.sendOutputFrame1(m_port, 0xFFFF, 0, 0);
        keypad.sendOutputFrame2(m_port, 0xFFFF, allOnes, 0xFFFF);
    }
}

bool eTSKeypadList::traceNextFrame()
{
    uint16_t errors = 0;
    const std::optional<eCanFrame> frame = m_port.read(sdoReplyTimeoutMs, errors);
    if (frame)
        traceFrame(*frame);
    else
        debugTrace("No frame\n");
    return frame.has_value();
}

// Every keypad is told before any wait, then one frame is awaited per keypad. The adapter must
// still be at the old rate here; the caller changes it afterwards. An empty list sends nothing and
// counts as success.
bool eTSKeypadList::setKeypadsBitRate(int bitRateIndex)
{
    if (m_keypads.empty())
        return true;
    for (const eTSKeypad& keypad : m_keypads)
        keypad.setBitRate(m_port, bitRateIndex);
    bool read = false;
    for (size_t i = 0; i < m_keypads.size(); ++i)
        read = traceNextFrame();
    return read;
}

bool eTSKeypad::answersIdentityRead(eISmallDevicePort& port) const
{
    const uint32_t replyId = sdoReplyBase | (nodeNumber & 0xFF);
    port.setAcceptanceRange(replyId, replyId);
    // What waits in the adapter came before the question: an acknowledgement of the rate's write at the old rate, or
    // a late reply. Only the answer to this read tells that the keypad hears the new rate.
    uint16_t errors = 0;
    while (port.read(0, errors))
    {
    }
    if (!sendSdoRequest(port, nodeNumber, uploadRequest, identityObject, 1))
        return false;
    while (const std::optional<eCanFrame> reply = port.read(sdoReplyTimeoutMs, errors))
    {
        const auto& d = reply->data;
        // The echoed object and sub-index must match too, so a late answer to another read does
        // not count.
        const bool uploaded =
            (d[0] >> 4) == 4 && d[1] == (identityObject & 0xFF) && d[2] == (identityObject >> 8) && d[3] == 1;
        if (reply->plainId() == replyId && reply->dlc == 8 && uploaded)
            return true;
    }
    return false;
}

// The pointers lead into m_keypads and hold only until that list is next changed, for instance by
// a new discovery.
std::vector<const eTSKeypad*> eTSKeypadList::unansweringKeypads()
{
    std::vector<const eTSKeypad*> missing;
    for (const eTSKeypad& keypad : m_keypads)
        if (!keypad.answersIdentityRead(m_port))
            missing.push_back(&keypad);
    return missing;
}

void eTSKeypadList::toggleKeypadBitRate(const std::function<bool()>& openAdapter)
{
    constexpr int at500 = 1, at1000 = 0;
    m_port.setBitRate(at500);
    openAdapter();
    int found = at500;
    // The search and the switch wait for the keypads on a thread of their own, so that no window freezes meanwhile.
    awaitBehindProgress(theAppTitle, "Searching for keypads...", [&] {
        debugTrace("-----------------------------------\n");
        // The second rate is tried only when no reply came at the first; a reply from an
        // unrecognised device also ends the search.
        if (!discoverKeypads())
        {
            m_port.setBitRate(at1000);
            discoverKeypads();
            found = at1000;
        }
        debugTrace("-----------------------------------\n");
        debugTrace("%i keypads\n", static_cast<int>(m_keypads.size()));
        // Discovery leaves the range on reply ids alone, so it is opened to all ids again.
        m_port.setAcceptanceRange(0, allOnes);
        sendFoundPattern();
        return true;
    });

    const int count = static_cast<int>(m_keypads.size());
    if (m_keypads.empty())
        showMessageBox(wxString::Format("Found: %i keypad(s)", count), wxOK, theAppTitle);
    else
    {
        const int foundK = found == at500 ? 500 : 1000;
        const int otherK = found == at500 ? 1000 : 500;
        const wxString question = wxString::Format("Found %i at %i K\n", count, foundK) +
                                  wxString::Format("\nDo you want to change speed to %i K?", otherK);
        if (showMessageBox(question, wxYES_NO, theAppTitle) == wxYES)
        {
            const int other = found == at500 ? at1000 : at500;
            awaitBehindProgress(theAppTitle, wxString::Format("Changing the keypads to %i K...", otherK), [&] {
                // The order matters: the keypads hear the request at the old rate, get time to
                // change, and only then does the adapter follow. The start frame goes out last, at
                // the new rate.
                setKeypadsBitRate(other);
                m_clock.sleepMs(500);
                m_port.setBitRate(other);
                m_clock.sleepMs(1000);
                startKeypads();
                return true;
            });
        }
    }
    thePrompter->quit(0);
}
