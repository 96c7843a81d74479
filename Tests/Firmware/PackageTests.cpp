/*
 * Checks the encryption key, the cipher and the encrypted upgrade package built with them. The
 * fixture puts a firmware file where the package builder looks for it and stores a valid key;
 * build() then answers the file dialog and returns the bytes written. The main test deciphers a
 * package and compares its sections with the flash of a simulated device after a direct upgrade,
 * which ties both ways of upgrading together.
 */
#include "Common/Crc16.h"
#include "Common/SettingsStore.h"
#include "Common/Trace.h"
#include "FirmwareTest.h"
#include "Protocol/Blowfish.h"

#include <sys/stat.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

namespace
{
const wxString key = "0123456789abcdefFEDCBA98765432100f1e2d3c4b5a69788796a5b4";

class Package : public eFirmwareTest
{
protected:
    Package()
    {
        writeFile("VELLIX/FIRMWARE/vellix_90_3.bin", *tryReadFile(installedFirmware()));
        setenv("PATH", home.path().utf8_str(), 1); // No file manager is to open.
        setKey(key);
    }

    // Goes through the settings store, as the program does, and returns whether the context ended
    // up with a usable key. The context is global, so a rejected key leaves later code without
    // encryption.
    static bool setKey(const wxString& digits)
    {
        theSettingsStore->write("encriptionKey", digits);
        theBlowfishContext->initFromSettings();
        return theBlowfishContext->blowfish_isEncrypted;
    }

    // An absent file gives empty bytes, so a failed build can be checked like any other result.
    eBytes build()
    {
        prompter.files = {path};
        theCommManager->buildPackageCommand();
        return tryReadFile(path).value_or(eBytes{});
    }

    // The space and the semicolon would split the name if it reached a shell unquoted.
    const wxString path = tempPath("car; touch pwned.package");
};

TEST_F(Package, NeedsFiftySixHexadecimalDigitsWhichOnlyTheUserCanRead)
{
    const eBytes record = theBlowfishContext->toBigEndian();
    EXPECT_TRUE(setKey(key.Upper()));
    EXPECT_EQ(theBlowfishContext->toBigEndian(), record);
    // One digit short, one too many, a character outside the hexadecimal range, and nothing at
    // all.
    for (const wxString& wrong : {key.Left(55), key + "0", key.Left(55) + "g", wxString{}})
        EXPECT_FALSE(setKey(wrong)) << wrong;

    struct stat status = {};
    ASSERT_EQ(stat(theSettingsStore->path().utf8_str(), &status), 0);
    // The mask keeps the permission bits and drops the file type that st_mode also holds.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// The figures come from a separate computation of the cipher, with pi from a big-number library.
TEST_F(Package, CipherMatchesItsDefinition)
{
    const eBytes record = theBlowfishContext->toBigEndian();
    ASSERT_EQ(record.size(), eBlowfishContext::deviceRecordSize);
    EXPECT_EQ(loadU32(&record[4136]), 0x01010000u);
    EXPECT_EQ(loadU32(&record[4224]), 0x243F6A88u);
    // The checksum covers the whole record, so a change outside the two words above is noticed as
    // well.
    EXPECT_EQ(crc16Modbus(record), 0x3542);

    eBytes block = hexBytes("01 23 45 67 89 AB CD EF");
    theBlowfishContext->encryptBuffer(block);
    EXPECT_EQ(block, hexBytes("26 8D F1 22 AB 4F 8E 5A"));
}

TEST_F(Package, DeciphersToWhatADirectUpgradeSends)
{
    plugIn();
    setInDevice(1234);
    ASSERT_TRUE(connectClient());
    openTraceFile(tempPath("trace.txt"));
    const eBytes file = build();
    // Building twice must give identical bytes, so nothing in a package may depend on time or
    // chance.
    EXPECT_EQ(build(), file);
    EXPECT_EQ(eBytes(file.begin(), file.begin() + 12), hexBytes("76 6C 78 31 01 00 00 00 01 03 87 03"));

    eFirmwareUpgraderBase package;
    ASSERT_TRUE(package.loadFirmwareFile(path, {.architecture = 0x83}));
    // Pages of one byte mean that no padding is added.
    eBytes image = package.payloadInPages(1);
    theBlowfishContext->decryptBuffer(image);
    // The checksum lies inside the 512 bytes it covers and was computed with its own field at
    // zero, so it is read out and cleared before the comparison.
    const uint16_t crc = loadU16(&image[8]);
    storeU16(&image[8], 0);
    EXPECT_EQ(crc16Modbus(eByteSpan{image}.first(512)), crc);

    // Gives the data flash a known content, so bytes the upgrade failed to write would differ from
    // the package.
    std::ranges::fill(device()->flash.data, 0xAA);
    ASSERT_TRUE(theCommManager->upgradeFirmwareFromFile(installedFirmware()));
    const eUnitFlash flash = device()->flash;
    eByteReader header{image};
    // The sections follow the header back to back in the order text, variables, uberBuffer. Text
    // is counted in units of 512 bytes, the data regions in units of 256.
    eByteReader sections{eByteSpan{image}.subspan(512)};
    EXPECT_EQ(header.u32(), 0xE3BD0300u);
    EXPECT_TRUE(std::ranges::equal(sections.bytes(header.u16() * 512), flash.text));
    header.seek(10);
    for (const char* region : {"variables", "uberBuffer"})
    {
        const size_t offset = header.u16() * 256;
        const size_t size = header.u16() * 256;
        EXPECT_GT(size, 0u) << region;
        EXPECT_TRUE(std::ranges::equal(sections.bytes(size), eByteSpan{flash.data}.subspan(offset, size))) << region;
    }

    EXPECT_TRUE(theCommManager->programEncryptionKey());
    EXPECT_EQ(device()->flash.encryptionKey, theBlowfishContext->toBigEndian());
    EXPECT_EQ(inDevice(), 1234);
    // Tracing ends here, before the file is read.
    openTraceFile();
    EXPECT_THAT(readFile(tempPath("trace.txt")), Not(testing::ContainsRegex("0123456789ab|0123456789AB")));
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(Package, ThatCannotBeBuiltLeavesNoFile)
{
    {
        // The inner block ends the disk limit before the next steps write again.
        const eFullDisk full{4096};
        EXPECT_THAT(build(), IsEmpty());
    }
    EXPECT_FALSE(wxFileExists(path));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("Failed to write")));

    prompter.files = {tempPath("no/such/folder.package")};
    theCommManager->buildPackageCommand();
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Cannot create file to write!"));

    // Takes away the copy the constructor made, so the builder has no input.
    wxRemoveFile(tempPath("VELLIX/FIRMWARE/vellix_90_3.bin"));
    EXPECT_THAT(build(), IsEmpty());
    EXPECT_EQ(prompter.messages.back(), "Failed to open the input firmware file.");
}
}
