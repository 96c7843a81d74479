/*
 * Exercises eTSDevice, which joins an identity record, a decoded descriptor and the variable bytes
 * into the texts, values and states shown to a user. The first tests set these parts directly,
 * with the record giving version, serial, revision and kind name, and the descriptor telling how
 * variable bytes are read and written. The last two read from a simulated device through a
 * transport on a test bus, changing the simulation between reads. There the descriptor is checked
 * before the variables, and the first step that fails decides the state.
 */
#include "SmallDeviceBus.h"

#include "SmallDevice/Device.h"

#include <gtest/gtest.h>

using namespace SmallDevice;

namespace
{
// The message is dropped, so a refused descriptor shows only in device.descriptor(), which some
// tests assert before they go on. The variables start at the builder's defaults.
eTSDevice deviceWith(const eSimDescriptorBuilder& builder)
{
    eTSDevice device;
    wxString message;
    device.setDescriptorBytes(builder.build(), message);
    const std::vector<uint8_t> variables = simDefaultVariables(builder);
    device.setVariablesBytes(variables);
    return device;
}

// Bytes not listed are zero, which the expected texts rely on. The positions are not checked
// against the record's size.
eTSRecord recordWith(std::initializer_list<std::pair<size_t, uint8_t>> bytes)
{
    eTSRecord record{};
    for (auto [at, value] : bytes)
        record[at] = value;
    return record;
}

// Skips sections, which may share a name with an entry, and compares case-sensitively. The
// reference points into the device's descriptor, so it is good only while the device keeps that
// descriptor. A missing name throws, which gtest reports as a failure.
const eTSVariableEntry& entryNamed(const eTSDevice& device, const wxString& name)
{
    for (const eTSVariableEntry& entry : device.descriptor()->entries())
        if (entry.name == name && entry.hasValue())
            return entry;
    throw std::runtime_error("no such entry");
}
} // namespace

TEST(Device, FormatsVersionsSerialsAndRevisions)
{
    // Bytes 10 and 11 hold the firmware version in tenths, high byte first: 0x007B is 123, hence
    // 12.3. When they are zero, byte 9 gives the bootloader number. A short serial is the
    // hexadecimal digits of bytes 4 to 7, and the 0x3A row has no serial because A is not a
    // decimal digit. With byte 3 set to 1 the serial is a long number, here 4294967309, whose
    // check digit does not fit.
    const struct
    {
        eTSRecord record;
        const char* version;
        const char* serial;
        const char* revision;
    } cases[] = {
        {recordWith({{10, 0x00}, {11, 0x7B}, {4, 0x12}, {5, 0x34}, {6, 0x56}, {7, 0x78}}), "FW 12.3", "1234-5678", "A"},
        {recordWith({{9, 4}, {4, 0x12}, {5, 0x3A}, {6, 0x56}, {7, 0x78}, {1, 0x1B}}), "BL4", "", "XB"},
        {recordWith({{3, 0x00}, {1, 0x01}, {2, 2}}), "BL0", "0000-0000", "B2"},
        {recordWith({{3, 0xFF}, {4, 0xFF}, {5, 0xFF}, {6, 0xFF}, {7, 0xFF}, {1, 0x3F}, {2, 7}}), "BL0", "EMPTY", "N/A"},
        {recordWith({{3, 0x01}, {7, 13}}), "BL0", "", "A"},
        {recordWith({{3, 0x00}, {1, 0x35}, {2, 3}}), "BL0", "0000-0000", "YB3"},
    };
    for (const auto& c : cases)
    {
        eTSDevice device;
        device.setRecord(c.record);
        EXPECT_EQ(device.versionText(), c.version);
        EXPECT_EQ(device.serialText(), c.serial) << c.version;
        EXPECT_EQ(device.revisionText(), c.revision);
    }
}

TEST(Device, LongSerialsNeedTheirCheckDigit)
{
    // Twelve digits are grouped 3-4-5 with leading zeros. 3 and 13 end in the same digit, but the
    // 1 before it calls for another check digit, so 13 gives an empty text. The thirteen digits of
    // the last number have no place in this layout.
    EXPECT_EQ(formatLongSerial(3), "000-0000-00003");
    EXPECT_EQ(formatLongSerial(13), "");
    EXPECT_EQ(formatLongSerial(1000000000000ULL), "");

    // The form byte is the high byte of the number: 2^32 + 5 is 004294967301, whose check digit fits.
    eTSDevice device;
    eTSRecord record{};
    record[3] = 1;
    storeU32(&record[4], 5);
    device.setRecord(record);
    EXPECT_EQ(device.serialText(), "004-2949-67301");
    // The low part alone was a valid serial above, but with the form byte the number is 4294967299
    // and the 9 at its end does not fit.
    storeU32(&record[4], 3);
    device.setRecord(record);
    EXPECT_EQ(device.serialText(), "");
}

TEST(Device, AMountedDeviceHasTheSerialFile)
{
    eTSDevice device;
    // No record is set, so the text comes from the device not being live.
    device.setLive(false);
    EXPECT_EQ(device.serialText(), "FILE");
}

TEST(Device, KindNamesComeFromTheIdentityOrTheSerial)
{
    eTSDevice named;
    eTSRecord record{};
    const char text[] = "Ostrid";
    // Leaves out the terminating zero of the literal. The record is zero-filled, so the name still
    // ends there.
    std::copy(std::begin(text), std::end(text) - 1, record.begin() + kindNameAt);
    record[kindNameAt + 1] |= 0x80; // Only 7 bits count.
    named.setRecord(record);
    EXPECT_EQ(named.kindName(), "Ostrid");

    // Without a name in the record, byte 5 of the serial selects it. setRecord then changes its
    // own copy: the name found is written at kindNameAt and the minimum firmware byte goes from 9
    // to 0.
    eTSDevice bySerial;
    bySerial.setRecord(recordWith({{5, 0x74}, {minimumFirmwareAt, 9}}));
    EXPECT_EQ(bySerial.kindName(), "Sorvane");
    EXPECT_EQ(bySerial.record()[minimumFirmwareAt], 0);
    EXPECT_EQ(bySerial.record()[kindNameAt], 'S');

    eTSDevice unknown;
    unknown.setRecord(recordWith({{5, 0x99}}));
    EXPECT_EQ(unknown.kindName(), "unknown");
    // Byte 3 marks a long serial, where byte 5 is just part of a number, so the 0x74 that gave a
    // name above gives none.
    unknown.setRecord(recordWith({{3, 1}, {5, 0x74}}));
    EXPECT_EQ(unknown.kindName(), "unknown");
}

TEST(Device, AKindNameFromOutsideMakesASafeFileName)
{
    // Separators, wildcards and control characters become underscores. The text ../x comes out one
    // character shorter, as __x, so its dots do not survive and the name cannot climb out of a
    // folder. An empty kind still needs a folder name and gets "unknown".
    const struct
    {
        const char* kind;
        const char* safe;
    } cases[] = {{"Lumora", "Lumora"}, {"../x", "__x"},    {"a/b\\c", "a_b_c"},
                 {"x|*?", "x___"},     {"\x01\x7F", "__"}, {"", "unknown"}};
    for (const auto& c : cases)
    {
        eTSDevice device;
        device.setKindName(c.kind);
        EXPECT_EQ(device.kindFileName(), c.safe) << c.kind;
    }
    eTSDevice device;
    device.setKindName("../x");
    // The base address has no slash at its end. The device puts one before the kind's file name
    // and one after it.
    device.setDefaultWebFolder({"https://server.example/files", "Our server"});
    EXPECT_EQ(device.webFolder(), "https://server.example/files/__x/");
}

TEST(Device, RawValuesWrapAndTypedSettersSaturate)
{
    eTSDevice device = deviceWith(simBigEndianDevice());
    ASSERT_TRUE(device.descriptor());
    const eTSVariableEntry& mode = entryNamed(device, "Mode");
    // Keeps the low byte: 300 - 256 = 44. The typed setter below stops at 255 instead.
    device.setRawValue(mode, 300);
    EXPECT_EQ(device.getValue(mode), 44);
    device.setU8(mode, 300);
    EXPECT_EQ(device.getValue(mode), 255);
    const eTSVariableEntry& gain = entryNamed(device, "Gain");
    // Stops at the lowest 16-bit value, -32768, which is 0x8000 and so is stored as 0x80 followed
    // by 0x00.
    device.setS16(gain, -40000);
    EXPECT_EQ(device.getValue(gain), -32768);
    EXPECT_EQ(device.variables()[2], 0x80); // Big-endian.
    EXPECT_EQ(device.variables()[3], 0x00);
    const eTSVariableEntry& enabled = entryNamed(device, "Enabled");
    // The byte is stored as given, while reading reduces any nonzero flag to 1. Code that looks at
    // the raw bytes therefore sees 7.
    device.setFlag(enabled, 7);
    EXPECT_EQ(device.getValue(enabled), 1);
    EXPECT_EQ(device.variables()[12], 7);
}

TEST(Device, UnsupportedTypesWarnAndChangeNothing)
{
    eSimDescriptorBuilder b;
    b.variable({.text = "List", .offset = 0, .type = u8Type | arrayTypeBit}).variablesSize(4);
    eTSDevice device = deviceWith(b);
    ASSERT_TRUE(device.descriptor());
    std::vector<wxString> warnings;
    // The sink holds a reference to the vector, so the vector must live as long as warnings can
    // arrive.
    device.setWarningSink([&](const wxString& text) { warnings.push_back(text); });
    const eTSVariableEntry& list = device.descriptor()->entries()[0];
    device.setRawValue(list, 5);
    EXPECT_EQ(device.getValue(list), 0);
    EXPECT_EQ(warnings, (std::vector<wxString>{"Plain type 16 not supported.",
                                               "Plain type 16 not supported for variable List."}));
}

TEST(Device, LoadingAProjectMatchesBySectionAndName)
{
    eTSDevice saved = deviceWith(simBigEndianDevice());
    saved.setRawValue(entryNamed(saved, "Gain"), 123);
    saved.setRawValue(entryNamed(saved, "Threshold"), 777);

    // The newer firmware moved "Gain" into another section.
    eSimDescriptorBuilder moved;
    // Names differ in case from the saved ones and still match. The default of 2 differs from the
    // saved 1, so the check below can tell a copied value from an untouched one.
    moved.section("Output").variable({.text = "mode", .offset = 0, .type = u8Type, .defaultValue = 2});
    moved.section("limits").variable({.text = "THRESHOLD", .offset = 4, .type = u32Type, .maximum = 100000});
    moved.section("Other").variable({.text = "Gain", .offset = 2, .type = s16Type, .defaultValue = 9});
    eTSDevice device = deviceWith(moved);
    device.copyVariablesFrom(saved);
    EXPECT_EQ(device.getValue(entryNamed(device, "mode")), 1);
    EXPECT_EQ(device.getValue(entryNamed(device, "THRESHOLD")), 777);
    // The section differs, so the saved 123 is not taken over and the default of 9 stays.
    EXPECT_EQ(device.getValue(entryNamed(device, "Gain")), 9);

    // Without any section header every entry is matched by name.
    eTSDevice plainSaved = deviceWith(simLittleEndianDevice());
    plainSaved.setRawValue(entryNamed(plainSaved, "Counter"), 4242);
    eTSDevice plain = deviceWith(simLittleEndianDevice());
    plain.copyVariablesFrom(plainSaved);
    EXPECT_EQ(plain.getValue(entryNamed(plain, "Counter")), 4242);
}

TEST(Device, ACustomWebAddressNamesTheFolderAndItsServer)
{
    eTSDevice device = deviceWith(simBigEndianDevice());
    const char address[] = "http://files.example.org/devices/pendix\0junk";
    // Passes the bytes behind the inner zero as well, leaving out only the literal's own
    // terminator. The address has to end at the inner zero, without the junk.
    device.setCustomWebAddress({reinterpret_cast<const uint8_t*>(address), sizeof address - 1});
    device.applyCustomWebAddress();
    EXPECT_EQ(device.webFolder(), "http://files.example.org/devices/pendix/");
    EXPECT_EQ(device.webLabel(), "files.example.org server");
    EXPECT_TRUE(device.canUpgrade());

    // An empty address takes the folder away again, and without a folder there is nothing to
    // upgrade from.
    device.setCustomWebAddress({});
    device.applyCustomWebAddress();
    EXPECT_EQ(device.webFolder(), "");
    EXPECT_FALSE(device.canUpgrade());
}

TEST(Device, ReadingSetsTheStateOfEachStep)
{
    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTSTransport transport{bus, clock};
    eSimSmallDevice& sim = bus.add(firstAddress, simBigEndianDevice());
    eTSRecord record{};
    std::copy(firstAddress.begin(), firstAddress.end(), record.begin());
    wxString message;
    ASSERT_TRUE(transport.setDevice(record, message));

    // Each call uses a new device, so its state comes from this read alone. The changes to sim,
    // however, add up from step to step.
    const auto read = [&] {
        eTSDevice device;
        device.setRecord(record);
        const bool ok = device.readFromDevice(transport, message);
        return std::pair{ok, device.state()};
    };
    EXPECT_EQ(read(), std::pair(true, eTSDevice::ready));

    // One byte less than the descriptor declares makes the variables wrong, although the
    // descriptor itself was accepted.
    sim.variables.resize(sim.variables.size() - 1);
    EXPECT_EQ(read(), std::pair(false, eTSDevice::wrongVariables));

    // The variables are still too short, but the version is refused first.
    sim.descriptor[versionMajorAt] = 3;
    EXPECT_EQ(read(), std::pair(false, eTSDevice::newerClientRequired));
    EXPECT_EQ(message, "Tarsel v3.8+ required.");

    // The major version is still 3, so this shows that the magic is checked before the version.
    sim.descriptor[magicAt] = 'X';
    EXPECT_EQ(read(), std::pair(false, eTSDevice::wrongDescriptor));
    EXPECT_EQ(message, "Wrong descriptor magic 0x58 ('X')");
    // A byte above 127 as the device list tells it, as the descriptor's check does.
    sim.descriptor[magicAt] = 0xE9;
    EXPECT_EQ(read(), std::pair(false, eTSDevice::wrongDescriptor));
    EXPECT_EQ(message.utf8_string(), "Wrong descriptor magic 0xE9 ('\xC3\xA9')");
    sim.descriptor[magicAt] = 0x85;
    EXPECT_EQ(read(), std::pair(false, eTSDevice::wrongDescriptor));
    EXPECT_EQ(message, "Wrong descriptor magic 0x85 ('?')");

    // A bootloader descriptor counts as a successful read with its own state, and the short
    // variables left from above no longer matter.
    sim.descriptor = simBootloaderDescriptor(256);
    EXPECT_EQ(read(), std::pair(true, eTSDevice::noFirmware));

    sim.silent = true;
    EXPECT_EQ(read(), std::pair(false, eTSDevice::descriptorReadFailed));
}

TEST(Device, AFailedOrOversizedWebAddressReadLeavesNoCustomAddress)
{
    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTSTransport transport{bus, clock};
    eSimDescriptorBuilder builder = simLittleEndianDevice();
    // The flag announces an address of its own on the device, which makes readFromDevice fetch it
    // too.
    builder.addFlags(customWebAddressFlag);
    eSimSmallDevice& sim = bus.add(firstAddress, builder);
    eTSRecord record{};
    std::copy(firstAddress.begin(), firstAddress.end(), record.begin());
    wxString message;
    ASSERT_TRUE(transport.setDevice(record, message));

    sim.webAddress.assign(600, 'a');
    eTSDevice device;
    device.setRecord(record);
    EXPECT_FALSE(device.readFromDevice(transport, message));
    EXPECT_EQ(device.customWebAddress().size(), 0u);

    const char address[] = "http://own.example/fw";
    sim.webAddress.assign(address, address + sizeof address - 1);
    // The same device object is read again, so a failed read does not stop a later one. The folder
    // is set without a call of applyCustomWebAddress, unlike in the test that sets the address by
    // hand.
    EXPECT_TRUE(device.readFromDevice(transport, message)) << message;
    EXPECT_EQ(device.webFolder(), "http://own.example/fw/");
}
