#include "SmallDeviceBus.h"

#include "SmallDevice/Device.h"
#include "SmallDevice/FirmwareUpgrader.h"

#include "SmallDevice/ServerListing.h"

#include "LoopbackDownloads.h"
#include "Support/Sandbox.h"

#include <gtest/gtest.h>

using namespace SmallDevice;

namespace
{
class Upgrade : public testing::Test
{
protected:
    eSandbox sandbox;
    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTSTransport transport{bus, clock};
    eSimSmallDevice& sim = bus.add(firstAddress, simBigEndianDevice());
    eTSRecord record{};
    wxString message;

    void SetUp() override
    {
        sim.clockMs = [this] { return clock.now; };
        ASSERT_TRUE(transport.readDeviceIdentity(record, firstAddress, message));
    }

    // The new firmware: a little-endian descriptor, version 1.3, 1000 bytes in all.
    std::vector<uint8_t> newPayload() const
    {
        const eSimDescriptorBuilder next = simLittleEndianDevice();
        return simFirmwarePayload(13, next.build(), simDefaultVariables(next), 1000);
    }

    wxString firmwareFile(const std::vector<uint8_t>& file)
    {
        return sandbox.writeFile("dev_1.3.bin", eByteSpan{file});
    }

    // The page data lengths that reached the device.
    std::vector<size_t> pageRequests() const
    {
        std::vector<size_t> lengths;
        for (const eCanFrame& frame : bus.written)
            if (frame.id == requestHeaderId && frame.data[0] == packetMagic && frame.data[5] == firmwarePageBuffer)
                lengths.push_back(loadU16(&frame.data[6]));
        return lengths;
    }

    // Switches to the bootloader and reads its descriptor.
    eTSDevice inBootloader()
    {
        EXPECT_TRUE(transport.gotoBootloader(record, message)) << message;
        eTSDevice device;
        device.setRecord(record);
        EXPECT_TRUE(device.readFromDevice(transport, message)) << message;
        EXPECT_EQ(device.state(), eTSDevice::noFirmware);
        return device;
    }
};
} // namespace

TEST_F(Upgrade, ProgramsThePagesAndTheDeviceStartsTheNewFirmware)
{
    eTSDevice running;
    running.setRecord(record);
    ASSERT_TRUE(running.readFromDevice(transport, message));
    const eFirmwareTarget target = smallDeviceTarget(running, *running.descriptor());

    eFirmwareUpgraderTarsel upgrader{clock};
    // The short serial 1234-5678 carries the type code 0x34.
    ASSERT_TRUE(upgrader.loadFirmwareFile(firmwareFile(simFirmwareFile(newPayload(), 13, 0x34)), target));
    ASSERT_TRUE(upgrader.sendVerificationBlock(running.descriptor()->verificationSize(), transport, message));

    eTSDevice bootloader = inBootloader();
    ASSERT_EQ(bootloader.descriptor()->pageSize(), 256u);
    bus.written.clear();
    ASSERT_TRUE(upgrader.programFirmware(bootloader.descriptor()->pageSize(), transport, message)) << message;
    EXPECT_EQ(pageRequests(), (std::vector<size_t>{258, 258, 258, 258}));
    // The last page is filled with erased flash.
    ASSERT_EQ(sim.flash.size(), 1024u);
    EXPECT_TRUE(std::all_of(sim.flash.begin() + 1000, sim.flash.end(), [](uint8_t b) { return b == 0xFF; }));

    ASSERT_TRUE(transport.setDevice(record, message, 500)) << message;
    eTSDevice upgraded;
    upgraded.setRecord(record);
    ASSERT_TRUE(upgraded.readFromDevice(transport, message)) << message;
    EXPECT_EQ(upgraded.versionText(), "FW 1.3");
    EXPECT_TRUE(upgraded.descriptor()->isLittleEndian());
}

TEST_F(Upgrade, ARefusedPageStopsTheUpgradeAndASecondAttemptSucceeds)
{
    eTSDevice bootloader = inBootloader();
    eFirmwareUpgraderTarsel upgrader{clock};
    eFirmwareTarget target = smallDeviceTarget(bootloader, *bootloader.descriptor());
    ASSERT_TRUE(upgrader.loadFirmwareFile(firmwareFile(simFirmwareFile(newPayload(), 13, 0xFF)), target));

    sim.refusePages = 1;
    bus.written.clear();
    EXPECT_FALSE(upgrader.programFirmware(256, transport, message));
    EXPECT_EQ(message, "The device has rejected the upgrade.");
    EXPECT_EQ(pageRequests().size(), 1u);
    EXPECT_TRUE(sim.inBootloader);

    EXPECT_TRUE(upgrader.programFirmware(256, transport, message)) << message;
    EXPECT_EQ(sim.pagesTaken, 4);
}

TEST_F(Upgrade, TheNewestFirmwareOfTheServerIsDownloadedAndProgrammed)
{
    eLoopbackDownloads web;
    auto& server = web.server;
    auto& downloads = web.downloads;
    const std::vector<uint8_t> file = simFirmwareFile(newPayload(), 13, 0xFF);
    server.serve("/dev/", listingPage({{"dev_1.9.bin", "2024-01-02 10:00"}, {"dev_1.10.bin", "2024-02-03 11:00"}}));
    server.serve("/dev/dev_1.10.bin", std::string(file.begin(), file.end()));

    const auto listing = readFirmwareListing(downloads, server.address() + "dev/", "dev", false);
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->entries.size(), 2u);
    EXPECT_EQ(listing->entries[0].name, "dev_1.10.bin");
    const wxString path = downloads.downloadFile(sandbox.tempPath("VELLIX/dev/dev_1.10.bin"),
                                                 server.address() + "dev/" + listing->entries[0].name);
    ASSERT_FALSE(path.empty());

    eTSDevice bootloader = inBootloader();
    eFirmwareUpgraderTarsel upgrader{clock};
    ASSERT_TRUE(upgrader.loadFirmwareFile(path, smallDeviceTarget(bootloader, *bootloader.descriptor())));
    bus.written.clear();
    ASSERT_TRUE(upgrader.programFirmware(bootloader.descriptor()->pageSize(), transport, message)) << message;
    EXPECT_EQ(pageRequests(), (std::vector<size_t>{258, 258, 258, 258}));
    ASSERT_TRUE(transport.setDevice(record, message, 500)) << message;
    eTSDevice upgraded;
    upgraded.setRecord(record);
    ASSERT_TRUE(upgraded.readFromDevice(transport, message)) << message;
    EXPECT_EQ(upgraded.versionText(), "FW 1.3");
    EXPECT_TRUE(sandbox.prompter.messages.empty());
}

TEST_F(Upgrade, RefusesPageSizesOutsideItsRangeBeforeSendingAnything)
{
    eFirmwareUpgraderTarsel upgrader{clock};
    for (size_t size : {7u, 32769u})
    {
        bus.written.clear();
        EXPECT_FALSE(upgrader.programFirmware(size, transport, message));
        EXPECT_EQ(message, "Wrong page size.");
        EXPECT_TRUE(bus.written.empty());
    }
}

TEST_F(Upgrade, RefusesAFirmwareWithMorePagesThanTheIndexCanNumber)
{
    const eFirmwareTarget target{.architecture = 0x21, .name = "Pendix", .smallDevice = true, .clientMajor = 2};
    eFirmwareUpgraderTarsel upgrader{clock};
    const std::vector<uint8_t> payload(65536 * 8, 0x11);
    ASSERT_TRUE(upgrader.loadFirmwareFile(firmwareFile(simFirmwareFile(payload, 13, 0xFF)), target));
    bus.written.clear();
    EXPECT_FALSE(upgrader.programFirmware(8, transport, message));
    EXPECT_EQ(message, "The firmware has more pages than the device can number.");
    EXPECT_TRUE(bus.written.empty());
    EXPECT_TRUE(upgrader.programFirmware(16, transport, message) || message == "The device has rejected the upgrade.");
}

TEST_F(Upgrade, AFileSuitsADeviceByItsNameAndTypeCode)
{
    const eFirmwareTarget byTypeCode{
        .architecture = 0x21, .typeCode = 0x15, .name = "Pendix", .smallDevice = true, .clientMajor = 2};
    eFirmwareTarget byName = byTypeCode;
    byName.typeCode.reset();
    eFirmwareTarget unknownKind = byName;
    unknownKind.name = "Someone";
    const std::vector<uint8_t> payload(100, 1);
    const struct
    {
        std::vector<uint8_t> file;
        const eFirmwareTarget& target;
        const char* refusal; // Empty: accepted.
    } cases[] = {
        {simFirmwareFile(payload, 13, 0xFF), unknownKind, ""},
        {simFirmwareFile(payload, 13, 0x15), byTypeCode, ""},
        {simFirmwareFile(payload, 13, 0x15), byName, ""},
        {simFirmwareFile(payload, 13, 0x16), byTypeCode,
         "This firmware is not compatible with such device (deviceType mismatch)"},
        {simFirmwareFile(payload, 13, 0x15), unknownKind,
         "This firmware is not compatible with such device (deviceType from deviceName mismatch)"},
        {simFirmwareFile(payload, 13, 0x15, 0x21, 2, "Pendix"), byTypeCode, ""},
        {simFirmwareFile(payload, 13, 0x15, 0x21, 2, "pendix"), byTypeCode,
         "This firmware is not compatible with such device (deviceName mismatch)"},
        {simFirmwareFile(payload, 13, 0x15, 0x22), byTypeCode,
         "This firmware is not compatible with such device (arch mismatch)."},
    };
    for (const auto& c : cases)
    {
        eFirmwareUpgraderTarsel upgrader{clock};
        const bool accepted = upgrader.loadFirmwareFile(firmwareFile(c.file), c.target);
        const std::vector<std::string> shown = sandbox.prompter.takeMessages();
        EXPECT_EQ(accepted, *c.refusal == 0) << c.refusal;
        if (*c.refusal)
        {
            EXPECT_EQ(shown, std::vector<std::string>{c.refusal});
        }
    }
}

TEST_F(Upgrade, TheVerificationBlockIsTheStartOfThePayload)
{
    eFirmwareUpgraderTarsel upgrader{clock};
    const eFirmwareTarget target{.architecture = 0x21, .name = "Pendix", .smallDevice = true, .clientMajor = 2};
    ASSERT_TRUE(upgrader.loadFirmwareFile(firmwareFile(simFirmwareFile(newPayload(), 13, 0xFF)), target));
    bus.written.clear();
    EXPECT_TRUE(upgrader.sendVerificationBlock(0, transport, message));
    EXPECT_TRUE(bus.written.empty());
    EXPECT_FALSE(upgrader.sendVerificationBlock(7, transport, message));
    EXPECT_EQ(message, "Wrong verification block size");
    // The running firmware refuses this one.
    sim.refuseVerification = true;
    EXPECT_FALSE(upgrader.sendVerificationBlock(16, transport, message));
    EXPECT_EQ(message, "Verification failed.");
    ASSERT_EQ(bus.written.size(), 3u);
    EXPECT_EQ(bus.written[1].data[0], 'T');
}
