/*
 * Drives the emulated side of a keypad: which frames it sends for its keys and at boot, and how it
 * reacts to LED and brightness frames. The keypad type and the CAN identifier together decide
 * every identifier in use, so the order of setType() and setCanId() calls matters. Sending and
 * receiving are called on const objects here and leave that state alone.
 */
#include "Model/Keypads/KeypadProtocol.h"
#include "Support/Test.h"

using namespace keypad;

namespace
{
eCanFrame frameOf(uint32_t id, std::initializer_list<uint8_t> bytes)
{
    return eCanFrame::withData(id, std::vector<uint8_t>(bytes));
}

eKeypadProtocol grayhill()
{
    // 0x195 is the identifier kept for types below 10. Choosing the default type switches to the
    // other one, 0x18A, from which the tests start.
    eKeypadProtocol protocol{0x195};
    protocol.setType(emulatorDefaultType);
    return protocol;
}
} // namespace

TEST(KeypadProtocol, GrayhillBootsOnItsNodeAndSendsOnlyTheKeyThatChanged)
{
    const eKeypadProtocol protocol = grayhill();
    EXPECT_EQ(protocol.canId(), 0x18Au);
    EXPECT_EQ(protocol.bootUpFrame(), frameOf(0x70A, {0}));
    EXPECT_EQ(protocol.keyStateFrame(0, true), frameOf(0x18A, {1, 0, 0}));
    EXPECT_EQ(protocol.keyStateFrame(0, false), frameOf(0x18A, {0, 0, 0}));
    // Key n is bit n counted from byte 0, so key 19 is bit 3 of byte 2, which is 8.
    EXPECT_EQ(protocol.keyStateFrame(19, true), frameOf(0x18A, {0, 0, 8}));
}

TEST(KeypadProtocol, GrayhillObeysLedsAndScaledBrightness)
{
    const eKeypadProtocol protocol = grayhill();
    EXPECT_EQ(protocol.receive(frameOf(0x20A, {7, 0, 0, 0, 0, 0, 0, 0})).leds, 7u);
    // Byte 7 holds the highest eight of the 64 LED bits. A frame of seven bytes, or one for the
    // neighbouring node, sets none.
    EXPECT_EQ(protocol.receive(frameOf(0x20A, {0, 0, 0, 0, 0, 0, 0, 0x80})).leds, uint64_t{0x80} << 56);
    EXPECT_FALSE(protocol.receive(frameOf(0x20A, {7, 0, 0, 0, 0, 0, 0})).leds);
    EXPECT_FALSE(protocol.receive(frameOf(0x20B, {7, 0, 0, 0, 0, 0, 0, 0})).leds);
    // The byte is scaled from 255 to 100 and rounded to the nearest: 2 gives 0.78 and thus 1%,
    // while 1 gives 0.39 and thus 0%.
    const std::pair<uint8_t, const char*> brightness[] = {{255, "100%"}, {128, "50%"}, {1, "0%"}, {2, "1%"}};
    for (const auto& [byte, text] : brightness)
        EXPECT_EQ(protocol.receive(frameOf(0x30A, {byte, 0, 0, 0, 0, 0, 0, 0})).brightness, text);
}

TEST(KeypadProtocol, RaceGradeIdsFollowTheSlotOfTheLastThirdPartyId)
{
    eKeypadProtocol protocol = grayhill();
    protocol.setType(142);
    EXPECT_EQ(protocol.keyStateFrame(1, true), frameOf(0x506, {2, 0, 0}));
    EXPECT_EQ(protocol.ledId(), 0x507u);
    EXPECT_EQ(protocol.receive(frameOf(0x508, {200, 0, 0, 0, 0, 0, 0, 0})).brightness, "200%");
    protocol.setCanId(0x18B);
    EXPECT_EQ(protocol.keyStateId(), 0x516u);
    EXPECT_EQ(protocol.brightnessId(), 0x518u);
    // 0x185 is node 5, below the first slot, so the keys use the slot of node 10. At the other end
    // 0x1FF gets the last slot.
    protocol.setCanId(0x185);
    EXPECT_EQ(protocol.keyStateId(), 0x506u);
    protocol.setCanId(0x1FF);
    EXPECT_EQ(protocol.ledId(), 0x5F7u);
    protocol.setType(200); // Keys on its own id from 200.
    EXPECT_EQ(protocol.keyStateId(), 0x1FFu);
}

TEST(KeypadProtocol, EachFamilyKeepsItsLastId)
{
    eKeypadProtocol protocol = grayhill();
    protocol.setCanId(0x190);
    protocol.setType(8);
    EXPECT_EQ(protocol.canId(), 0x195u);
    EXPECT_EQ(protocol.bootUpFrame().id, 0x195u + 0x580);
    EXPECT_FALSE(protocol.ledId());
    protocol.setCanId(0x181);
    protocol.setType(3); // Same side of 10: no change.
    EXPECT_EQ(protocol.canId(), 0x181u);
    // Type 45 carries on with the current identifier. Going on to 234 brings back the 0x190 set
    // before, so it was not overwritten in between.
    protocol.setType(45);
    EXPECT_EQ(protocol.canId(), 0x181u);
    EXPECT_FALSE(protocol.receive(frameOf(0x201, {7, 0, 0, 0, 0, 0, 0, 0})).leds);
    protocol.setType(234);
    EXPECT_EQ(protocol.canId(), 0x190u);
    protocol.setType(1);
    EXPECT_EQ(protocol.canId(), 0x181u);
}

TEST(KeypadProtocol, ReceivedFramesAreTracedWithAllEightBytes)
{
    // The frame has two bytes; the trace gives its true length and fills up with zeros.
    EXPECT_EQ(formatReceivedFrame(frameOf(0x20A, {7, 1})), "20A: dlc=2: 07 01 00 00   00 00 00 00\n");
}
