/*
 * Writes values into small byte buffers through map items and checks the bytes, the value read
 * back and the report for input that cannot be taken. itemOfType makes the item from the name of
 * its type. The test of channel references needs theLogMap instead, since their form depends on
 * where a channel lies in it.
 */
#include "Model/Channels/LogMap.h"
#include "Model/Image/ValueXml.h"
#include "Model/Project/ProjectConversion.h"
#include "Support/ModelTest.h"

#include <wx/xml/xml.h>

namespace
{
eMapItem itemOfType(const wxString& type)
{
    eMapItem item;
    item.id = "v";
    item.parseStorageType(type);
    // The item gets the full range of its storage, so a value cut in the tests is cut by the type
    // and not by a narrower item.
    item.min = storageTypeInfo(item.storage).min;
    item.max = storageTypeInfo(item.storage).max;
    return item;
}
} // namespace

using MapItem = eModelTest;

TEST_F(MapItem, StoresEachTypeInTheBytesThatTheDeviceReads)
{
    // The high byte comes first. 200 is clamped to 127 in an s8, but u16 keeps the low 16 bits:
    // 70000 is 0x11170 and gives 0x1170. percent7 scales 100 to 127, so 50 becomes 63.5, is stored
    // as 64 (0x40) and reads back as 50. color3 gets FF as its last byte.
    const struct
    {
        const char* type;
        int32_t written;
        const char* bytes;
        int32_t read;
    } cases[] = {
        {"u8", -5, "00", 0},
        {"s8", 200, "7F", 127},
        {"s8", -2, "FE", -2},
        {"u16", 70000, "11 70", 0x1170},
        {"u12", 65535, "FF FF", 65535},
        {"s12", -2048, "F8 00", -2048},
        {"s32a2", -2, "FF FF FF FE", -2},
        {"bool", 7, "01", 1},
        {"percent7", 50, "40", 50},
        {"percent7", 100, "7F", 100},
        {"color3", 0x11223344, "11 22 33 FF", 0x112233FF},
        {"color4", 0x11223344, "11 22 33 44", 0x11223344},
    };
    for (const auto& [type, written, bytes, read] : cases)
    {
        eMapItem item = itemOfType(type);
        item.offset = 1;
        // The byte of AA on either side of the item shows a write beyond it.
        eBytes image(item.getStorageSize() + 2, 0xAA);
        item.setRawValue(image.data(), written);
        EXPECT_EQ(image, hexBytes(std::string{"AA "} + bytes + " AA")) << type;
        EXPECT_EQ(item.getRawValue(image.data()), read) << type;
    }
}

TEST_F(MapItem, ScalesHalvesAwayFromZeroAndCutsTextsBetweenCharacters)
{
    eBytes image(9, 0xAA);
    const eMapItem text = itemOfType("string8");
    // The degree sign takes two bytes in UTF-8. After seven letters one byte is left, so the sign
    // is dropped whole and a 0 ends the text. Eight letters fill the field without a 0.
    text.setStringValue(image.data(), L"abcdefg°");
    EXPECT_EQ(image, hexBytes("61 62 63 64 65 66 67 00 AA"));
    text.setStringValue(image.data(), "abcdefghij");
    EXPECT_EQ(text.getStringValue(image.data()), "abcdefgh");

    eMapItem number = itemOfType("s32");
    number.divider = 10;
    number.multiplier = 5;
    // The raw number is value * 10 / 5, so 1.25 gives 2.5 and is stored as 3.
    for (const auto& [value, raw] : {std::pair{1.25, 3}, {-1.25, -3}, {1e30, INT32_MAX}, {std::nan(""), 0}})
    {
        number.setScaledValue(image.data(), value);
        EXPECT_EQ(number.getRawValue(image.data()), raw) << value;
    }
    EXPECT_EQ(number.getCMemberName(), "v_x10d5");
}

TEST_F(MapItem, ChannelReferencesHaveTheDevicesFormAndComeBackFromIt)
{
    const uint32_t wide = theLogMap->firstU8x16Id;
    const uint32_t rpm = theLogMap->findChannel("engine/rpm");
    const uint32_t state = theLogMap->findChannel("engine/state");
    const uint32_t angle = theLogMap->findChannel("ignition/angle");
    const uint32_t odometer = theLogMap->findChannel("ecu/metersOdometer");
    // The odometer's distance from wide is halved, so it must be even to come back unchanged.
    const std::pair<uint32_t, uint32_t> cases[] = {
        {state, 0x1000 | state},
        {rpm, 0x1800 | (rpm - wide)},
        {angle, 0x0800 | (angle - wide)},
        {odometer, 0x0C00 | (odometer - wide) / 2},
        {channelRef::makeConstant(-1), 0xFFFF},
        {channelRef::makeBit(5, 3), 0x2C05},
        {channelRef::makeBit(wide + 20, 9), 0x6414},
    };
    for (const auto& [reference, deviceForm] : cases)
    {
        EXPECT_EQ(encodeChannelRef(reference), deviceForm) << reference;
        EXPECT_EQ(decodeChannelRef(deviceForm), reference);
    }
    for (uint16_t id = 0; id < theLogMap->endId; id = theLogMap->nextChannelId(id))
        ASSERT_EQ(decodeChannelRef(encodeChannelRef(id)), id);

    // With this configuration version the reference stays the plain id.
    theMemoryMap->configurationVersion = 72;
    EXPECT_EQ(encodeChannelRef(rpm), rpm);
}

TEST_F(MapItem, AStoredValueThatCannotBeTakenIsReported)
{
    // The 127 reported for 255 is 255 without its top bit. 133 without that bit is 5, which is
    // accepted.
    const struct
    {
        const char* type;
        const char* text;
        int32_t stored;
        const char* report;
    } cases[] = {
        {"u8", "300", 255, "Note: Value 300 for field 'v' is out of range. Clamping.\n"},
        {"s16", "abc", 7, "Error: Cannot parse value for symbol 'v'. Default value has been assigned.\n"},
        {"eOutputIdx", "133", 133, ""},
        {"eOutputIdx", "255", 7, "Note: Value 127 is not supported by field 'v'. Default value has been assigned.\n"},
        {"channel", "", 2, ""},
        {"channel", "one", 1, ""},
        {"color4", "102030", 0x102030FF, ""},
    };
    for (const auto& [type, text, stored, report] : cases)
    {
        uint8_t copy[4] = {};
        // While this scope lives, scratchAddress leads to copy, so the value lands there and not
        // in the image.
        const eScratchScope scratch{copy};
        eMapItem item = itemOfType(type);
        item.defaultRaw = 7;
        wxXmlNode element{wxXML_ELEMENT_NODE, "variable"};
        element.AddAttribute("value", text);
        eProjectConversion conversion{90, 90};

        readValueXml(item, element, {scratchAddress}, conversion);
        EXPECT_EQ(item.getRawValue(copy), stored) << type << " " << text;
        EXPECT_EQ(conversion.report(), report);
    }
}
