/*
 * Checks how a unit's identity block becomes text, and how the device manager gives that unit a
 * folder and a lasting entry in its list. One helper builds the devices from bytes; the later
 * tests hand them to a manager that works in the user path, so they check files and folders too.
 */
#include "Common/Paths.h"
#include "Core/ConnectedDevice.h"
#include "Core/DeviceManager.h"
#include "Support/Test.h"

namespace
{
using Identity = eTest;

eConnectedDevice deviceWith(std::string_view serial, std::string_view name = "", uint8_t addressStart = 1)
{
    eIdentityBlock block{addressStart};
    // The serial number is five bytes, stored as one at serialHead and four at serialTail. The
    // name is copied with no terminator and no length check, so it must fit its field.
    const eBytes bytes = hexBytes(serial);
    block[identityLayout::serialHead] = bytes[0];
    std::copy(bytes.begin() + 1, bytes.end(), &block[identityLayout::serialTail]);
    block[identityLayout::revision] = 5;
    std::ranges::copy(name, &block[identityLayout::name]);
    return eConnectedDevice{block};
}

TEST_F(Identity, SerialNumbersHaveTwoForms)
{
    // With a zero first byte the other four are read as eight decimal digits, so 3A gives no text.
    // Otherwise the five bytes are one number of at most twelve digits: E8 D4 A5 0F FF is
    // 999999999999, and one more is too long.
    const std::pair<const char*, const char*> cases[] = {
        {"00 12 34 56 78", "1234-5678"},      {"00 12 3A 56 78", ""}, {"01 00 00 00 00", "004-2949-67296"},
        {"E8 D4 A5 0F FF", "999-9999-99999"}, {"E8 D4 A5 10 00", ""}, {"FF FF FF FF FF", ""},
        {"00 00 00 00 19", "0000-0019"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(deviceWith(bytes).getSerialNumberText(), text) << bytes;

    EXPECT_EQ(formatSerialAndRevision(deviceWith("00 12 34 56 78").getIdentityStamp()), "S/N:1234-5678, Rev.B1");
    EXPECT_EQ(formatSerialAndRevision(eIdentityStamp{255}), "S/N:N/A, Rev.YL3");
    EXPECT_EQ(revisionText(104), "XA");
}

TEST_F(Identity, ANameFillsItsFieldOrIsErased)
{
    EXPECT_EQ(deviceWith("0 0 0 0 1", std::string(32, 'x')).getDeviceName(), wxString('x', 32));
    EXPECT_EQ(deviceWith("0 0 0 0 1", std::string(32, '\xFF')).getDeviceName(), "");
}

TEST_F(Identity, EachUnitGetsOneSafeFolderOfItsOwn)
{
    eDeviceManager devices;
    EXPECT_EQ(devices.getCurrentDeviceName(), "Default");
    EXPECT_EQ(devices.getCurrentDeviceDir(), userPath("DEFAULT") + "/");

    std::set<wxString> folders;
    int serial = 0;
    for (const char* name : {"Car", "Car", "", "..", "../../etc", "/", "firmware", "devices.xml"})
    {
        EXPECT_TRUE(devices.identify(deviceWith("0 0 0 0 " + std::to_string(++serial), name)));
        wxFileName folder = wxFileName::DirName(devices.getCurrentDeviceDir());
        // The dots are resolved first, so that a name such as ".." would show up as a folder
        // outside the user path.
        folder.Normalize(wxPATH_NORM_DOTS);
        EXPECT_TRUE(folders.insert(folder.GetPath()).second) << name;
        EXPECT_FALSE(wxFileExists(folder.GetPath())) << name;
        EXPECT_NE(folder.GetDirs().back().Upper(), "FIRMWARE");
        folder.RemoveLastDir();
        EXPECT_EQ(folder.GetPath(), userPath()) << name;
    }
}

TEST_F(Identity, TheDeviceListOutlivesTheProgramAndFollowsARename)
{
    {
        eDeviceManager devices;
        devices.identify(deviceWith("0 0 0 0 1", "Car"));
        EXPECT_TRUE(devices.isUpgradePromptDue());
        devices.markUpgradePromptShown();
        devices.setLastUsedDevice(deviceWith("0 0 0 0 1"));
        writeFile("VELLIX/Car/QuickSave/20260101_0900_00.vellix", "older");
        writeFile("VELLIX/Car/QuickSave/20260101_1000_00.vellix", "newer");
    }
    eDeviceManager devices;
    EXPECT_EQ(devices.getLastUsedDevice(), "0000-0001");
    // The serial number decides: the unit is known despite its new name, so identify() returns
    // false and the prompt stays marked as shown.
    EXPECT_FALSE(devices.identify(deviceWith("0 0 0 0 1", "Racer")));
    EXPECT_FALSE(devices.isUpgradePromptDue());
    EXPECT_EQ(devices.getCurrentDeviceName(), "Racer");
    EXPECT_EQ(readFile(devices.findNewestQuickSave()), "newer");
}
}
