// Damaged input of the small-device mode: projects, devices that answer nonsense, and a file server's listings and
// change logs.
#include "SmallDeviceInput.h"
#include "Driver.h"
#include "Samples.h"
#include "SmallDevice/Changelog.h"
#include "SmallDevice/Device.h"
#include "SmallDevice/FirmwareUpgrader.h"
#include "SmallDevice/Package.h"
#include "SmallDevice/ServerListing.h"
#include "SmallDevices/LoopbackDownloads.h"
#include "SmallDevices/SmallDeviceBus.h"
#include "Support/Test.h"

namespace
{
using namespace SmallDevice;

// The fixture's state outlives one input: GoogleTest builds a new fixture for each test, but all
// inputs of a test share this bus, clock and message. A step that must not see what the input
// before left behind therefore has to clear it itself.
class BadSmallDeviceInput : public eTest
{
protected:
    // Puts a device on the bus and reads it in the order the protocol objects need: the identity
    // fills the record, and the record tells readFromDevice whom to ask. The checks are EXPECT
    // because an ASSERT cannot be used in a function that returns a value. The simulated device
    // stays on the bus, so a caller that wants another one clears the bus first.
    eTSDevice liveDevice(const eSimDescriptorBuilder& builder)
    {
        bus.add(firstAddress, builder);
        eTSRecord record{};
        EXPECT_TRUE(transport.readDeviceIdentity(record, firstAddress, message)) << message;
        eTSDevice device;
        device.setRecord(record);
        EXPECT_TRUE(device.readFromDevice(transport, message)) << message;
        return device;
    }

    // The order of these members matters: the bus refers to the clock, and the transport to both.
    // C++ initialises them from top to bottom and destroys them in reverse, so neither outlives
    // what it refers to.
    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTSTransport transport{bus, clock};
    wxString message;
};

TEST_F(BadSmallDeviceInput, Projects)
{
    std::vector<eEntries> samples;
    for (const eSimDescriptorBuilder& builder : {simBigEndianDevice(), simLittleEndianDevice()})
    {
        eTSDevice device = liveDevice(builder);
        device.setComment("Left pump");
        const wxString path = tempPath("sample.tsl-Pendix");
        ASSERT_TRUE(writePackage(device, path, message)) << message;
        samples.push_back(unzipped(path));
        ASSERT_FALSE(samples.back().empty());
        // Both builders are put at firstAddress, so the first device has to go before the second
        // is added.
        bus.devices.clear();
    }

    const wxString input = tempPath("in.tsl-Pendix");
    std::optional<eTSDevice> mounted;
    // The file is read back after the damage and before the opening, so the comparison covers only
    // what readPackage does to it. A refused project must also not leave a device that calls
    // itself ready; an accepted one may be in either state.
    const auto read = [&](eMutator& mutator) {
        damageProject(mutator, mutator.pick(samples), input);
        message.clear();
        mounted.emplace();
        const std::string before = readFile(input);
        const bool read = readPackage(*mounted, input, message);
        EXPECT_EQ(readFile(input), before) << "the project was changed by opening it";
        EXPECT_TRUE(read || !mounted->isReady());
        return read;
    };
    // The round trip is compared with the mounted device and not with the sample, because the
    // damage that was accepted and the edit below both belong to what must survive saving. A
    // project without a descriptor or without entries skips the edit, but is still saved and read
    // again.
    const auto use = [&](eMutator& mutator) {
        // As the window shows it, edits it and saves it again.
        deviceState(*mounted);
        if (const auto& descriptor = mounted->descriptor(); descriptor && !descriptor->entries().empty())
            mounted->setRawValue(mutator.pick(descriptor->entries()), static_cast<int32_t>(mutator.below(1000)));
        const wxString saved = tempPath("saved.tsl-Pendix");
        ASSERT_TRUE(writePackage(*mounted, saved, message)) << message;
        eTSDevice again;
        ASSERT_TRUE(readPackage(again, saved, message)) << message;
        EXPECT_EQ(deviceState(again), deviceState(*mounted));
    };
    // The last function reads message when it is called. As read clears it first, a reason from an
    // earlier input cannot pass for this one's.
    feedBadInput(prompter, {300, read, [] { return std::string{}; }, use, [&] { return message.utf8_string(); }});
}

TEST_F(BadSmallDeviceInput, Replies)
{
    // Two ways lead to the same bus: the fixture's transport speaks to it directly, while this one
    // passes through the port that can damage the replies.
    eDamagingPort port{bus};
    eTSTransport damaged{port, clock};
    std::optional<eTSDevice> device;
    const auto read = [&](eMutator& mutator) {
        bus.devices.clear();
        // A reply still waiting from the last input would otherwise be taken for an answer of the
        // new device.
        bus.dropPending();
        bus.add(firstAddress, mutator.oneIn(2) ? simBigEndianDevice() : simLittleEndianDevice());
        // The port keeps only a pointer to the mutator, which belongs to the caller, so it is
        // reset before this function returns.
        port.mutator = &mutator;
        // The added one keeps the rate from being zero.
        port.damageOneIn = 1 + mutator.below(40);
        message.clear();
        device.emplace();
        eTSRecord record{};
        bool read = damaged.readDeviceIdentity(record, firstAddress, message);
        // Only a record that was read is worth following: when the identity fails, the device
        // stays as emplaced and the input counts as refused.
        if (read)
        {
            device->setRecord(record);
            read = device->readFromDevice(damaged, message);
        }
        port.mutator = nullptr;
        return read;
    };
    const auto use = [&](eMutator& mutator) {
        // The values as the window shows them, and an edit sent back through the same replies.
        deviceState(*device);
        const auto& descriptor = device->descriptor();
        if (!descriptor || descriptor->entries().empty() || !device->isReady())
            return;
        // This is set after the early return above, which therefore cannot leave the pointer
        // behind. The results of the edit and of the reading are not checked, since damaged
        // replies may rightly make either fail.
        port.mutator = &mutator;
        device->setRawValue(mutator.pick(descriptor->entries()), static_cast<int32_t>(mutator.below(100)));
        device->readVariables(damaged, message);
        port.mutator = nullptr;
    };
    feedBadInput(prompter, {2000, read, [] { return std::string{}; }, use, [&] { return message.utf8_string(); }});
}

TEST_F(BadSmallDeviceInput, ServerListings)
{
    eLoopbackDownloads web;
    // The names differ in ways that a reader of listings must tell apart: as text, 1.10 sorts
    // before 1.9, though its number and date are later. A beta, a folder, a package and a change
    // log stand among the plain firmware files.
    const std::string sample = listingPage({{"dev_1.9.bin", "2024-01-02 10:00"},
                                            {"dev_1.10.bin", "2024-02-03 11:00"},
                                            {"dev_1.11-beta.bin", "2024-03-04 12:00"},
                                            {"sub/", "2024-03-04 12:00"},
                                            {"dev_3.package", "2024-04-05 13:00"},
                                            {"devChangelog.td", "2024-04-05 13:00"}});
    const auto read = [&](eMutator& mutator) {
        eLoopbackHttpServer::eResponse response;
        const eBytes page = mutator.mutateBytes(eBytes(sample.begin(), sample.end()));
        response.body.assign(page.begin(), page.end());
        // An error status comes with the page still in its body, so a reader that looks only at
        // the text would take it for a listing.
        if (mutator.oneIn(20))
            response.status = mutator.oneIn(2) ? 404 : 500;
        web.server.serve("/dev/", response);
        const auto listing = readFirmwareListing(web.downloads, web.at("dev/"), "dev", mutator.oneIn(3));
        if (!listing)
            return false;
        // No link of a page may lead a download out of its folder.
        for (const eTSServerEntry& entry : listing->entries)
            EXPECT_TRUE(isPlainListingName(entry.name)) << entry.name;
        // The result is dropped: the call is made only to run the selection over damaged entries,
        // with either value of its flag.
        listing->shown(mutator.oneIn(2));
        return true;
    };
    feedBadInput(prompter, {2000, read, [] { return std::string{}; }});
}

TEST_F(BadSmallDeviceInput, Changelogs)
{
    eLoopbackDownloads web;
    // The literal is split before the "e" of the umlaut line because a hex escape takes in every
    // hex digit that follows: "\x9Fe" would be one escape too large for a char. The sections are
    // out of order, and some have a dash or nothing where others have a date.
    const std::string sample = "\xEF\xBB\xBF"
                               "Our devices.\n"
                               "## 1.4-Beta 2024-06-01\nunfinished\n"
                               "## 1.3 2024-05-01\n* faster\n* **bold** [site](https://example.org/x)\n"
                               "## 1.2 --\nGr\xC3\xB6\xC3\x9F"
                               "e <fixed>\n| a | b |\n"
                               "## Version 1.5_EXPERIMENTAL\ntrying\n";
    // One object takes all the logs in turn, so each load meets what the load before it left.
    eTSChangelog changelog;
    const auto read = [&](eMutator& mutator) {
        eLoopbackHttpServer::eResponse response;
        const eBytes log = mutator.mutateBytes(eBytes(sample.begin(), sample.end()));
        response.body.assign(log.begin(), log.end());
        if (mutator.oneIn(20))
            response.status = 404;
        web.server.serve("/dev/devChangelog.td", response);
        return loadChangelogFromServer(changelog, web.downloads, web.at("dev/devChangelog.td"));
    };
    // Any log that loaded must give a page, with either value of the flag, even if the damage left
    // no section that can be recognised.
    const auto use = [&](eMutator& mutator) {
        const std::optional<wxString> page = changelog.render(mutator.oneIn(2));
        EXPECT_TRUE(page);
    };
    // A failed download forgets the old log: the view then says that there is none.
    feedBadInput(prompter, {2000, read, [] { return std::string{}; }, use});
}
}

namespace
{
TEST_F(BadSmallDeviceInput, Firmware)
{
    // The simulated device takes its time from the clock that the transport uses, so that both
    // agree on how long something took.
    bus.add(firstAddress, simBigEndianDevice()).clockMs = [this] { return clock.now; };
    eTSRecord record{};
    ASSERT_TRUE(transport.readDeviceIdentity(record, firstAddress, message)) << message;
    eTSDevice running;
    running.setRecord(record);
    ASSERT_TRUE(running.readFromDevice(transport, message)) << message;
    const eFirmwareTarget target = smallDeviceTarget(running, *running.descriptor());

    const eSimDescriptorBuilder next = simLittleEndianDevice();
    // The new firmware is built from the other builder than the running device, so an upgrade also
    // replaces the descriptor and not just the code.
    const std::vector<uint8_t> payload = simFirmwarePayload(13, next.build(), simDefaultVariables(next), 1000);
    // The short serial 1234-5678 carries the type code 0x34.
    const std::vector<eBytes> samples{simFirmwareFile(payload, 13, 0x34), simFirmwareFile(payload, 13, 0xFF),
                                      simFirmwareFile(payload, 13, 0x34, 0x21, 1, "Pendix")};

    std::optional<eFirmwareUpgraderTarsel> upgrader;
    const auto read = [&](eMutator& mutator) {
        eBytes file = mutator.mutateBytes(mutator.pick(samples));
        // Most damaged files get matching check sums again, or nearly all would be refused at that
        // check and the code behind it would hardly be reached. The rest keep the wrong sums to
        // test the check itself.
        if (!mutator.oneIn(4))
            repairFirmwareCrcs(file);
        upgrader.emplace(clock);
        return upgrader->loadFirmwareFile(writeInput(tempPath("dev_1.3.bin"), file), target);
    };
    const auto use = [&](eMutator& mutator) {
        // Now and then all the way into the device, which must then start whatever it was given or stay in its
        // bootloader, ready for another attempt.
        if (!mutator.oneIn(8))
            return;
        // The verification block goes out while the device still runs its old firmware, with the
        // size from that descriptor. The page size for programming comes from the bootloader's own
        // descriptor further down.
        if (!upgrader->sendVerificationBlock(running.descriptor()->verificationSize(), transport, message))
            return;
        // The change to the bootloader works on a copy, so the record of the running device stays
        // as it was.
        eTSRecord inBootloader = record;
        ASSERT_TRUE(transport.gotoBootloader(inBootloader, message)) << message;
        eTSDevice bootloader;
        bootloader.setRecord(inBootloader);
        ASSERT_TRUE(bootloader.readFromDevice(transport, message)) << message;
        const bool programmed = upgrader->programFirmware(bootloader.descriptor()->pageSize(), transport, message);
        // A device left in its bootloader takes a sound firmware at once.
        if (!programmed)
        {
            // A new upgrader is needed because the other one still holds the damaged file.
            eFirmwareUpgraderTarsel original{clock};
            ASSERT_TRUE(original.loadFirmwareFile(writeInput(tempPath("dev_1.2.bin"), samples[0]), target));
            ASSERT_TRUE(original.programFirmware(bootloader.descriptor()->pageSize(), transport, message)) << message;
        }
        // The next input meets the device as it was.
        bus.devices.clear();
        bus.dropPending();
        // The replacement comes from the same builder as the first device, so target and the
        // descriptor in running still fit it. The clock has to be given again, as it belonged to
        // the device just removed.
        bus.add(firstAddress, simBigEndianDevice()).clockMs = [this] { return clock.now; };
        ASSERT_TRUE(transport.readDeviceIdentity(record, firstAddress, message)) << message;
    };
    feedBadInput(prompter, {2000, read, [&] { return std::string{}; }, use});
}

// A firmware file from the server that arrives damaged, cut off, with a wrong length or not at all, as the upgrade
// wizard downloads it into the user's folder and loads it.
TEST_F(BadSmallDeviceInput, FirmwareDownloads)
{
    // This device serves only to work out the target; nothing is programmed into it here, so it
    // needs no clock.
    bus.add(firstAddress, simBigEndianDevice());
    eTSRecord record{};
    ASSERT_TRUE(transport.readDeviceIdentity(record, firstAddress, message)) << message;
    eTSDevice running;
    running.setRecord(record);
    ASSERT_TRUE(running.readFromDevice(transport, message)) << message;
    const eFirmwareTarget target = smallDeviceTarget(running, *running.descriptor());

    const eSimDescriptorBuilder next = simLittleEndianDevice();
    const std::vector<uint8_t> sample =
        simFirmwareFile(simFirmwarePayload(13, next.build(), simDefaultVariables(next), 1000), 13, 0x34);
    eLoopbackDownloads web;
    const wxString savePath = tempPath("VELLIX/dev/dev_1.3.bin");
    const auto read = [&](eMutator& mutator) {
        eBytes file{sample.begin(), sample.end()};
        // About a third of the files stay sound, so that faults of the transfer are also met on
        // their own.
        if (!mutator.oneIn(3))
        {
            file = mutator.mutateBytes(file);
            if (!mutator.oneIn(4))
                repairFirmwareCrcs(file);
        }
        eLoopbackHttpServer::eResponse response{std::string(file.begin(), file.end())};
        if (mutator.oneIn(10))
            response.status = mutator.oneIn(2) ? 404 : 500;
        // At most one fault of the length is chosen: none announced, or a number from far too
        // short to about twice the size. A file of 1000 bytes gives the bound 2002, and an empty
        // one gives 2, so the bound is not zero even then.
        if (mutator.oneIn(10))
            response.announceLength = false;
        else if (mutator.oneIn(10))
            response.announcedLength = static_cast<long long>(mutator.below(2 * file.size() + 2));
        web.server.serve("/dev/dev_1.3.bin", response);
        const wxString path = web.downloads.downloadFile(savePath, web.at("dev/dev_1.3.bin"));
        // An empty path means that the download failed. Anything that was saved, even if cut
        // short, goes on to the loader, which has to judge it.
        if (path.empty())
            return false;
        eFirmwareUpgraderTarsel upgrader{clock};
        return upgrader.loadFirmwareFile(path, target);
    };
    feedBadInput(prompter, {500, read, [] { return std::string{}; }});
}
}
