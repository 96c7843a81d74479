/*
 * Checks how firmware files are parsed, which ones are refused and with what message, and how the
 * installed file and the build type are found. Refusals are run through the full upgrade command
 * against a simulated device, while parsing is tested on eFirmwareUpgraderBase alone. The tests
 * share the scripted prompter, whose takeMessages() empties the list so that each case sees just
 * its own messages.
 */
#include "Core/Firmware/BuildVersion.h"
#include "FirmwareTest.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
using FirmwareFile = eFirmwareTest;

eBytes fileWith(eFirmwareHeader header, size_t payloadSize = 1000)
{
    return header.fileWith(eBytes(payloadSize, 0x42));
}

// Takes the file by value, so the shared good file stays intact for the next case.
eBytes changed(eBytes file, const std::function<void(eBytes&)>& change)
{
    change(file);
    return file;
}

TEST_F(FirmwareFile, EachRefusalGivesItsMessageAndSendsNothing)
{
    const eBytes good = fileWith({.firmwareVersion = 903});
    // Each row spoils one thing. Byte 5 counts extension blocks of 16 bytes, so 255 asks for 4080
    // bytes and the file of about 1000 runs out. The header without a version falls back on the
    // file name, and firmware.bin holds none. The size case is one byte over 1 MiB.
    const std::pair<eBytes, const char*> cases[] = {
        {fileWith({.firmwareVersion = 903}, 0), "File corrupted."},
        {changed(good, [](eBytes& file) { file[3] = '2'; }), "Wrong file header."},
        {changed(good, [](eBytes& file) { file[5] = 255; }), "Read file error."},
        {changed(good, [](eBytes& file) { ++file[10]; }), "Wrong CRC of the firmware file header."},
        {fileWith({.formatVersion = 3, .firmwareVersion = 903}), "The firmware file format V3 is not supported"},
        {fileWith({.firmwareVersion = 903, .architecture = 0x83}), "(arch mismatch)."},
        {changed(good, [](eBytes& file) { file.pop_back(); }), "Firmware file is truncated."},
        {changed(good, [](eBytes& file) { file.push_back(0); }), "Firmware file has junk at the end."},
        {fileWith({.firmwareVersion = 903}, 1024 * 1024 + 1), "Firmware file too large."},
        {fileWith({}), "Could not parse firmware version from the file name."},
        {changed(good, [](eBytes& file) { ++file.back(); }), "Wrong CRC of the firmware file."},
        {fileWith({.firmwareVersion = 910}), "no description of firmware 91.x"},
        {fileWith({.firmwareVersion = 120}), "no description of firmware 12.x"},
    };
    // Has to come before plugIn(), as this refusal depends on there being no connection.
    EXPECT_FALSE(theCommManager->upgradeFirmwareFromFile(installedFirmware()));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Not connected to device."));

    plugIn();
    ASSERT_TRUE(connectClient());
    // The callback shares ownership of the counter, so it stays valid even if the device still
    // calls after the test body has ended. It is atomic because that call may come from another
    // thread.
    const auto items = std::make_shared<std::atomic<int>>();
    // Installed after connecting, so the items of the connection itself are not counted.
    device()->onItem = [items](eItem, eByteSpan) { ++*items; };
    for (const auto& [file, message] : cases)
    {
        EXPECT_FALSE(theCommManager->upgradeFirmwareFromFile(writeFile("firmware.bin", file)));
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr(message)));
    }

    // 12 * 1024 + 256 is 12544, which is 256 bytes more than the 12288 the message reports as
    // available.
    theMemoryMap->variableQuota = 12 * 1024 + 256;
    EXPECT_FALSE(theCommManager->upgradeFirmwareFromFile(installedFirmware()));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("has room for 12288")));
    EXPECT_EQ(*items, 0);
    EXPECT_TRUE(theCommManager->isConnected());
}

TEST_F(FirmwareFile, IsLittleEndianAndMayCarryExtensionBlocks)
{
    // Multi-byte numbers have the low byte first: 87 03 is 0x0387, or 903, and 09 00 00 00 is the
    // payload length of nine.
    eBytes bytes = hexBytes("76 6C 78 31 01 01 AD DE 02 01 87 03 09 00 00 00 37 4B 07 53");
    // The one extension block stands between the header and the payload.
    eByteWriter{bytes}.fill(16, 0xEE).bytes(asBytes("123456789"));
    const wxString path = writeFile("any.bin", bytes);

    eFirmwareUpgraderBase file;
    ASSERT_TRUE(file.loadFirmwareFile(path, {.architecture = 7}));
    EXPECT_EQ(file.majorVersion() * 10 + file.minorVersion(), 903);
    EXPECT_EQ(file.header().typeCode, 0x53);
    EXPECT_THAT(file.extensionBlocks(), testing::AllOf(testing::SizeIs(16), testing::Each(0xEE)));
    // Nine payload bytes in pages of four make three pages, the last filled up with FF.
    EXPECT_EQ(file.payloadInPages(4), hexBytes("31 32 33 34 35 36 37 38 39 FF FF FF"));

    EXPECT_FALSE(file.loadFirmwareFile(path, {.architecture = 7, .minimumMajor = 91}));
    EXPECT_FALSE(file.loadFirmwareFile(path, {.architecture = 7, .smallDevice = true, .clientMajor = 2}));
    // A refused load also drops what the same object had loaded successfully before.
    EXPECT_THAT(file.payload(), IsEmpty());
    EXPECT_THAT(prompter.messages, ElementsAre("This device requires firmware version 91.0 or later.",
                                               HasSubstr("requires Tarsel version 2.1 or newer")));
}

TEST_F(FirmwareFile, WithoutAVersionTakesItFromItsName)
{
    // vellix_90_13 gives 903, so the 1 of 13 is dropped. x_1_020_4 gives 10204, the digits of its
    // three parts run together. Zero marks names that yield no version.
    const std::pair<const char*, int> cases[] = {
        {"vellix_90_3.bin", 903}, {"vellix_90_13.bin", 903}, {"x_1_020_4.bin", 10204},
        {"vellix_90.bin", 0},     {"vellix_x_3.bin", 0},
    };
    for (const auto& [name, version] : cases)
    {
        eFirmwareUpgraderBase file;
        // The header has version 0, so loading succeeds exactly when the name supplies one.
        EXPECT_EQ(file.loadFirmwareFile(writeFile(name, fileWith({}, 1)), {}), version != 0) << name;
        EXPECT_EQ(file.majorVersion() * 10 + file.minorVersion(), version) << name;
    }
}

TEST_F(FirmwareFile, IsMissedAtStartOnlyByAnInstallationThatHasAFolderForIt)
{
    checkFirmwareFilesPresent();
    // Without the variable the default data folder is used. The file is absent there, yet the
    // check stays silent.
    unsetenv("VELLIX_DATA");
    EXPECT_FALSE(wxFileExists(installedFirmware())) << "The simulator's firmware must never be installed.";
    checkFirmwareFilesPresent();
    EXPECT_THAT(prompter.messages, IsEmpty());

    // Creates the firmware folder with a file of another version, which is what turns the missing
    // file into a warning. Its content does not matter here, so it is empty.
    writeFile("data/Resources/Firmware/VELLIX/vellix_90_2.bin", "");
    setenv("VELLIX_DATA", tempPath("data").utf8_str(), 1);
    checkFirmwareFilesPresent();
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("Official firmware file not found.")));
}

TEST_F(FirmwareFile, TheBuildTypeIsExperimentalUnlessItIsRecognised)
{
    using enum eBuildVersion::eKind;
    // The value is compared with its case, so Final is not final. A type without a value is
    // experimental without a warning, unlike a missing node or a broken file.
    const std::tuple<const char*, eBuildVersion::eKind, const char*> cases[] = {
        {"<b><type value='final'/></b>", Final, nullptr},
        {"<b><type value='rc2'/></b>", Beta, nullptr},
        {"<b><type/></b>", Experimental, nullptr},
        {"<b><type value='Final'/></b>", Experimental, "not recognized"},
        {"<b/>", Experimental, "node 'type' not found."},
        {"<b", Experimental, "could not be loaded."},
    };
    setenv("VELLIX_DATA", tempPath("data").utf8_str(), 1);
    // The same object is loaded again and again, so the experimental rows also show that a kind
    // from an earlier load does not linger.
    for (const auto& [xml, kind, warning] : cases)
    {
        writeFile("data/Xml/VELLIX/buildVersion.xml", xml);
        theBuildVersion->load();
        EXPECT_EQ(theBuildVersion->kind, kind) << xml;
        if (warning)
            EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr(warning)));
        else
            EXPECT_THAT(prompter.takeMessages(), IsEmpty());
    }
}
}
