/*
 * Follows a transmit frame from the settings a user types to the stored record and the exported
 * CANX description. The tests fill an eTransmitFrameSettings and run checkTransmitFrame, which
 * either reports a problem with its field and slot or fills an eValidatedFrame with resolved
 * channels. Storing and exporting take the settings together with that validated frame, so the
 * check has to pass first; the layout test builds its validated frame by hand instead.
 */
#include "Model/CanFrames/TransmitFrame.h"
#include "Common/Xml.h"
#include "Model/CanFiles/CanxDocument.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"

#include <wx/xml/xml.h>

using testing::HasSubstr;

namespace
{
class TransmitFrames : public eModelTest
{
protected:
    TransmitFrames()
    {
        for (const char* name : {"a", "b", "c"})
            addNumber(name);
    }

    eTransmitFrameSettings frame(uint32_t canId = 0x123, int bus = 0)
    {
        eTransmitFrameSettings s;
        s.name = "tx_engine";
        s.canId = canId;
        s.bus = bus;
        return s;
    }

    // The first problem's message, or "" when the frame passes.
    std::string problem(const eTransmitFrameSettings& s, int otherFrames = 0, bool confirm = true)
    {
        // The load of otherFrames is reported for bus 0 alone, so a frame on bus 1 sees an idle
        // bus. The validated frame is a side result in checked, which tests read right after this
        // call; the next call works on the same object.
        const auto found = checkTransmitFrame(
            s, -1, [&] { return confirm; }, [&](int bus) { return bus == 0 ? otherFrames : 0; }, checked);
        return found ? found->message.utf8_string() : "";
    }

    eValidatedFrame checked;
};
}

TEST_F(TransmitFrames, TheIdsOfThePcLinkAreRefusedOnCan1Only)
{
    const std::string reserved =
        "ID=0x12 on CAN1 is used internally by PC<=>device communication.\nPlease choose different CANbus ID.";
    EXPECT_EQ(problem(frame(0x12)), reserved);
    // The same number passes on bus 1, and on bus 0 with the extended flag, so bus, frame type and
    // number decide together.
    EXPECT_EQ(problem(frame(0x12, 1)), "");
    EXPECT_EQ(problem(frame(0x12 | extendedCanIdFlag)), "");
    // Both edges of two reserved ranges: 0x11 and 0x18 lie just outside 0x12 to 0x17, 0x31 and
    // 0x36 just outside 0x32 to 0x35.
    for (const uint32_t id : {0x11u, 0x18u, 0x31u, 0x36u})
        EXPECT_EQ(problem(frame(id)), "") << id;
    for (const uint32_t id : {0x17u, 0x32u, 0x35u})
        EXPECT_THAT(problem(frame(id)), HasSubstr("used internally")) << id;

    // Identifier 0 is allowed after a question: a yes gives no problem, a no stops the check and
    // points to the identifier field.
    EXPECT_FALSE(checkTransmitFrame(
        frame(0), -1, [] { return true; }, [](int) { return 0; }, checked));
    const auto edit = checkTransmitFrame(
        frame(0), -1, [] { return false; }, [](int) { return 0; }, checked);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->field, eTransmitField::canId);
}

TEST_F(TransmitFrames, CyclicFramesOfABusAreLimitedTo500ASecond)
{
    eTransmitFrameSettings s = frame();
    // The frame's own rate is added to the load of its bus: 450 + 51 = 501 is refused, 450 + 50 =
    // 500 just fits. A triggered frame is not held to this limit.
    s.frequency = 51;
    EXPECT_EQ(problem(s, 450), "Too many frames exported to CAN1: 501 (500 frames maximum).");
    s.frequency = 50;
    EXPECT_EQ(problem(s, 450), "");
    s.frequency = 51;
    s.bus = 1;
    EXPECT_EQ(problem(s, 450), "");
    s.bus = 0;
    s.triggered = true;
    EXPECT_EQ(problem(s, 450), "");

    // Against the image: a stored frame is not counted twice when it is the one edited.
    ASSERT_TRUE(addTransmitFrame("tx_one", 0x300));
    const eCanbusTransmitAdapter& frames = theAdapterRegistry->transmitFrames();
    // The count is in frames a second, not in stored frames: the single new frame contributes 10.
    // Naming element 0 leaves that frame out.
    EXPECT_EQ(frames.countFramesOnBus(0, eAdapter::noElement), 10);
    EXPECT_EQ(frames.countFramesOnBus(0, 0), 0);
}

TEST_F(TransmitFrames, ChannelsMustExistAndFitIntoTheDataLength)
{
    eTransmitFrameSettings s = frame();
    // Slots are packed one after the other: a takes bytes 0 and 1, b starts at byte 2 and would
    // need byte 3, which a length of 3 does not have.
    s.dlc = 3;
    s.slots[0] = {"a", transmitFormat::u16, 1};
    s.slots[1] = {"b", transmitFormat::u16, 10};
    const auto found = checkTransmitFrame(
        s, -1, {}, [](int) { return 0; }, checked);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->message, "No space in CAN frame for channel 'b'.");
    EXPECT_EQ(found->field, eTransmitField::slot);
    EXPECT_EQ(found->slot, 1);
    s.slots[1].channel.clear();
    EXPECT_EQ(problem(s), "");

    s.slots[0].channel = "nothing";
    EXPECT_EQ(problem(s), "Channel 'nothing' not found.");

    // A slot that starts beyond the data length is not looked at and is stored empty.
    s.dlc = 1;
    // The u8 for a fills the single data byte and slot 1 would start at byte 1, so its unknown
    // channel raises no problem. Its multiplier is dropped as well and becomes 0.
    s.slots[0] = {"a", transmitFormat::u8, 100};
    s.slots[1] = {"nothing", transmitFormat::u8, 1};
    EXPECT_EQ(problem(s), "");
    EXPECT_EQ(checked.slots[0].channel, parseChannelRef("a"));
    EXPECT_EQ(checked.slots[0].multiplier, 100);
    EXPECT_EQ(checked.slots[1].channel, channelRef::undefined);
    EXPECT_EQ(checked.slots[1].multiplier, 0);

    s.name = "";
    EXPECT_EQ(problem(s), "Please specify channel name.");
    s.name = "tx_engine";
    s.triggered = true;
    s.trigger = "5";
    EXPECT_EQ(problem(s), "Constant not allowed here.");
    s.trigger = "";
    EXPECT_EQ(problem(s), "") << "Triggered with no channel is a cyclic frame of 10 Hz.";
}

TEST_F(TransmitFrames, StoredSettingsReadBackAsTheyWereChecked)
{
    eTransmitFrameSettings s = frame(0x1234 | extendedCanIdFlag, 1);
    s.dlc = 6;
    s.bigEndian = false;
    s.frequency = 25;
    s.slots[0] = {"a", transmitFormat::u16, 10};
    s.slots[1] = {"b", transmitFormat::s16, 0};
    // Format 0x0B is a 12-bit field, so the slots use 16 + 16 + 12 = 44 of the 48 bits.
    s.slots[2] = {"c", 0x0B, 7};
    ASSERT_EQ(problem(s), "");
    // Filled with 0xEE instead of zeros, so a field that the store leaves out does not read back
    // as a plausible 0 or an empty slot.
    eBytes record(transmitFrameField::minimumSize, 0xEE);
    storeTransmitFrame(s, checked, record);

    const eTransmitFrameSettings loaded = loadTransmitFrame(record, s.name);
    EXPECT_EQ(loaded.canId, s.canId);
    EXPECT_EQ(loaded.bus, 1);
    EXPECT_EQ(loaded.dlc, 6);
    EXPECT_FALSE(loaded.bigEndian);
    EXPECT_FALSE(loaded.triggered);
    EXPECT_TRUE(loaded.risingEdge);
    EXPECT_EQ(loaded.frequency, 25);
    EXPECT_EQ(loaded.slots[0].channel, "a");
    EXPECT_EQ(loaded.slots[1].format, transmitFormat::s16);
    EXPECT_EQ(loaded.slots[2].format, 0x0B);
    EXPECT_EQ(loaded.slots[2].multiplier, 7);
    EXPECT_EQ(loaded.slots[3].channel, "");
    EXPECT_EQ(customFormatText(0x0B), "12-bit unsigned");
    EXPECT_EQ(customFormatText(0x2B), "12-bit signed");
    EXPECT_EQ(fixedFormatIndex(transmitFormat::s16), 3);

    s.triggered = true;
    s.trigger = "a";
    s.risingEdge = false;
    ASSERT_EQ(problem(s), "");
    // Stored over the cyclic record, so its old values must be replaced. The settings still say
    // 25, but a triggered frame reads back with the fixed triggeredFrequency.
    storeTransmitFrame(s, checked, record);
    const eTransmitFrameSettings triggered = loadTransmitFrame(record, s.name);
    EXPECT_TRUE(triggered.triggered);
    EXPECT_EQ(triggered.trigger, "a");
    EXPECT_FALSE(triggered.risingEdge);
    EXPECT_EQ(triggered.frequency, transmitFrameField::triggeredFrequency);
}

TEST_F(TransmitFrames, TheCanxFileDescribesTheFrameForTheUnitThatReceivesIt)
{
    eTransmitFrameSettings s = frame(0x123);
    s.bigEndian = false;
    s.slots[0] = {"a", transmitFormat::u8, 1};
    s.slots[1] = {"b", transmitFormat::s16, 100};
    s.slots[2] = {"c", transmitFormat::u32, 50};
    ASSERT_EQ(problem(s), "");
    const wxString path = tempPath("tx_engine.canx");
    ASSERT_TRUE(saveCanxFile(canxFromTransmitFrame(s, checked), path));

    const std::unique_ptr<wxXmlDocument> document = loadXmlFile(path);
    ASSERT_TRUE(document) << "well-formed";
    const wxXmlNode* root = document->GetRoot();
    EXPECT_EQ(root->GetName(), "CANbuseXport");
    const wxXmlNode* mob = findXmlChild(root, "mob");
    ASSERT_TRUE(mob);
    // The receiver's view of the frame: tx_ becomes rx_, the identifier is hexadecimal without a
    // prefix, and bus 0 is written as interface 1.
    EXPECT_EQ(getXmlAttr(mob, "id"), "rx_engine");
    EXPECT_EQ(getXmlAttr(mob, "canbusID"), "123");
    EXPECT_EQ(getXmlAttr(mob, "canbusIF"), "1");
    EXPECT_EQ(getXmlAttr(mob, "ext"), "0");
    const std::vector<wxXmlNode*> channels = xmlChildren(findXmlChild(mob, "frame"), "channel");
    ASSERT_EQ(channels.size(), 3u);
    const struct
    {
        const char* id;
        const char* type;
        // Multiplier 100 is a power of ten and becomes two decimal places, 50 is not and becomes a
        // divider, 1 needs neither. Little-endian start bits count up from byte 0, as in 8 * 3 =
        // 24; the u8 in byte 0 is counted from the other end, 64 - 8 = 56.
        int byteOffset, startBit;
        const char* decimalPlaces;
        const char* divider;
    } expected[] = {{"c_a", "u8", 0, 56, "", ""}, {"c_b", "s16-le", 1, 8, "2", ""}, {"c_c", "u32-le", 3, 24, "", "50"}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(getXmlAttr(channels[i], "id"), expected[i].id);
        EXPECT_EQ(getXmlAttr(channels[i], "type"), expected[i].type);
        EXPECT_EQ(getXmlAttr(channels[i], "byteOffset"), wxString::Format("%i", expected[i].byteOffset));
        EXPECT_EQ(getXmlAttr(channels[i], "decimalPlaces"), expected[i].decimalPlaces);
        EXPECT_EQ(getXmlAttr(channels[i], "divider"), expected[i].divider);
        EXPECT_FALSE(channels[i]->HasAttribute("bitCount"));
        const eCanValueType& type = findCanValueType(getXmlAttr(channels[i], "type").utf8_string());
        EXPECT_EQ(canStartBit(type, expected[i].byteOffset, 0), expected[i].startBit);
    }
}

TEST_F(TransmitFrames, TheCanxLayoutNamesAndRepeatsFollowTheFrame)
{
    // The bit position is counted from the low end of the chosen type. Little-endian keeps the
    // first bit, 4 for 12 bits from bit 4; big-endian gives what remains below the field, 16 - 4 -
    // 12 = 0, or 64 - 6 - 20 = 38 in the u64. The u64 rows cover the whole frame and have no byte
    // offset, and a field that fills its type has neither bit count nor position.
    const struct
    {
        int firstBit, bits;
        bool isSigned, bigEndian;
        const char* type;
        std::optional<int> byteOffset, bitCount, bitPosition;
    } layouts[] = {
        {0, 4, false, true, "u8", 0, 4, 4},         {4, 12, true, true, "s16-be", 0, 12, 0},
        {0, 4, false, false, "u8", 0, 4, 0},        {4, 12, true, false, "s16-le", 0, 12, 4},
        {6, 20, false, false, "u64-le", {}, 20, 6}, {6, 20, false, true, "u64-be", {}, 20, 38},
        {8, 16, false, true, "u16-be", 1, {}, {}},
    };
    for (const auto& l : layouts)
    {
        const eCanxChannel c = canxChannelLayout(l.firstBit, l.bits, l.isSigned, l.bigEndian);
        EXPECT_EQ(c.type, l.type) << l.firstBit << "+" << l.bits;
        EXPECT_EQ(c.byteOffset, l.byteOffset) << l.type;
        EXPECT_EQ(c.bitCount, l.bitCount) << l.type;
        EXPECT_EQ(c.bitPosition, l.bitPosition) << l.type;
    }

    const auto messageId = [&](const wxString& name) {
        eTransmitFrameSettings s = frame();
        s.name = name;
        return canxFromTransmitFrame(s, {}).messages[0].id;
    };
    EXPECT_EQ(messageId("tx_engine"), "rx_engine");
    EXPECT_EQ(messageId("engine"), "rx_engine");
    // The prefix is replaced only in lower case and with something after it; otherwise rx_ goes in
    // front of the whole name.
    EXPECT_EQ(messageId("tx_"), "rx_tx_");
    EXPECT_EQ(messageId("TX_a"), "rx_TX_a");

    eValidatedFrame slots;
    const uint32_t a = parseChannelRef("a");
    slots.slots[0] = {a, transmitFormat::u8, 1};
    // Slot 1 repeats channel and format and is left out, as is the constant. Slot 3 has the same
    // channel in another format, so it is written under an id of its own, at byte 1 + 1 + 1 = 3.
    slots.slots[1] = {a, transmitFormat::u8, 1};
    slots.slots[2] = {channelRef::makeConstant(5), transmitFormat::u8, 1};
    slots.slots[3] = {a, transmitFormat::s16, 1};
    const std::vector<eCanxChannel> written = canxFromTransmitFrame(frame(), slots).messages[0].frames[0].channels;
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].byteOffset, 3) << "The constant and the repeat keep their bits.";
    EXPECT_NE(written[0].id, written[1].id);

    // At 53 characters the name must be cut, and its slash becomes an underscore. Both ids would
    // be cut alike, so the second is told which id is taken and must differ without growing past
    // the limit.
    const wxString longName = "Lambda/Bank1_" + wxString('x', 40);
    const wxString first = canxChannelId(longName, {});
    EXPECT_EQ(first.length(), maxCanxIdLength);
    EXPECT_TRUE(first.StartsWith("c_Lambda_Bank1_"));
    const wxString second = canxChannelId(longName, {first});
    EXPECT_EQ(second.length(), maxCanxIdLength);
    EXPECT_NE(first, second);
}
